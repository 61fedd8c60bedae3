/*
 * Polls the page's text on a GLib timer and takes one snapshot once the text stops changing. Each
 * poll starts an asynchronous script read, whose callback compares the result with the previous
 * one and, on a match, stops the timer and calls take_screenshot. The outcome goes to end_ as an
 * exit code. Timer and callbacks carry a bare pointer to the harness, and they share
 * settle_timer_, where 0 means that no polling is under way.
 */
#include "src/platform/gtk/gtk_screenshot_harness.hpp"

#include <iostream>

namespace tessaryn::app {
namespace {

// The page's text is read this often, and given up on after this many reads.
constexpr guint kSettlePollMs = 500;
// With a poll every 500 ms, 120 polls give the page about 60 seconds; the 121st gives up.
constexpr int kSettlePollLimit = 120;

}  // namespace

GtkScreenshotHarness::GtkScreenshotHarness(std::filesystem::path png, CurrentView view, End end)
    : png_(std::move(png)), view_(std::move(view)), end_(std::move(end)) {}

GtkScreenshotHarness::~GtkScreenshotHarness() {
  if (settle_timer_ != 0) g_source_remove(settle_timer_);
}

void GtkScreenshotHarness::prepare(WebKitSettings* settings) {
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

void GtkScreenshotHarness::start() {
  // A repeated call neither adds a second timer nor restarts polling once the screenshot has been
  // started.
  if (settle_timer_ == 0 && !screenshot_taken_) {
    settle_timer_ = g_timeout_add(kSettlePollMs, on_settle_poll, this);
  }
}

gboolean GtkScreenshotHarness::on_settle_poll(gpointer data) {
  auto* self = static_cast<GtkScreenshotHarness*>(data);
  if (self->view_() == nullptr) return G_SOURCE_CONTINUE;
  // Counted before the pending check below, so a script read that never finishes still runs into
  // the limit.
  if (++self->settle_polls_ > kSettlePollLimit) {
    // Returning G_SOURCE_REMOVE drops the source, so the id is cleared first; otherwise the
    // destructor would remove it a second time.
    self->settle_timer_ = 0;
    std::cerr << "tessaryn: the page did not settle; no screenshot taken\n";
    self->end_(1);
    return G_SOURCE_REMOVE;
  }
  // One read at a time, so that two results in a row really come from successive reads.
  if (self->settle_read_pending_) return G_SOURCE_CONTINUE;
  self->settle_read_pending_ = true;
  // Null while the page's start-up splash is up.
  const char* read_text = "document.querySelector('.splash')?null:document.body.innerText";
  webkit_web_view_evaluate_javascript(
      self->view_(), read_text, -1, nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* evaluated, gpointer data) {
        auto* self = static_cast<GtkScreenshotHarness*>(data);
        self->settle_read_pending_ = false;
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), evaluated, nullptr);
        std::optional<std::string> text;
        if (value != nullptr && jsc_value_is_string(value)) {
          gchar* content = jsc_value_to_string(value);
          text = content;
          g_free(content);
        }
        if (value != nullptr) g_object_unref(value);
        // Settled: the same non-empty text on two reads in a row.
        if (text && !text->empty() && text == self->settled_text_ && self->settle_timer_ != 0) {
          g_source_remove(self->settle_timer_);
          self->settle_timer_ = 0;
          self->take_screenshot();
          return;
        }
        // A failed read or the splash stores no text here, which restarts the comparison.
        self->settled_text_ = std::move(text);
      },
      self);
  return G_SOURCE_CONTINUE;
}

void GtkScreenshotHarness::take_screenshot() {
  if (screenshot_taken_ || view_() == nullptr) return;
  // Set before the asynchronous snapshot starts, so a call made while it runs cannot request
  // another.
  screenshot_taken_ = true;
  webkit_web_view_get_snapshot(
      view_(), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* self = static_cast<GtkScreenshotHarness*>(data);
        GError* error = nullptr;
        cairo_surface_t* surface =
            webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (surface == nullptr) {
          std::cerr << "tessaryn: no screenshot: " << (error ? error->message : "") << "\n";
          if (error) g_error_free(error);
          return self->end_(1);
        }
        // The write's status is kept so that the surface can be destroyed once, ahead of both
        // outcomes.
        const cairo_status_t written = cairo_surface_write_to_png(surface, self->png_.c_str());
        cairo_surface_destroy(surface);
        if (written != CAIRO_STATUS_SUCCESS) {
          std::cerr << "tessaryn: could not write " << self->png_ << "\n";
          return self->end_(1);
        }
        std::cout << "Tessaryn window shown; screenshot saved to " << self->png_.string()
                  << "\nPage text:\n"
                  << self->settled_text_.value_or("") << std::endl;
        self->end_(0);
      },
      this);
}

}  // namespace tessaryn::app
