/*
 * Builds a GTK window around a WebKit view and runs the main loop for it. The constructor connects
 * signals, scripts, bridge and services but loads nothing; run loads the page, arms the show timer
 * and enters the loop. A page message goes from the injected script through the relay to
 * on_message and into the bridge, and the bridge's scripts go back through the view. Closing the
 * window or calling end sets window and view to null and quits the loop. open_desktop_display must
 * have succeeded before a window is built.
 */
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "src/commands/reply_handle.hpp"
#include "src/platform/desktop_window.hpp"
#include "src/platform/gtk/gtk_asset_scheme.hpp"
#include "src/platform/gtk/gtk_folder_dialog.hpp"
#include "src/platform/gtk/gtk_main_loop_queue.hpp"
#include "src/platform/gtk/gtk_screenshot_harness.hpp"
#include "src/platform/shell/shell_arguments.hpp"

namespace tessaryn::app {

// Uses the checking form of GTK's start, which reports a missing display where gtk_init would end
// the process.
std::expected<void, std::string> open_desktop_display() {
  if (gtk_init_check(nullptr, nullptr)) return {};
  return std::unexpected(std::string("no display could be opened"));
}

// The GTK objects and the state that the static signal handlers reach through their data pointer.
// The handlers and the bridge's lambdas keep this object's raw address, so it must not move; the
// unique_ptr that owns it keeps it in place.
struct DesktopWindow::Impl {
  Impl(const AppConfiguration& config, const AssetTable& assets, PageBridge::RunCommand run_command,
       DesktopWindowOptions options);
  ~Impl();

  void register_window_services();
  void show();
  void set_theme(WindowTheme theme);
  void end(DesktopEnding how);

  static void on_destroy(GtkWidget*, gpointer data);
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data);
  static void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer data);
  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data);
  static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                 gpointer);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                        gpointer);
  static gboolean on_show_timeout(gpointer data);

  // Both are references: the caller's configuration and asset table must outlive the window. The
  // scheme handler keeps the table's address as well.
  const AppConfiguration& config;
  const AssetTable& assets;
  DesktopWindowOptions options;
  std::shared_ptr<MainLoopQueue> queue = make_gtk_main_loop_queue();
  std::unique_ptr<PageBridge> bridge;

  // on_destroy and end set window and view to null together. Code that may run after the window is
  // gone tests them first.
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  // Owned here and released in the destructor. Loading new text into it replaces the old colour
  // without adding a second provider.
  GtkCssProvider* window_background = gtk_css_provider_new();
  // The setting as found at the start, kept because set_theme overwrites GTK's own copy.
  gboolean system_prefers_dark = FALSE;
  // Source ids of the main loop, 0 for none. A source that removes itself sets its id to 0, since
  // later cleanup would otherwise remove an id that no longer belongs to it.
  guint show_timer = 0;
  guint termination_watch = 0;
  // Set by the first show and not cleared again. It tells the timeout that nothing is left to do
  // and lets the screenshot harness start only once.
  bool shown = false;
  // Screenshot mode: the smoke test's harness.
  std::unique_ptr<GtkScreenshotHarness> screenshot;
  // The page's close interception: the channel told of each close request.
  std::optional<Channel> close_listener;
  DesktopEnding ending;
};

