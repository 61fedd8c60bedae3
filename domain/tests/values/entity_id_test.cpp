/*
 * Checks entity ids as UUIDs: reading and writing text, reading raw bytes, ordering, and creating
 * name-based and random ids. Text goes through EntityId::parse, which returns either an id or a
 * message with the reason, and the tests compare those messages word for word. Raw bytes go
 * through the support helper entity_id_from_bytes, which checks only the length.
 */
#include "domain/src/values/entity_id.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "domain/tests/support/entity_id_from_bytes.hpp"

namespace tessaryn::domain {
namespace {

// Written in lower case with hyphens, the form to_string produces, so it serves both as input and
// as expected output.
constexpr std::string_view kId = "67e55044-10b1-426f-9247-bb680e5fe0c8";

// For valid text only, since value() throws on a failed parse.
EntityId id(std::string_view text) { return EntityId::parse(text).value(); }

TEST(EntityIdTest, AcceptsTheFourTextFormsInEitherCase) {
  const EntityId expected = id(kId);
  for (const std::string_view text : {
           "67e55044-10b1-426f-9247-bb680e5fe0c8",
           "67E55044-10B1-426F-9247-BB680E5FE0C8",
           "67e5504410b1426f9247bb680e5fe0c8",
           "{67e55044-10b1-426f-9247-bb680e5fe0c8}",
           "urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8",
           "urn:uuid:67E55044-10B1-426F-9247-BB680E5FE0C8",
       }) {
    const auto parsed = EntityId::parse(text);
    // The streamed error() is evaluated only when the assertion fails, which is the one case where
    // an error exists.
    ASSERT_TRUE(parsed.has_value()) << text << ": " << parsed.error();
    EXPECT_EQ(*parsed, expected) << text;
  }
  EXPECT_EQ(expected.to_string(), kId);
}

struct Rejection {
  std::string_view text;
  std::string_view message;
};

TEST(EntityIdTest, RejectionGivesTheFirstReasonThatApplies) {
  // The cases fix the order of the checks. A bad character wins over a wrong group length: the
  // leading space makes group 0 nine long, yet the character is reported. A wrong group count also
  // wins over a wrong length. Text without hyphens, braces or prefix gets the simple-format length
  // message, but in braces the same 32 digits count as one group. Character positions start at 1
  // and include a brace or prefix, so the last digit after "urn:uuid:" is at 9 + 36 = 45.
  for (
      const Rejection& rejection : {
          Rejection{
              "",
              "UUID parsing failed: invalid length: expected length 32 for simple format, found 0"},
          Rejection{
              "abc",
              "UUID parsing failed: invalid length: expected length 32 for simple format, found 3"},
          Rejection{"67e5504410b1426f9247bb680e5fe0c",
                    "UUID parsing failed: invalid length: expected length 32 for simple format, "
                    "found 31"},
          Rejection{"67e55044-10b1-426f-9247bb680e5fe0c8",
                    "UUID parsing failed: invalid group count: expected 5, found 4"},
          Rejection{"67e55044-10b1-426f-9247-bb68-0e5fe0c8",
                    "UUID parsing failed: invalid group count: expected 5, found 6"},
          Rejection{"67e5504-410b1-426f-9247-bb680e5fe0c8",
                    "UUID parsing failed: invalid group length in group 0: expected 8, found 7"},
          Rejection{"67e55044-10b-1426f-9247-bb680e5fe0c8",
                    "UUID parsing failed: invalid group length in group 1: expected 4, found 3"},
          Rejection{"67e55044-10b1-426f-9247-bb680e5fe0c",
                    "UUID parsing failed: invalid group length in group 4: expected 12, found 11"},
          Rejection{"67e55044-10b1-426f-9247-bb680e5fe0c8a",
                    "UUID parsing failed: invalid group length in group 4: expected 12, found 13"},
          // The last group's length is its own, also in braces and behind the prefix.
          Rejection{"{67e55044-10b1-426f-9247-bb680e5fe0c}",
                    "UUID parsing failed: invalid group length in group 4: expected 12, found 11"},
          Rejection{"urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8ab",
                    "UUID parsing failed: invalid group length in group 4: expected 12, found 14"},
          Rejection{"{67e5504410b1426f9247bb680e5fe0c8}",
                    "UUID parsing failed: invalid group count: expected 5, found 1"},
          Rejection{"67e55044-10b1-426f-9247-bb680e5fe0cg",
                    "UUID parsing failed: invalid character: found `g` at 36"},
          Rejection{" 67e55044-10b1-426f-9247-bb680e5fe0c8",
                    "UUID parsing failed: invalid character: found ` ` at 1"},
          Rejection{"URN:UUID:67e55044-10b1-426f-9247-bb680e5fe0c8",
                    "UUID parsing failed: invalid character: found `U` at 1"},
          Rejection{"urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0cx",
                    "UUID parsing failed: invalid character: found `x` at 45"},
          Rejection{"{67e55044-10b1-426f-9247-bb680e5fe0c8",
                    "UUID parsing failed: invalid character: found `{` at 1"},
          Rejection{"{67e55044-10b1-426f-9247-bb680e5fe0cé}",
                    "UUID parsing failed: invalid character: found `é` at 37"},
      }) {
    const auto parsed = EntityId::parse(rejection.text);
    // Stops the test before error() is called on a result that holds an id, which would be
    // undefined.
    ASSERT_FALSE(parsed.has_value()) << rejection.text;
    EXPECT_EQ(parsed.error(), rejection.message) << rejection.text;
  }
}

TEST(EntityIdTest, ReadsExactlySixteenBytes) {
  const EntityId expected = id(kId);
  const auto read = entity_id_from_bytes(expected.bytes());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, expected);
  // One byte short, so the helper must refuse before its copy loop would read past the end.
  const std::vector<std::uint8_t> short_bytes(15, 0);
  EXPECT_EQ(entity_id_from_bytes(short_bytes).error(),
            "UUID parsing failed: invalid length: expected 16 bytes, found 15");
}

TEST(EntityIdTest, OrdersAsUnsignedBigEndianNumber) {
  // Each neighbouring pair tests one aspect. A 1 in byte 7 outranks 0x80 in byte 8, so earlier
  // bytes weigh more. 7f before 80 shows that bytes compare as unsigned; as signed values 0x80
  // would be negative and sort first.
  const std::vector<std::string_view> ascending = {
      "00000000-0000-0000-0000-000000000000", "00000000-0000-0000-0000-0000000000ff",
      "00000000-0000-0000-8000-000000000000", "00000000-0000-0001-0000-000000000000",
      "7fffffff-ffff-ffff-ffff-ffffffffffff", "80000000-0000-0000-0000-000000000000",
      "ffffffff-ffff-ffff-ffff-ffffffffffff"};
  for (std::size_t i = 1; i < ascending.size(); ++i) {
    EXPECT_LT(id(ascending[i - 1]), id(ascending[i])) << ascending[i];
  }
  EXPECT_TRUE(EntityId().is_nil());
  EXPECT_EQ(EntityId().to_string(), "00000000-0000-0000-0000-000000000000");
}

TEST(EntityIdTest, NameBasedIdsMatchKnownVectors) {
  const EntityId name_space = id("1ed7c0de-7e55-4c00-a01e-5eed5eed5eed");
  // Version 5 ids are a hash of namespace and name, so the same input gives the same id on each
  // run and can be compared with a fixed text. The third group starts with the version digit 5.
  EXPECT_EQ(EntityId::new_v5(name_space, "teacher:T0001").to_string(),
            "14cbcf88-919c-553d-9efe-d94ac712dcbf");
  EXPECT_EQ(EntityId::new_v5(name_space, "turn:morning").to_string(),
            "8c9a598d-491e-5860-bd62-148231ed3b52");
  EXPECT_EQ(EntityId::namespace_oid().to_string(), "6ba7b812-9dad-11d1-80b4-00c04fd430c8");
}

TEST(EntityIdTest, RandomIdsAreVersionFourAndDistinct) {
  std::set<EntityId> seen;
  for (int i = 0; i < 64; ++i) {
    const EntityId fresh = EntityId::new_v4();
    // The high half of byte 6 holds the version, and the top two bits of byte 8 must be 10, the
    // standard variant. In kId these bytes are 0x42, giving 4, and 0x92, which masked with 0xC0
    // gives 0x80.
    EXPECT_EQ(fresh.bytes()[6] >> 4, 4);
    EXPECT_EQ(fresh.bytes()[8] & 0xC0, 0x80);
    EXPECT_EQ(EntityId::parse(fresh.to_string()).value(), fresh);
    seen.insert(fresh);
  }
  // A repeat would shrink the set; with 122 random bits per id, a chance collision among 64 is
  // negligible.
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
}  // namespace tessaryn::domain
