/*
 * Finds an embedded file for a request path and unpacks it for serving. serve_asset turns the path
 * into a few candidate keys, asks the table for each by binary search, and decompresses the first
 * hit into a string of its own. The content type comes from the key that was found, so "/login"
 * answered by "/login.html" is served as text/html.
 */
#include "src/platform/assets/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>

namespace tessaryn::app {
namespace {

constexpr std::string_view kStartDocument = "/index.html";

std::string content_type_of(std::string_view path) {
  if (path.ends_with(".html")) return "text/html";
  if (path.ends_with(".js")) return "text/javascript";
  if (path.ends_with(".css")) return "text/css";
  if (path.ends_with(".svg")) return "image/svg+xml";
  if (path.ends_with(".png")) return "image/png";
  if (path.ends_with(".json")) return "application/json";
  if (path.ends_with(".woff2")) return "font/woff2";
  return "application/octet-stream";
}

// Unpacks in rounds of at most 64 KiB, because the table does not record the unpacked size: 100000
// bytes come out as 65536 and then 34464.
std::expected<std::string, std::string> decompress(const EmbeddedAsset& asset) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (state == nullptr) return std::unexpected(std::string("brotli decoder unavailable"));
  std::string out;
  std::array<std::uint8_t, 64 * 1024> buffer{};
  std::size_t available_in = asset.brotli.size();
  const std::uint8_t* next_in = asset.brotli.data();
  // Starts as "needs more output" so that the loop runs at least once.
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  // All input is given at once, so a request for more input means a stream cut short; it ends the
  // loop and counts as damage below.
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::size_t available_out = buffer.size();
    std::uint8_t* next_out = buffer.data();
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out,
                                           &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - available_out);
  }
  // Released before the result is examined, so that success and damage both free the decoder.
  BrotliDecoderDestroyInstance(state);
  if (result != BROTLI_DECODER_RESULT_SUCCESS) {
    return std::unexpected("damaged embedded file " + std::string(asset.path));
  }
  return out;
}

}  // namespace

// The binary search needs the assets sorted by path in byte order. The result points into the
// table.
const EmbeddedAsset* AssetTable::find(std::string_view path) const {
  auto found =
      std::lower_bound(assets.begin(), assets.end(), path,
                       [](const EmbeddedAsset& a, std::string_view p) { return a.path < p; });
  // lower_bound gives the first path not less than the one sought, which may be a different path.
  if (found == assets.end() || found->path != path) return nullptr;
  return &*found;
}

std::expected<ServedAsset, std::string> serve_asset(const AssetTable& table,
                                                    std::string_view request_path) {
  std::string path(request_path);
  if (path.ends_with('/')) path.pop_back();
  if (path.empty()) path = kStartDocument;
  const EmbeddedAsset* asset = nullptr;
  // "/login/" tries "/login", "/login.html", "/login/index.html" and "/index.html", so an unknown
  // path gets the start document and not an error.
  for (const std::string& candidate :
       {path, path + ".html", path + "/index.html", std::string(kStartDocument)}) {
    asset = table.find(candidate);
    if (asset != nullptr) break;
  }
  if (asset == nullptr) return std::unexpected(std::string("no start document is embedded"));
  auto body = decompress(*asset);
  if (!body) return std::unexpected(std::move(body.error()));
  return ServedAsset{.path = std::string(asset->path),
                     .content_type = content_type_of(asset->path),
                     .body = std::move(*body)};
}

}  // namespace tessaryn::app