namespace {

// GDK wants channels from 0 to 1: 255 becomes 1.0 and 51 becomes 0.2.
GdkRGBA gdk_color(const RgbaColor& color) {
  return GdkRGBA{.red = color.red / 255.0,
                 .green = color.green / 255.0,
                 .blue = color.blue / 255.0,
                 .alpha = color.alpha / 255.0};
}

std::string css_color(const RgbaColor& color) {
  // With channels up to 255 the longest text has 53 characters, so it fits with its terminator.
  char text[64];
  std::snprintf(text, sizeof text, "window { background-color: rgba(%u,%u,%u,%.3f); }", color.red,
                color.green, color.blue, color.alpha / 255.0);
  return text;
}

std::string page_address(const WindowConfiguration& window) {
  // The start document is the app's root: the interface routes on the address's path.
  if (window.url == "index.html") return std::string(kAppOrigin) + "/";
  return std::string(kAppOrigin) + "/" + std::string(window.url);
}

// The script world of the message handler and of its relay: the page's scripts cannot reach it.
constexpr const char* kBridgeWorld = "tessaryn-bridge";

// The page's end of the bridge, given to the main frame only (no subframe has a
// window.webkit): each message goes to the relay as an event on the main frame's document,
// which no frame of another origin can reach.
constexpr const char* kBridgeScript = R"js((() => {
  const page = document;
  const handler = Object.freeze({
    postMessage(message) {
      page.dispatchEvent(new CustomEvent("tessaryn-bridge-call", { detail: String(message) }));
    },
  });
  Object.defineProperty(window, "webkit", {
    value: Object.freeze({ messageHandlers: Object.freeze({ tessaryn: handler }) }),
  });
})();)js";

// The relay, in the bridge's world of the main frame: posts each message to the shell with the
// frame it came from.
constexpr const char* kRelayScript = R"js((() => {
  const shell = window.webkit.messageHandlers.tessaryn;
  document.addEventListener("tessaryn-bridge-call", (event) => {
    if (typeof event.detail !== "string") return;
    shell.postMessage({
      mainFrame: window === window.top,
      uri: String(window.location.href),
      text: event.detail,
    });
  });
})();)js";

// Tells the page it runs inside the desktop shell, before any of its scripts.
std::string shell_marker_script(const AppConfiguration& config) {
  // json_string_text supplies the quotes and escapes, so a version 1.2.0 appears in the script as
  // version:"1.2.0".
  return "window.__TESSARYN_SHELL__=Object.freeze({version:" +
         json_string_text(config.version_text) + "});";
}

}  // namespace

// The order matters: the scheme and the scripts are ready before the view is created, and the
// services are registered before run loads a page that may call them.
DesktopWindow::Impl::Impl(const AppConfiguration& config, const AssetTable& assets,
                          PageBridge::RunCommand run_command, DesktopWindowOptions options)
    : config(config), assets(assets), options(std::move(options)) {
  g_set_prgname(std::string(config.identifier).c_str());
  g_set_application_name(std::string(config.product_name).c_str());
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
               &system_prefers_dark, nullptr);

  const std::string web_data = this->options.web_data_directory.string();
  const std::string web_cache = (this->options.web_data_directory / "cache").string();
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", web_data.c_str(), "base-cache-directory", web_cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  // The context holds its own reference to the data manager, so the local one can go.
  g_object_unref(data);
  register_asset_scheme(context, assets);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Connected before the handler is registered, so that no message can arrive unheard. The detail
  // after "::" must equal the registered handler name.
  g_signal_connect(content, "script-message-received::tessaryn", G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler_in_world(content, "tessaryn",
                                                                       kBridgeWorld);
  // Three scripts for the top frame at document start, ahead of the page's own: the shell marker,
  // the page's end of the bridge, and the relay. Only the relay goes into the bridge's world,
  // where the message handler is registered.
  for (WebKitUserScript* script :
       {webkit_user_script_new(shell_marker_script(config).c_str(),
                               WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr),
        webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr),
        webkit_user_script_new_for_world(kRelayScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld,
                                         nullptr, nullptr)}) {
    webkit_user_content_manager_add_script(content, script);
    // The content manager keeps its own reference to each script.
    webkit_user_script_unref(script);
  }

  // The context and the content manager can only be given at construction; the view then holds
  // them, and the local references are dropped.
  view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                      "user-content-manager", content, nullptr));
  g_object_unref(context);
  g_object_unref(content);
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  if (this->options.screenshot) GtkScreenshotHarness::prepare(settings);
#ifndef NDEBUG
  webkit_settings_set_enable_developer_extras(settings, TRUE);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
