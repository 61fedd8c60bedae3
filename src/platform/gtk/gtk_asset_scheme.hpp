#pragma once

#include <webkit2/webkit2.h>

#include "src/platform/assets/asset_table.hpp"

namespace tessaryn::app {

// Serves the embedded interface to the webview under "tessaryn://app/...": the asset a path
// names (with the table's fallbacks), its content type, and for documents the content
// security policy. The scheme is registered secure and the same-origin rules apply to it.
void register_asset_scheme(WebKitWebContext* context, const AssetTable& assets);

}  // namespace tessaryn::app
