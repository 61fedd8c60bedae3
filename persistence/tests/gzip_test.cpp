/*
 * Checks the gzip functions by feeding compressed text back in, looking at single bytes of the
 * format, and damaging or oversizing members. Both functions return a result that holds either the
 * content or an error, and a refused input has to give an error whose text starts with "gzip: ".
 * The size limit applies to the inflated content and never to the compressed input.
 */
#include "persistence/src/files/gzip.hpp"

#include <gtest/gtest.h>

#include <random>

namespace tessaryn::persistence {
namespace {

// The fixed seed gives the same text on each run. `size` is a minimum: the last piece is added
// whole, so the text may run over, and 0 gives an empty string.
std::string sample_text(std::size_t size) {
  std::mt19937 random(7);
  std::string text;
  while (text.size() < size) text += "{\"name\":\"room " + std::to_string(random() % 1000) + "\"}";
  return text;
}

TEST(Gzip, RoundTrips) {
  // Empty content is a case of its own: it still has to become a member that reads back as empty.
  for (std::size_t size : {0, 1, 100, 300'000}) {
    const std::string text = sample_text(size);
    auto compressed = gzip_compress(text);
    ASSERT_TRUE(compressed.has_value());
    EXPECT_EQ(gzip_decompress(*compressed).value(), text);
  }
}

TEST(Gzip, HeaderCarriesNoNameCommentOrExtra) {
  const std::string member = gzip_compress("{}").value();
  // A header of 10 bytes and a trailer of 8 are the least a member can have. The check comes first
  // so that the indexing below stays in range.
  ASSERT_GE(member.size(), 18u);
  // Where char is signed, 0x8b would be negative and never equal the expected value.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(member[i]); };
  EXPECT_EQ(byte(0), 0x1f);
  EXPECT_EQ(byte(1), 0x8b);
  EXPECT_EQ(byte(2), 8) << "deflate";
  EXPECT_EQ(byte(3), 0) << "no FNAME, FCOMMENT, FEXTRA, FHCRC";
  EXPECT_EQ(byte(8), 0) << "XFL is 0 for the middle levels: neither fastest nor best";
}

TEST(Gzip, RefusesDamagedData) {
  const std::string member = gzip_compress(sample_text(2000)).value();
  std::string flipped = member;
  // The last 8 bytes are the CRC-32 and then the length, 4 bytes each, so size - 6 is the third
  // byte of the CRC.
  flipped[member.size() - 6] ^= 0x55;  // inside the CRC-32
  // gzip itself allows several members in a row, but a stored file is exactly one, so anything
  // after it is refused like other damage.
  const std::string cases[] = {
      "",
      "not gzip at all",
      member.substr(0, member.size() / 2),
      member + member,  // a second member
      member + "x",
      flipped,
  };
  for (const std::string& damaged : cases) {
    auto text = gzip_decompress(damaged);
    ASSERT_FALSE(text.has_value()) << damaged.size();
    EXPECT_EQ(text.error().kind(), StoreError::Kind::Io);
    EXPECT_TRUE(text.error().description().starts_with("gzip: ")) << text.error().description();
  }
}

// Content up to the limit reads back whole, whatever its compressed size; a member that
// inflates beyond it stops there instead of filling the memory.
TEST(Gzip, InflatesUpToTheLimitAndRefusesContentBeyondIt) {
  // 1 MiB that compresses to about 1 KiB, far beyond any multiple of its compressed size.
  const std::string dense(std::size_t{1} << 20, 'x');
  const std::string member = gzip_compress(dense).value();
  // Less than 2 KiB for 1 MiB: the content is over 512 times its compressed size.
  ASSERT_LT(member.size(), std::size_t{2} << 10);
  EXPECT_EQ(gzip_decompress(member).value(), dense);

  const std::size_t limit = std::size_t{8} << 20;
  // The limit is inclusive: exactly 8388608 bytes pass, and one more is refused.
  EXPECT_EQ(gzip_decompress(gzip_compress(std::string(limit, '\0')).value(), limit).value().size(),
            limit);
  auto beyond = gzip_decompress(gzip_compress(std::string(limit + 1, '\0')).value(), limit);
  ASSERT_FALSE(beyond.has_value());
  EXPECT_EQ(beyond.error().description(), "gzip: content inflates beyond 8388608 bytes");

  // Unless told otherwise, the limit is the stored record's.
  auto bomb = gzip_decompress(gzip_compress(std::string(kMaxStoredRecordBytes + 1, '\0')).value());
  ASSERT_FALSE(bomb.has_value());
  EXPECT_EQ(bomb.error().description(),
            "gzip: content inflates beyond " + std::to_string(kMaxStoredRecordBytes) + " bytes");
}

TEST(Gzip, NoMemberIsLongerThanItsBound) {
  std::mt19937 random(11);
  // Random bytes hardly compress, so the member comes out longer than its content, which is where
  // a bound that is too tight would show.
  std::string noise(std::size_t{1} << 20, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  for (const std::string& content : {std::string(), std::string("{}"), noise}) {
    EXPECT_LE(gzip_compress(content).value().size(), gzip_member_bound(content.size()));
  }
}

}  // namespace
}  // namespace tessaryn::persistence
