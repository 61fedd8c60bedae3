/*
 * Checks how records that carry a `kind` tag are read, by comparing what each text gives with an
 * expected text. An accepted text is written back in compact form, so different spellings of one
 * value must end in the same output, and a rejected one must give its exact error message. Most
 * cases run in the stored context; the last test compares it with the event context, where a kind
 * may also be given by its number.
 */
#include <gtest/gtest.h>

#include "persistence/src/records/block_pattern_record.hpp"
#include "persistence/src/records/group_member_records.hpp"
#include "persistence/src/records/roster_pin_record.hpp"
#include "persistence/tests/support/record_cases.hpp"

namespace tessaryn::persistence {
namespace {

using testing::expect_outcomes;
using testing::read_outcome;
using testing::ReadCase;

// The one written form of this kind, whatever the input carried besides the tag.
constexpr std::string_view kSpread = R"({"kind":"spread"})";

// In the object form, fields may come in any order and unneeded ones are dropped, such as `blocks`
// for spread or the unknown `note`. The array form gives the tag first and then the fields by
// position. Absent `gaps` are written back as an empty list, and 255 is the largest block a u8
// holds.
TEST(BlockPatternRecord, AcceptsTheObjectAndArrayForms) {
  const ReadCase cases[] = {
      {R"({"kind":"spread"})", kSpread},
      {R"({"kind":"spread","blocks":[3]})", kSpread},
      {R"(["spread"])", kSpread},
      {R"({"kind":"fixedBlocks","blocks":[2,2,1]})",
       R"({"kind":"fixedBlocks","blocks":[2,2,1],"gaps":[]})"},
      {R"({"blocks":[2,3],"gaps":[1],"kind":"fixedBlocks"})",
       R"({"kind":"fixedBlocks","blocks":[2,3],"gaps":[1]})"},
      {R"({"kind":"fixedBlocks","blocks":[255],"note":null})",
       R"({"kind":"fixedBlocks","blocks":[255],"gaps":[]})"},
      {R"(["fixedBlocks",[3,2]])", R"({"kind":"fixedBlocks","blocks":[3,2],"gaps":[]})"},
      {R"(["fixedBlocks",[],[0]])", R"({"kind":"fixedBlocks","blocks":[],"gaps":[0]})"},
  };
  expect_outcomes(block_pattern_record(), cases);
}

// Every text here is well-formed JSON, so the messages begin with "error: " and not "malformed: ".
// That includes the repeated fields, which are refused by the record's reader even when both
// values are equal. Array lengths leave out the tag: `["fixedBlocks"]` has length 0 and
// `["fixedBlocks",[1],[],[]]` has length 3. Too few and too many elements have different wordings.
// A spread array with an extra element is an error, although the object form ignores extra fields.
TEST(BlockPatternRecord, RejectsWithTheReadersTexts) {
  const ReadCase cases[] = {
      {R"(null)", "error: invalid type: null, expected internally tagged enum BlockPattern"},
      {R"("spread")",
       "error: invalid type: string \"spread\", expected internally tagged enum BlockPattern"},
      {R"([])", "error: missing field `kind`"},
      {R"({"blocks":[1]})", "error: missing field `kind`"},
      {R"({"kind":"spread","kind":"spread"})", "error: duplicate field `kind`"},
      {R"({"kind":"Spread"})",
       "error: unknown variant `Spread`, expected `spread` or `fixedBlocks`"},
      {R"({"kind":1,"blocks":[1]})",
       "error: invalid type: integer `1`, expected variant identifier"},
      {R"(["spread",[1]])", "error: invalid length 1, expected 0 elements in sequence"},
      {R"({"kind":"fixedBlocks","gaps":[1]})", "error: missing field `blocks`"},
      {R"({"kind":"fixedBlocks","blocks":[1],"blocks":[1]})", "error: duplicate field `blocks`"},
      {R"({"kind":"fixedBlocks","blocks":null})", "error: invalid type: null, expected a sequence"},
      {R"({"kind":"fixedBlocks","blocks":[256]})",
       "error: invalid value: integer `256`, expected u8"},
      {R"({"kind":"fixedBlocks","blocks":[-1]})",
       "error: invalid value: integer `-1`, expected u8"},
      {R"({"kind":"fixedBlocks","blocks":[2.0]})",
       "error: invalid type: floating point `2.0`, expected u8"},
      {R"(["fixedBlocks"])",
       "error: invalid length 0, expected struct variant BlockPattern::FixedBlocks with 2 "
       "elements"},
      {R"(["fixedBlocks",[1],[],[]])", "error: invalid length 3, expected 2 elements in sequence"},
  };
  expect_outcomes(block_pattern_record(), cases);
}

TEST(RosterPinRecord, AcceptsTheObjectAndArrayForms) {
  // Serves as input and as expected output, so its fields must stand in the order in which the
  // record is written.
  constexpr std::string_view kSession =
      R"({"kind":"session","classGroupId":"@1","subjectId":"@2","timeSlotId":"@3"})";
  constexpr std::string_view kBlockSlot =
      R"({"kind":"electiveBlockSlot","electiveBlockId":"@4","timeSlotId":"@3"})";
  // The second text also carries `electiveBlockId`, which belongs to the other kind; it is ignored
  // and does not appear in the output.
  const ReadCase cases[] = {
      {kSession, kSession},
      {R"({"timeSlotId":"@3","kind":"session","subjectId":"@2","classGroupId":"@1","electiveBlockId":"@4"})",
       kSession},
      {R"(["session","@1","@2","@3"])", kSession},
      {R"({"timeSlotId":"@3","electiveBlockId":"@4","kind":"electiveBlockSlot"})", kBlockSlot},
      {R"(["electiveBlockSlot","@4","@3"])", kBlockSlot},
  };
  expect_outcomes(roster_pin_record(), cases);
}

// Unlike `gaps` in a block pattern, no id may be left out: an array with two of the three session
// ids fails with length 2. Tags are case-sensitive, so `Session` is unknown. The id "x" has no @
// and reaches the id parser unchanged, which counts its characters from 1.
TEST(RosterPinRecord, RejectsWithTheReadersTexts) {
  const ReadCase cases[] = {
      {R"({"kind":"session","classGroupId":"@1","timeSlotId":"@3"})",
       "error: missing field `subjectId`"},
      {R"({"kind":"electiveBlockSlot","timeSlotId":"@3"})",
       "error: missing field `electiveBlockId`"},
      {R"({"electiveBlockId":"@4","timeSlotId":"@3"})", "error: missing field `kind`"},
      {R"({"kind":"electiveBlockSlot","kind":"electiveBlockSlot","electiveBlockId":"@4","timeSlotId":"@3"})",
       "error: duplicate field `kind`"},
      {R"({"kind":"Session","classGroupId":"@1","subjectId":"@2","timeSlotId":"@3"})",
       "error: unknown variant `Session`, expected `session` or `electiveBlockSlot`"},
      {R"({"kind":null})", "error: invalid type: null, expected variant identifier"},
      {R"(["session","@1","@2"])",
       "error: invalid length 2, expected struct variant RosterPin::Session with 3 elements"},
      {R"(["electiveBlockSlot","@4","@3","@3"])",
       "error: invalid length 3, expected 2 elements in sequence"},
      {R"([])", "error: missing field `kind`"},
      {R"(7)", "error: invalid type: integer `7`, expected internally tagged enum RosterPin"},
      {R"({"kind":"session","classGroupId":"x","subjectId":"@2","timeSlotId":"@3"})",
       "error: UUID parsing failed: invalid character: found `x` at 1"},
  };
  expect_outcomes(roster_pin_record(), cases);
}

// Both tables must give the same result for each shared case. Only messages that contain the
// type's own name differ, so those stay out of the list and are checked one by one below.
TEST(GroupMemberRecords, ShareOneFormUnderTwoNames) {
  constexpr std::string_view kRequirement =
      R"({"kind":"requirement","classGroupId":"@1","subjectId":"@2"})";
  constexpr std::string_view kBlock = R"({"kind":"electiveBlock","blockId":"@3"})";
  const ReadCase cases[] = {
      {R"({"subjectId":"@2","kind":"requirement","classGroupId":"@1"})", kRequirement},
      {R"({"kind":"requirement","classGroupId":"@1","subjectId":"@2","blockId":"@3"})",
       kRequirement},
      {R"(["requirement","@1","@2"])", kRequirement},
      {R"({"blockId":"@3","kind":"electiveBlock"})", kBlock},
      {R"(["electiveBlock","@3"])", kBlock},
      {R"({"kind":"requirement","classGroupId":"@1"})", "error: missing field `subjectId`"},
      {R"({"kind":"electiveBlock"})", "error: missing field `blockId`"},
      {R"({"kind":"Requirement"})",
       "error: unknown variant `Requirement`, expected `requirement` or `electiveBlock`"},
      {R"({"kind":"elective"})",
       "error: unknown variant `elective`, expected `requirement` or `electiveBlock`"},
      {R"(["electiveBlock","@3","@4"])", "error: invalid length 2, expected 1 element in sequence"},
  };
  expect_outcomes(simultaneous_member_record(), cases);
  expect_outcomes(follows_member_record(), cases);

  // The array form reports a missing `blockId` by length, where the object form names the field.
  EXPECT_EQ(read_outcome(simultaneous_member_record(), R"(["electiveBlock"])"),
            "error: invalid length 0, expected struct variant "
            "SimultaneousMemberMemento::ElectiveBlock with 1 element");
  EXPECT_EQ(read_outcome(follows_member_record(), "null"),
            "error: invalid type: null, expected internally tagged enum FollowsMemberMemento");
}

// The number is the kind's position counted from 0, so 1 means `electiveBlock` here. The output
// still carries the name, not the number.
TEST(TaggedRecords, TakeTheKindByPositionOnlyOnTheEventRoad) {
  constexpr std::string_view kBlockMember = R"({"kind":1,"blockId":"@3"})";
  // A direct comparison has to expand the @N ids in the expected text itself, which
  // expect_outcomes does for its cases.
  EXPECT_EQ(read_outcome(follows_member_record(), kBlockMember, json::Context::event()),
            testing::with_ids(R"({"kind":"electiveBlock","blockId":"@3"})"));
  // With no context given, the stored one applies, and the same text is refused.
  EXPECT_EQ(read_outcome(follows_member_record(), kBlockMember),
            "error: invalid type: integer `1`, expected variant identifier");
  // With two kinds the valid numbers are 0 and 1, so 2 is the first one out of range.
  EXPECT_EQ(
      read_outcome(follows_member_record(), R"({"kind":2,"blockId":"@3"})", json::Context::event()),
      "error: invalid value: integer `2`, expected variant index 0 <= i < 2");
  // The number works in the array form too: `[0]` is spread, and in the next check 1 picks the
  // elective block slot, followed by its two ids in field order.
  EXPECT_EQ(read_outcome(block_pattern_record(), R"([0])", json::Context::event()), kSpread);
  EXPECT_EQ(read_outcome(roster_pin_record(), R"([1,"@4","@3"])", json::Context::event()),
            testing::with_ids(
                R"({"kind":"electiveBlockSlot","electiveBlockId":"@4","timeSlotId":"@3"})"));
}

}  // namespace
}  // namespace tessaryn::persistence