#endif
  // The view gets the same colour as the window behind it, so no other colour shows before the
  // page paints.
  const GdkRGBA background = gdk_color(config.window.background_color);
  webkit_web_view_set_background_color(view, &background);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view, "create", G_CALLBACK(on_create), this);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), this);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);

  window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), std::string(config.window.title).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), config.window.width, config.window.height);
  GdkGeometry limits{};
  limits.min_width = config.window.min_width;
  limits.min_height = config.window.min_height;
  // Only the minimum size is marked as set, so the zeros in the other fields of limits have no
  // effect.
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(GTK_WINDOW(window), config.window.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), config.window.decorations);
  gtk_window_set_focus_on_map(GTK_WINDOW(window), config.window.focus);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window),
                                 GTK_STYLE_PROVIDER(window_background),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  gtk_css_provider_load_from_data(window_background,
                                  css_color(config.window.background_color).c_str(), -1, nullptr);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  // Shows the view inside its window, which itself stays hidden until show is called.
  gtk_widget_show(GTK_WIDGET(view));
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), this);

  bridge = std::make_unique<PageBridge>(
      config, std::string(kAppOrigin), queue,
      [this](const std::string& script) {
        // Answers may come after the window is gone; without a view there is no page to run them
        // in, so they are dropped.
        if (view == nullptr) return;
        webkit_web_view_evaluate_javascript(view, script.c_str(),
                                            static_cast<gssize>(script.size()), nullptr, nullptr,
                                            nullptr, nullptr, nullptr);
      },
      std::move(run_command));
  // Needs the bridge created just above.
  register_window_services();
  if (this->options.screenshot) {
    // The harness asks for the view through a function, because the pointer becomes null when the
    // window goes. It reports its result through end, which makes its exit code that of the run.
    screenshot = std::make_unique<GtkScreenshotHarness>(
        *this->options.screenshot, [this] { return view; },
        [this](int exit_code) { end(DesktopEnding{.exit_code = exit_code}); });
  }
}

// Takes things down in order of dependence: first the queue, so that no more work is accepted for
// a window about to go, then the timer and the harness, and the window after them.
DesktopWindow::Impl::~Impl() {
  queue->close();
  if (show_timer != 0) g_source_remove(show_timer);
  screenshot.reset();
  if (window != nullptr) {
    // Without this, destroying the window would call on_destroy, which quits a main loop that is
    // no longer running.
    g_signal_handlers_disconnect_by_data(window, this);
    gtk_widget_destroy(window);
  }
  g_object_unref(window_background);
}

