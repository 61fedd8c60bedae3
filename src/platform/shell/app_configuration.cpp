/*
 * Assembles the configuration from build constants and decides by exact name which shell
 * operations are allowed.
 */
#include "src/platform/shell/app_configuration.hpp"

#include <algorithm>

#include "src/platform/shell/update_settings.hpp"
#include "src/platform/shell/version.hpp"

namespace tessaryn::app {
namespace {

// The size has to match the list: a larger number would add empty names at the end, and
// `allows("")` would then be true.
constexpr std::array<std::string_view, 17> kAllowedShellOperations = {
    "shell:app_version",
    "shell:window_show",
    "shell:window_destroy",
    "shell:window_title",
    "shell:window_set_title",
    "shell:window_set_theme",
    "shell:window_set_background_color",
    "shell:webview_set_background_color",
    "shell:window_start_dragging",
    "shell:window_intercept_close",
    "shell:dialog_open_folder",
    "shell:process_exit",
    "shell:process_restart",
    "shell:updater_check",
    "shell:updater_download",
    "shell:updater_install",
    "shell:updater_download_and_install",
};

}  // namespace

// Compares whole names, so "shell:window" is refused although longer names begin with it. A record
// with an empty list allows nothing.
bool AppConfiguration::allows(std::string_view operation) const {
  return std::find(allowed_shell_operations.begin(), allowed_shell_operations.end(), operation) !=
         allowed_shell_operations.end();
}

AppConfiguration app_configuration() {
  // The compiled-in version always parses.
  static const SemanticVersion version = parse_semantic_version(kVersion).value();
  return AppConfiguration{
      .version_text = kVersion,
      .version = version,
      .updater = UpdaterConfiguration{.endpoint = kUpdateEndpoint, .public_key = kUpdatePublicKey},
      .allowed_shell_operations = kAllowedShellOperations,
  };
}

}  // namespace tessaryn::app
