#include "persistence/src/files/gzip.hpp"

#include <gtest/gtest.h>

#include <random>

namespace tessaryn::persistence {
namespace {

std::string sample_text(std::size_t size) {
  std::mt19937 random(7);
  std::string text;
  while (text.size() < size) text += "{\"name\":\"room " + std::to_string(random() % 1000) + "\"}";
  return text;
}

TEST(Gzip, RoundTrips) {
  for (std::size_t size : {0, 1, 100, 300'000}) {
    const std::string text = sample_text(size);
    auto compressed = gzip_compress(text);
    ASSERT_TRUE(compressed.has_value());
    EXPECT_EQ(gzip_decompress(*compressed).value(), text);
  }
}

TEST(Gzip, HeaderCarriesNoNameCommentOrExtra) {
  const std::string member = gzip_compress("{}").value();
  ASSERT_GE(member.size(), 18u);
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
  flipped[member.size() - 6] ^= 0x55;  // inside the CRC-32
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

// A small member that inflates far beyond its size stops at the limit instead of filling the
// memory: 32 MiB of zeros compress to some 32 KiB, whose limit is about 8 MiB.
TEST(Gzip, RefusesContentBeyondTheInflateLimit) {
  const std::string bomb = gzip_compress(std::string(std::size_t{32} << 20, '\0')).value();
  ASSERT_LT(bomb.size(), std::size_t{64} << 10);
  auto inflated = gzip_decompress(bomb);
  ASSERT_FALSE(inflated.has_value());
  EXPECT_EQ(inflated.error().description(), "gzip: content inflates beyond " +
                                                std::to_string(gzip_inflate_limit(bomb.size())) +
                                                " bytes");
  EXPECT_EQ(gzip_decompress(bomb, std::size_t{32} << 20).value().size(), std::size_t{32} << 20);
  EXPECT_EQ(gzip_inflate_limit(1000), 1000u * 256 + 65536);
  EXPECT_EQ(gzip_inflate_limit(std::size_t{4} << 20), std::size_t{1} << 30);
}

}  // namespace
}  // namespace tessaryn::persistence
