#pragma once

#include <memory>

#include "src/platform/shell/page_bridge.hpp"
#include "src/platform/updater/updater_service.hpp"
#include "src/system/async_runtime.hpp"

namespace tessaryn::app {

// The updater's operations for the page, each run on a worker of `runtime`:
//   "shell:updater_check" {}: null when up to date, else
//     {"version", "currentVersion", "notes" (or null), "date" (or null), "failedStart" (why
//     this version was taken back at its start, the first time after; else null)};
//   "shell:updater_download" {"onEvent": {"channel": N}}, "shell:updater_install" {},
//   "shell:updater_download_and_install" {"onEvent": {"channel": N}}: null once done.
// Download events on the channel, in order: {"event":"Started","data":{"contentLength":N|null}},
// {"event":"Progress","data":{"chunkLength":N}} per chunk, {"event":"Finished"}.
// Every failure rejects with its message as a JSON string.
void add_updater_services(PageBridge& bridge, std::shared_ptr<UpdaterService> updater,
                          std::string current_version, AsyncRuntime& runtime);

}  // namespace tessaryn::app
