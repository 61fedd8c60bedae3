#pragma once

#include <glib.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tessaryn::app {

// The smoke test's harness of the window: once the page has shown it, reads the page's text
// until it settles, saves a PNG of the view, prints the text and ends the window's run (status
// 0, or 1 when the page never settles or the picture cannot be taken).
class GtkScreenshotHarness {
 public:
  // The view while the window lives, null once it is gone.
  using CurrentView = std::function<WebKitWebView*()>;
  using End = std::function<void(int exit_code)>;

  GtkScreenshotHarness(std::filesystem::path png, CurrentView view, End end);
  ~GtkScreenshotHarness();
  GtkScreenshotHarness(const GtkScreenshotHarness&) = delete;
  GtkScreenshotHarness& operator=(const GtkScreenshotHarness&) = delete;

  // Snapshots of a composited page come out blank without a GPU (as under Xvfb).
  static void prepare(WebKitSettings* settings);

  // The page has shown the window: starts reading its text.
  void start();

 private:
  static gboolean on_settle_poll(gpointer data);
  void take_screenshot();

  std::filesystem::path png_;
  CurrentView view_;
  End end_;
  bool screenshot_taken_ = false;
  // The page's text as last read, while waiting for it to settle.
  guint settle_timer_ = 0;
  int settle_polls_ = 0;
  bool settle_read_pending_ = false;
  std::optional<std::string> settled_text_;
};

}  // namespace tessaryn::app