// Registers the calls the page can make on the window. Each service checks its arguments before it
// changes anything and answers "null" when there is no value to return. The lambdas capture this,
// so the bridge must not call them after the window object is gone.
void DesktopWindow::Impl::register_window_services() {
  auto invalid = [](ShellCall& call, const std::string& reason) { call.reply.reject_text(reason); };
  bridge->add_service("shell:app_version", [this](ShellCall call) {
    call.reply.resolve(json_string_text(config.version_text));
  });
  bridge->add_service("shell:window_show", [this](ShellCall call) {
    show();
    call.reply.resolve("null");
  });
  bridge->add_service("shell:window_destroy", [this](ShellCall call) {
    // Answered before the window is destroyed, because scripts for the page are dropped once the
    // view is null.
    call.reply.resolve("null");
    if (window != nullptr) gtk_widget_destroy(window);
  });
  bridge->add_service("shell:window_title", [this](ShellCall call) {
    call.reply.resolve(json_string_text(gtk_window_get_title(GTK_WINDOW(window))));
  });
  bridge->add_service("shell:window_set_title", [this, invalid](ShellCall call) {
    auto title = optional_string_argument(call.args, "title");
    // Two levels: the outer value fails when the argument has the wrong form, the inner one is
    // empty when it is absent. A title is required here, so both are rejected.
    if (!title) return invalid(call, title.error());
    if (!*title) return invalid(call, "missing field `title`");
    gtk_window_set_title(GTK_WINDOW(window), (*title)->c_str());
    call.reply.resolve("null");
  });
  bridge->add_service("shell:window_set_theme", [this, invalid](ShellCall call) {
    auto theme = theme_argument(call.args);
    if (!theme) return invalid(call, theme.error());
    set_theme(*theme);
    call.reply.resolve("null");
  });
  bridge->add_service("shell:window_set_background_color", [this, invalid](ShellCall call) {
    auto color = color_argument(call.args);
    if (!color) return invalid(call, color.error());
    // Colours the window behind the page only; the view's own background has a separate service.
    gtk_css_provider_load_from_data(window_background, css_color(*color).c_str(), -1, nullptr);
    call.reply.resolve("null");
  });
  bridge->add_service("shell:webview_set_background_color", [this, invalid](ShellCall call) {
    auto color = color_argument(call.args);
    if (!color) return invalid(call, color.error());
    const GdkRGBA background = gdk_color(*color);
    webkit_web_view_set_background_color(view, &background);
    call.reply.resolve("null");
  });
  bridge->add_service("shell:window_start_dragging", [this](ShellCall call) {
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(window));
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr) return call.reply.reject_text("no pointer to drag the window with");
    gint x = 0;
    gint y = 0;
    // The position is in root window coordinates, which the drag call expects. Button 1 and the
    // current time stand in for a mouse event, since the request comes as a message and not from a
    // GTK event.
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(GTK_WINDOW(window), 1, x, y, GDK_CURRENT_TIME);
    call.reply.resolve("null");
  });
  bridge->add_service("shell:window_intercept_close", [this, invalid](ShellCall call) {
    auto channel = channel_argument(call.args, "onCloseRequested");
    if (!channel) return invalid(call, channel.error());
    // Replaces an earlier listener, so the last channel the page names is the one told.
    close_listener.emplace(call.channels, *channel);
    call.reply.resolve("null");
  });
  bridge->add_service("shell:dialog_open_folder", [this, invalid](ShellCall call) {
    auto title = optional_string_argument(call.args, "title");
    if (!title) return invalid(call, title.error());
    auto start = optional_string_argument(call.args, "defaultPath");
    if (!start) return invalid(call, start.error());
    // Stays empty without a "defaultPath", and the dialog then gets no start folder.
    std::optional<std::filesystem::path> start_folder;
    if (*start) start_folder = **start;
    // The answer comes only when the dialog finishes, after this lambda has returned. The shared
    // pointer keeps the reply alive until then and makes the callback copyable. A dialog without a
    // chosen folder answers "null".
    auto reply = std::make_shared<ReplyHandle>(std::move(call.reply));
    pick_folder(GTK_WINDOW(window), title->value_or("Choose a folder"), start_folder,
                [reply](std::optional<std::filesystem::path> folder) {
                  reply->resolve(folder ? json_string_text(folder->string()) : "null");
                });
  });
  bridge->add_service("shell:process_exit", [this, invalid](ShellCall call) {
    auto code = optional_integer_argument(call.args, "code");
    if (!code) return invalid(call, code.error());
    // Answered first, as end clears the view that carries answers to the page. Without a code the
    // exit code is 0.
    call.reply.resolve("null");
    end(DesktopEnding{.exit_code = static_cast<int>(code->value_or(0))});
  });
  bridge->add_service("shell:process_restart", [this](ShellCall call) {
    call.reply.resolve("null");
    end(DesktopEnding{.restart = true});
  });
}

// Serves the page's request, the show timeout and bring_to_front alike. Repeated calls still raise
// the window, but what follows the check on shown happens once.
void DesktopWindow::Impl::show() {
  if (window == nullptr) return;
  gtk_widget_show(window);
  gtk_window_present(GTK_WINDOW(window));
  if (shown) return;
  shown = true;
  if (screenshot) screenshot->start();
}

