/*
 * Checks reading minisign public keys and verifying signed packages with them. TestSigningKey
 * makes fresh keys and signature files, a parsed key goes into verify_minisign together with the
 * signature text and the package bytes, and the result is either the trusted comment or the reason
 * for refusal.
 */
#include "src/platform/updater/minisign.hpp"

#include <gtest/gtest.h>

#include "src/tests/test_signing_key.hpp"

namespace tessaryn::app {
namespace {

using testing::base64;
using testing::TestSigningKey;

TEST(Minisign, ReadsTheKeyAsItsLineItsFileOrTheFilesBase64) {
  TestSigningKey signer;
  const std::string file = signer.public_key_file();
  // The key is on the second line: 2 tag bytes, 8 id bytes and 32 key bytes make 42, which is 56
  // characters in base64.
  const std::string line = file.substr(file.find('\n') + 1, 56);
  auto from_line = parse_minisign_public_key(line);
  ASSERT_TRUE(from_line) << from_line.error();
  for (const std::string& text : {file, base64(file), " " + line + "\n"}) {
    auto key = parse_minisign_public_key(text);
    ASSERT_TRUE(key) << text;
    EXPECT_EQ(key->key, from_line->key);
    EXPECT_EQ(key->key_id, from_line->key_id);
  }
  for (const std::string& bad : {std::string(""), std::string("RWQ"), base64("not a key file")}) {
    EXPECT_FALSE(parse_minisign_public_key(bad)) << bad;
  }
}

TEST(Minisign, AcceptsOnlyAnUntouchedPackageSignedWithTheKey) {
  TestSigningKey signer;
  TestSigningKey stranger;
  const auto key = parse_minisign_public_key(signer.public_key_file()).value();
  const std::string data = "package bytes";
  const std::string good = signer.signature_file(data);

  // Three forms must pass: the signature file, its base64, and a file whose signature covers the
  // data itself instead of its hash.
  for (const std::string& signature :
       {good, base64(good), signer.signature_file(data, /*prehashed=*/false)}) {
    auto comment = verify_minisign(key, signature, data);
    ASSERT_TRUE(comment) << comment.error();
    EXPECT_EQ(*comment, "timestamp:0\tfile:package") << "the trusted comment, as signed";
  }

  std::string forged_comment = good;
  // The replacement is also 12 characters and leaves the package signature intact, so the
  // signature over the trusted comment is what has to catch the change.
  forged_comment.replace(forged_comment.find("file:package"), 12, "file:other!!");
  struct Refused {
    std::string signature;
    std::string data;
    std::string reason;
  };
  // Each row spoils one thing and expects its own reason. The stranger's file is well formed, but
  // its key id and key both differ, and the reason must name the key rather than a failed
  // verification.
  const std::vector<Refused> refused = {
      {good, "package bytez", "the package's signature does not verify"},
      {stranger.signature_file(data), data, "the package was signed with another key"},
      {forged_comment, data, "the package signature's trusted comment does not verify"},
      {"untrusted comment: x\nnot base64\n", data,
       "the package's signature is not a minisign signature"},
      {"", data, "the package's signature is not a minisign signature"},
  };
  for (const Refused& r : refused) {
    auto verified = verify_minisign(key, r.signature, r.data);
    ASSERT_FALSE(verified) << r.reason;
    EXPECT_EQ(verified.error(), r.reason);
  }
}

}  // namespace
}  // namespace tessaryn::app
