#pragma once

#include <string>
#include <string_view>

#include "src/platform/assets/asset_table.hpp"

namespace tessaryn::app {

// The policy the shell serves with `document`: scripts only from the app itself plus the
// document's own inline scripts (by hash), no plug-ins, frames, forms or foreign connections;
// stylesheets and fonts also from the web-font service the main stylesheet imports.
std::string content_security_policy(const AssetTable& assets, std::string_view document);

}  // namespace tessaryn::app