// "System" goes back to the value read at construction, not to the current one, which an earlier
// call may have changed.
void DesktopWindow::Impl::set_theme(WindowTheme theme) {
  const gboolean dark = theme == WindowTheme::system ? system_prefers_dark
                                                     : (theme == WindowTheme::dark ? TRUE : FALSE);
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark, nullptr);
}

// Ends the run with a chosen result. The result is stored first, because run returns it as soon as
// the loop has stopped.
void DesktopWindow::Impl::end(DesktopEnding how) {
  ending = how;
  if (window != nullptr) {
    // Keeps on_destroy from running, which would quit the loop a second time; the pointers are
    // therefore cleared here by hand.
    g_signal_handlers_disconnect_by_data(window, this);
    gtk_widget_destroy(window);
    window = nullptr;
    view = nullptr;
  }
  gtk_main_quit();
}

// Reached when the window is destroyed by an accepted close or by the page's destroy request. The
// ending keeps its defaults, exit code 0 and no restart.
void DesktopWindow::Impl::on_destroy(GtkWidget*, gpointer data) {
  auto* self = static_cast<Impl*>(data);
  self->window = nullptr;
  self->view = nullptr;
  // Closed at once, so that work from other threads is not queued for a window that has gone.
  self->queue->close();
  gtk_main_quit();
}

// Decides whether a close request from the desktop goes through. TRUE stops it, FALSE lets GTK
// destroy the window.
gboolean DesktopWindow::Impl::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<Impl*>(data);
  // With the page listening, the close waits for it: it destroys the window or keeps it.
  if (self->close_listener && self->close_listener->send("{\"event\":\"closeRequested\"}")) {
    return TRUE;
  }
  // Without a listener, or when the message reached no one, the window closes, so a page that does
  // not listen cannot hold it open.
  return FALSE;
}

// Takes a message from the relay, checks its shape and passes it to the bridge with the frame it
// came from. A message of another shape is logged and dropped.
void DesktopWindow::Impl::on_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                     gpointer data) {
  auto* self = static_cast<Impl*>(data);
  if (self->view == nullptr) return;
  // What the relay posts: {mainFrame, uri, text}.
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  // Each property is a new reference, which the unique_ptr releases on every return below. It is
  // used only after the value has proved to be an object.
  auto property = [value](const char* name) {
    return std::unique_ptr<JSCValue, decltype(&g_object_unref)>(
        jsc_value_object_get_property(value, name), g_object_unref);
  };
  if (!jsc_value_is_object(value)) {
    std::cerr << "tessaryn: ignored a bridge message that does not come from the relay\n";
    return;
  }
  const auto main_frame = property("mainFrame");
  const auto uri = property("uri");
  const auto text = property("text");
  if (!jsc_value_is_boolean(main_frame.get()) || !jsc_value_is_string(uri.get()) ||
      !jsc_value_is_string(text.get())) {
    std::cerr << "tessaryn: ignored a bridge message that does not come from the relay\n";
    return;
  }
  // Both texts are allocated copies and are freed only after receive has returned.
  gchar* uri_text = jsc_value_to_string(uri.get());
  gchar* message = jsc_value_to_string(text.get());
  self->bridge->receive(
      SendingFrame{.main_frame = jsc_value_to_boolean(main_frame.get()) != FALSE, .uri = uri_text},
      message);
  g_free(message);
  g_free(uri_text);
}

// Keeps the view on the app's own pages: navigation is allowed only within kAppOrigin, and
// requests for new windows are ignored.
gboolean DesktopWindow::Impl::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                               WebKitPolicyDecisionType type, gpointer) {
  // FALSE leaves the decision on a response to WebKit's default handling.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (uri != nullptr && uri_has_origin(uri, kAppOrigin)) {
      webkit_policy_decision_use(decision);
      return TRUE;
    }
    std::cerr << "tessaryn: refused to navigate to " << (uri ? uri : "") << "\n";
  }
  // Reached by refused navigations and by new window requests. TRUE tells WebKit that the decision
  // has been made here.
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// Returning no widget means that no window is created for the page.
GtkWidget* DesktopWindow::Impl::on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) {
  return nullptr;
}

