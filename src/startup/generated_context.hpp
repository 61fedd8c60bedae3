#pragma once

#include <string_view>

#include "src/platform/assets/asset_table.hpp"

namespace tessaryn::app {

// The compiled-in identity of the application.
struct AppConfig {
  std::string_view product_name = "Tessaryn";
  std::string_view identifier = "com.tessaryn";
  std::string_view version;
};

// What start-up hands to the shell: the configuration and the embedded interface.
struct GeneratedContext {
  AppConfig config;
  const AssetTable* assets = nullptr;
};

// Builds the context on a thread of its own with an 8 MiB stack and waits for it; a thread
// that cannot be started ends the process (status 101).
GeneratedContext create_generated_context();

}  // namespace tessaryn::app
