/*
 * Looks up files built into the program through serve_asset and compares what comes back with the
 * embedded table. A path that names no entry gets the start document, while a listed path gets its
 * own file. For scripts the test rebuilds the hash source from the served bytes, so the bytes and
 * script_hashes have to change together.
 */
#include "src/platform/assets/asset_table.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

namespace tessaryn::app {
namespace {

TEST(EmbeddedAssets, PathsFallBackToTheStartDocument) {
  const AssetTable& table = embedded_assets();
  ASSERT_NE(table.find("/index.html"), nullptr);
  for (std::string_view path :
       {"", "/", "/index.html", "/results", "/teachers/", "/assets/NoSuchPage-abcdefgh.js"}) {
    auto served = serve_asset(table, path);
    ASSERT_TRUE(served) << path;
    EXPECT_EQ(served->path, "/index.html") << path;
    EXPECT_EQ(served->content_type, "text/html");
    EXPECT_NE(served->body.find("<div id=\"root\""), std::string::npos);
  }
}

TEST(EmbeddedAssets, EveryFileServesAndEveryScriptHashMatchesItsBytes) {
  const AssetTable& table = embedded_assets();
  std::size_t scripts = 0;
  for (const EmbeddedAsset& asset : table.assets) {
    auto served = serve_asset(table, asset.path);
    ASSERT_TRUE(served) << asset.path;
    EXPECT_EQ(served->path, asset.path);
    if (!asset.path.ends_with(".js")) continue;
    ++scripts;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(served->body.data(), served->body.size(), digest, &length, EVP_sha256(), nullptr);
    // A SHA-256 digest has 32 bytes, which Base64 turns into 44 characters, and EVP_EncodeBlock
    // adds a terminating NUL, so 45 of the 64 bytes are used.
    unsigned char encoded[64];
    const int size = EVP_EncodeBlock(encoded, digest, static_cast<int>(length));
    const std::string expected =
        "'sha256-" + std::string(reinterpret_cast<char*>(encoded), size) + "'";
    bool found = false;
    for (const ScriptHash& hash : table.script_hashes) {
      if (hash.path == asset.path) {
        EXPECT_EQ(hash.source, expected) << asset.path;
        // 8 characters for 'sha256- with its opening quote, 44 of Base64 and the closing quote
        // make 53.
        EXPECT_EQ(hash.source.size(), 53u);
        found = true;
      }
    }
    EXPECT_TRUE(found) << asset.path;
  }
  // The loop starts from the scripts, so only the count shows a hash entry left over without a
  // script.
  EXPECT_EQ(scripts, table.script_hashes.size());
}

}  // namespace
}  // namespace tessaryn::app
