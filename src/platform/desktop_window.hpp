#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "src/platform/assets/asset_table.hpp"
#include "src/platform/shell/app_configuration.hpp"
#include "src/platform/shell/main_loop_queue.hpp"
#include "src/platform/shell/page_bridge.hpp"

namespace tessaryn::app {

// Connects to the desktop's display; fails with the reason when there is none.
std::expected<void, std::string> open_desktop_display();

struct DesktopWindowOptions {
  // Where the webview keeps its local storage and caches.
  std::filesystem::path web_data_directory{};
  // The shell shows the window itself when the page has not asked for it by then.
  std::chrono::milliseconds show_timeout{5000};
  // Readable when the program must end (SIGINT or SIGTERM): the window then closes.
  int termination_fd = -1;
  // Smoke-test mode: once the page has shown the window, save a PNG of it here, print the
  // page's text and end.
  std::optional<std::filesystem::path> screenshot{};
};

// How the window's run ended.
struct DesktopEnding {
  int exit_code = 0;
  // The page asked for a restart: the caller starts the program again once it has let go of
  // everything.
  bool restart = false;
};

// The program's one window: a webview showing the embedded interface under the app's own
// scheme, the page bridge, and the window's own shell services. Lives on the GUI thread.
class DesktopWindow {
 public:
  DesktopWindow(const AppConfiguration& config, const AssetTable& assets,
                PageBridge::RunCommand run_command, DesktopWindowOptions options);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // The bridge, to register further shell services before `run`.
  PageBridge& bridge();
  // Work for the GUI thread, from any thread.
  const std::shared_ptr<MainLoopQueue>& queue() const;

  // Loads the page and runs the main loop until the window is gone or the page ends the
  // process.
  DesktopEnding run();
  // Shows the window and brings it to the front; on the GUI thread.
  void bring_to_front();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The origin of the app's own pages.
inline constexpr std::string_view kAppOrigin = "tessaryn://app";

}  // namespace tessaryn::app
