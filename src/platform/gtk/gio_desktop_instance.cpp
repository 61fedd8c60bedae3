/*
 * Uses a GApplication registration on the session bus to learn whether another launch already
 * holds the same data directory. claim derives a bus name from the directory and registers it: the
 * first owner listens for "activate", a later one sends it and reports first() as false. If the
 * name or the bus cannot be used, the launch stays first without an application object. The
 * callback given to on_later_launch runs when an activation arrives in the main loop.
 */
#include <gio/gio.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>

#include "src/platform/desktop_instance.hpp"

namespace tessaryn::app {
namespace {

// A D-Bus name of the directory's own: FNV-1a of its path, so that it stays the same from one
// version of the program to the next.
std::string application_id(const std::filesystem::path& data_directory) {
  std::error_code ignored;
  // Resolves links and dots, so that different spellings of one directory give one name. On an
  // error the result is empty and the absolute path serves instead.
  std::filesystem::path resolved = std::filesystem::weakly_canonical(data_directory, ignored);
  if (resolved.empty()) resolved = std::filesystem::absolute(data_directory, ignored);
  std::uint64_t hash = 14695981039346656037ULL;
  for (const unsigned char byte : resolved.string()) {
    hash = (hash ^ byte) * 1099511628211ULL;
  }
  // Sixteen hexadecimal digits and the terminator.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  // The "d" is needed because an element of a bus name must not begin with a digit, which the hash
  // may do.
  return std::string("org.tessaryn.Tessaryn.d") + digits;
}

}  // namespace

struct DesktopInstance::Impl {
  GApplication* application = nullptr;
  // Starts true, so each early return without a bus counts as the first launch.
  bool first = true;
  std::function<void()> bring_window_forward;
  gulong activate_handler = 0;

  ~Impl() {
    if (application == nullptr) return;
    // The handler's data is this object, so it must not outlive it.
    if (activate_handler != 0) g_signal_handler_disconnect(application, activate_handler);
    g_object_unref(application);
  }

  static void on_activate(GApplication*, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    if (self->bring_window_forward) self->bring_window_forward();
  }
};

DesktopInstance DesktopInstance::claim(const std::filesystem::path& data_directory) {
  auto impl = std::make_unique<Impl>();
  const std::string id = application_id(data_directory);
  if (!g_application_id_is_valid(id.c_str())) return DesktopInstance(std::move(impl));
  impl->application = g_application_new(id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  GError* error = nullptr;
  if (!g_application_register(impl->application, nullptr, &error)) {
    // No session bus that answers: the directory's lock decides.
    g_clear_error(&error);
    g_clear_object(&impl->application);
    return DesktopInstance(std::move(impl));
  }
  if (g_application_get_is_remote(impl->application)) {
    impl->first = false;
    g_application_activate(impl->application);
    // This process may end right after the claim; the flush sends the activation out before that.
    if (GDBusConnection* bus = g_application_get_dbus_connection(impl->application)) {
      g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    }
    return DesktopInstance(std::move(impl));
  }
  // The raw pointer stays valid when the DesktopInstance is moved, because only the unique_ptr
  // moves and the Impl keeps its address.
  impl->activate_handler =
      g_signal_connect(impl->application, "activate", G_CALLBACK(Impl::on_activate), impl.get());
  return DesktopInstance(std::move(impl));
}

DesktopInstance::DesktopInstance(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DesktopInstance::DesktopInstance(DesktopInstance&&) noexcept = default;
DesktopInstance& DesktopInstance::operator=(DesktopInstance&&) noexcept = default;
DesktopInstance::~DesktopInstance() = default;

bool DesktopInstance::first() const { return impl_->first; }

void DesktopInstance::on_later_launch(std::function<void()> bring_window_forward) {
  impl_->bring_window_forward = std::move(bring_window_forward);
}

}  // namespace tessaryn::app
