#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace tessaryn::app {

// One file of the built interface: its path with a leading "/" and its bytes as one Brotli
// stream.
struct EmbeddedAsset {
  std::string_view path;
  std::span<const std::uint8_t> brotli;
};

// The content-security-policy source of one script file: "'sha256-" + base64 digest + "'".
struct ScriptHash {
  std::string_view path;
  std::string_view source;
};

// The files of the interface compiled into the program, sorted by path.
struct AssetTable {
  std::span<const EmbeddedAsset> assets;
  std::span<const ScriptHash> script_hashes;
  // One entry per inline script of a document, keyed by the document's path, in document order.
  std::span<const ScriptHash> inline_script_hashes;

  const EmbeddedAsset* find(std::string_view path) const;
};

// The table the build generated from the interface.
const AssetTable& embedded_assets();

struct ServedAsset {
  // The key that was found.
  std::string path;
  std::string content_type;
  std::string body;
};

// The file a request path names: the path without a trailing "/" ("" is "/index.html"),
// else the path + ".html", the path + "/index.html", and last "/index.html" itself.
std::expected<ServedAsset, std::string> serve_asset(const AssetTable& table,
                                                    std::string_view request_path);

}  // namespace tessaryn::app