// A load that starts replaces the page, so the bridge is told and the close listener is dropped. A
// listener left over from the old page would hold the window open with nobody to answer.
void DesktopWindow::Impl::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<Impl*>(data);
  if (event == WEBKIT_LOAD_STARTED) {
    self->bridge->page_replaced();
    self->close_listener.reset();
  }
}

gboolean DesktopWindow::Impl::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri,
                                             GError* error, gpointer) {
  // A cancelled load, as when another navigation takes its place, is no failure worth a message.
  if (!g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
    std::cerr << "tessaryn: could not load " << uri << ": " << error->message << "\n";
  }
  // FALSE lets WebKit go on with its own handling of the error.
  return FALSE;
}

// The window stays and the page is loaded anew. The reload starts a load like any other, so
// on_load_changed clears what belonged to the old page.
void DesktopWindow::Impl::on_web_process_terminated(WebKitWebView* view,
                                                    WebKitWebProcessTerminationReason, gpointer) {
  std::cerr << "tessaryn: the page's process ended; reloading\n";
  webkit_web_view_reload(view);
}

// The fallback for a page that has not asked for its window in time, 5000 ms by default.
gboolean DesktopWindow::Impl::on_show_timeout(gpointer data) {
  auto* self = static_cast<Impl*>(data);
  // The source ends with this call, so the destructor must not remove it again.
  self->show_timer = 0;
  if (self->shown) return G_SOURCE_REMOVE;
  std::cerr << "tessaryn: the page did not show the window; showing it\n";
  // In screenshot mode a page that stays silent fails the smoke test with exit code 1, and no
  // picture is taken.
  if (self->options.screenshot) {
    self->end(DesktopEnding{.exit_code = 1});
  } else {
    self->show();
  }
  return G_SOURCE_REMOVE;
}

DesktopWindow::DesktopWindow(const AppConfiguration& config, const AssetTable& assets,
                             PageBridge::RunCommand run_command, DesktopWindowOptions options)
    : impl_(std::make_unique<Impl>(config, assets, std::move(run_command), std::move(options))) {}

DesktopWindow::~DesktopWindow() = default;

PageBridge& DesktopWindow::bridge() { return *impl_->bridge; }

const std::shared_ptr<MainLoopQueue>& DesktopWindow::queue() const { return impl_->queue; }

void DesktopWindow::bring_to_front() { impl_->show(); }

// Starts the load and the timer before the loop; their callbacks run once gtk_main is handling
// events. Returns after end or on_destroy has quit the loop.
DesktopEnding DesktopWindow::run() {
  webkit_web_view_load_uri(impl_->view, page_address(impl_->config.window).c_str());
  impl_->show_timer = g_timeout_add(static_cast<guint>(impl_->options.show_timeout.count()),
                                    Impl::on_show_timeout, impl_.get());
  // A negative descriptor means that no termination signal is watched.
  if (impl_->options.termination_fd >= 0) {
    impl_->termination_watch = g_unix_fd_add(
        impl_->options.termination_fd, G_IO_IN,
        [](gint, GIOCondition, gpointer data) -> gboolean {
          auto* self = static_cast<Impl*>(data);
          // Cleared because the source removes itself on return; otherwise the check after
          // gtk_main would remove it a second time.
          self->termination_watch = 0;
          // A termination signal counts as a normal end, with exit code 0 and no restart.
          self->end(DesktopEnding{});
          return G_SOURCE_REMOVE;
        },
        impl_.get());
  }
  gtk_main();
  // Still set when the loop ended for another reason. The watch has to go, as its callback would
  // call end outside the loop.
  if (impl_->termination_watch != 0) g_source_remove(impl_->termination_watch);
  impl_->termination_watch = 0;
  // end does not close the queue, so it is closed here for that path; after on_destroy it is
  // already closed.
  impl_->queue->close();
  return impl_->ending;
}

}  // namespace tessaryn::app
