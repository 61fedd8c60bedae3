#pragma once

#include <string_view>

#include "src/platform/assets/asset_table.hpp"
#include "src/platform/shell/app_configuration.hpp"

namespace tessaryn::app {

// What start-up hands to the shell: the configuration and the embedded interface.
struct GeneratedContext {
  AppConfiguration config;
  const AssetTable* assets = nullptr;
};

// Builds the context on a thread of its own with an 8 MiB stack and waits for it; a thread
// that cannot be started ends the process (status 101).
GeneratedContext create_generated_context();

}  // namespace tessaryn::app
