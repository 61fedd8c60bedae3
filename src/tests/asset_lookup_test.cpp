/*
 * Checks the lookup of embedded files and the Content-Security-Policy built for the start
 * document. The first test serves requests from a small hand-made table of Brotli-compressed
 * bodies, including one that cannot be unpacked. The second works on the program's embedded table:
 * it hashes the inline scripts found in the served page itself and compares them with the hashes
 * recorded in the table and with the policy text.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "src/platform/assets/asset_table.hpp"
#include "src/platform/shell/content_security_policy.hpp"

namespace tessaryn::app {
namespace {

std::vector<std::uint8_t> brotli(std::string_view text) {
  // size goes in as the buffer's capacity and comes back as the encoded length, to which the
  // buffer is cut.
  std::size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 16;
  std::vector<std::uint8_t> out(size);
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, 22, BROTLI_MODE_GENERIC, text.size(),
                        reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
  out.resize(size);
  return out;
}

// A small table: the start document, a page of its own, a folder's document, two units and a
// damaged entry.
struct FixtureTable {
  std::vector<std::string> paths = {
      "/about.html", "/assets/app-1234abcd.css", "/assets/app-1234abcd.js",
      "/broken.js",  "/docs/index.html",         "/index.html"};
  std::vector<std::vector<std::uint8_t>> bodies = {
      brotli("about"), brotli("css"), brotli("js"), {1, 2, 3}, brotli("docs"), brotli("start")};
  std::vector<EmbeddedAsset> assets;
  AssetTable table;

  FixtureTable() {
    // Pairs by index, so both lists must keep the same order: the fourth path, /broken.js, gets
    // the raw bytes 1, 2, 3.
    for (std::size_t i = 0; i < paths.size(); ++i) assets.push_back({paths[i], bodies[i]});
    table.assets = assets;
  }
};

TEST(AssetLookup, EveryRequestPathFindsItsFileOrTheStartDocument) {
  FixtureTable fixture;
  struct Case {
    std::string_view request;
    std::string_view path;
    std::string_view type;
    std::string_view body;
  };
  // /about finds /about.html and /docs finds /docs/index.html, with or without a trailing slash.
  // Unknown paths get the start document, even under /assets, and matching is case-sensitive:
  // 1234ABCD does not find 1234abcd.
  const std::vector<Case> cases = {
      {"", "/index.html", "text/html", "start"},
      {"/", "/index.html", "text/html", "start"},
      {"/index.html", "/index.html", "text/html", "start"},
      {"/about", "/about.html", "text/html", "about"},
      {"/about/", "/about.html", "text/html", "about"},
      {"/docs", "/docs/index.html", "text/html", "docs"},
      {"/docs/", "/docs/index.html", "text/html", "docs"},
      {"/assets/app-1234abcd.js", "/assets/app-1234abcd.js", "text/javascript", "js"},
      {"/assets/app-1234abcd.css", "/assets/app-1234abcd.css", "text/css", "css"},
      {"/results", "/index.html", "text/html", "start"},
      {"/teachers/", "/index.html", "text/html", "start"},
      {"/assets/Missing-abcdefgh.js", "/index.html", "text/html", "start"},
      {"/assets/app-1234ABCD.js", "/index.html", "text/html", "start"},
  };
  for (const Case& c : cases) {
    auto served = serve_asset(fixture.table, c.request);
    ASSERT_TRUE(served) << c.request;
    EXPECT_EQ(served->path, c.path) << c.request;
    EXPECT_EQ(served->content_type, c.type) << c.request;
    EXPECT_EQ(served->body, c.body) << c.request;
  }
  // A damaged file is an error of its own, not a fallback to the start document.
  auto broken = serve_asset(fixture.table, "/broken.js");
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error(), "damaged embedded file /broken.js");
}

std::string sha256_source(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  // Base64 turns the 32-byte digest into 44 characters plus a null, which fits.
  unsigned char encoded[64];
  const int size = EVP_EncodeBlock(encoded, digest, static_cast<int>(length));
  return "'sha256-" + std::string(reinterpret_cast<char*>(encoded), size) + "'";
}

TEST(AssetLookup, TheStartDocumentsInlineScriptIsHashedIntoItsContentSecurityPolicy) {
  const AssetTable& table = embedded_assets();
  const std::string page = serve_asset(table, "/index.html").value().body;
  std::vector<std::string> expected;
  for (std::size_t at = page.find("<script"); at != std::string::npos;
       at = page.find("<script", at + 1)) {
    const std::size_t open_end = page.find('>', at);
    // Scripts with a src attribute have no inline text to hash.
    if (page.substr(at, open_end - at).find(" src=") != std::string::npos) continue;
    const std::size_t close = page.find("</script>", open_end);
    // The hash covers exactly the text between the tags: with the opening tag's end at 7 and the
    // closing tag at 11, the 3 characters from 8.
    expected.push_back(sha256_source(page.substr(open_end + 1, close - open_end - 1)));
  }
  ASSERT_FALSE(expected.empty()) << "the start document sets the theme with an inline script";

  std::vector<std::string> recorded;
  for (const ScriptHash& hash : table.inline_script_hashes) {
    EXPECT_EQ(hash.path, "/index.html");
    recorded.emplace_back(hash.source);
  }
  // Equal vectors also mean the same order and no extra hash.
  EXPECT_EQ(recorded, expected);

  const std::string policy = content_security_policy(table, "/index.html");
  for (const std::string& hash : expected) {
    EXPECT_NE(policy.find("script-src 'self' " + hash), std::string::npos) << policy;
  }
  // Equal positions mean no 'unsafe-inline' lies between the two directive names.
  EXPECT_EQ(policy.find("'unsafe-inline'", policy.find("script-src")),
            policy.find("'unsafe-inline'", policy.find("style-src")))
      << "inline scripts run only by hash";
  EXPECT_NE(policy.find("object-src 'none'"), std::string::npos);
}

}  // namespace
}  // namespace tessaryn::app
