/*
 * Feeds JSON text through the parser into example::repair_union() and compares either the decoded
 * Repair or the exact error message. Most tests go through read_repair or through error_of, which
 * turns the same result into one string; the split and write tests call the union directly. The
 * Context argument decides whether index tags count and in which order fields are read, with the
 * stored context as the default. The tests share no state.
 */
#include "json/src/tagged_union.hpp"

#include <gtest/gtest.h>

#include <string>

#include "json/src/parser.hpp"
#include "json/tests/example_records.hpp"

namespace tessaryn::json {
namespace {

using example::RaiseCap;
using example::Repair;
using example::UnblockTeacher;

// Only the union's own faults come back as an error: the parse result is unwrapped unchecked, so
// the text must be well-formed JSON.
Result<Repair> read_repair(std::string_view text, const Context& context = Context::stored()) {
  return example::repair_union().read(parse(text).value(), context);
}

// A successful read becomes "accepted", so a case that should have failed shows up as a plain text
// mismatch and error() is not touched on a result that has none.
std::string error_of(std::string_view text, const Context& context = Context::stored()) {
  auto read = read_repair(text, context);
  return read ? "accepted" : read.error().message;
}

TEST(TaggedUnion, TakesTheTagFromAnywhereInTheObject) {
  // The one value all five texts must give: a teacherId that is absent, null or left off the end
  // of the array reads as nullopt.
  const Repair expected = UnblockTeacher{"T1", 7, std::nullopt};
  // In the third text `note` appears twice and `extra`, a number in raiseCap, holds a string.
  // Neither matters, because members that are not fields of the tagged kind are skipped without a
  // type or duplicate check.
  for (
      const std::string_view text : {
          R"({"kind":"unblockTeacher","teacher":"T1","day":7})",
          R"({"teacher":"T1","kind":"unblockTeacher","day":7,"teacherId":null})",
          R"({"teacher":"T1","day":7,"note":1,"note":[],"extra":"other kind's","kind":"unblockTeacher"})",
          R"(["unblockTeacher","T1",7])",
          R"(["unblockTeacher","T1",7,null])",
      }) {
    auto read = read_repair(text);
    ASSERT_TRUE(read) << text << ": " << read.error().message;
    EXPECT_EQ(*read, expected) << text;
  }
  EXPECT_EQ(read_repair(R"(["raiseCap","T1",2])").value(), Repair(RaiseCap{"T1", 2}));
}

TEST(TaggedUnion, ReportsFaultsWithTheExactTexts) {
  struct Case {
    std::string text;
    std::string message;
  };
  // A bad tag is reported ahead of a bad field: `{"kind":1,"day":"x"}` complains about the 1, not
  // about the day. Array lengths leave out the tag, so `["raiseCap","T"]` has length 1 and
  // `["unblockTeacher","T",1,null,5]` has length 4. When several fields are missing, the first one
  // is named: `teacher` before `extra`.
  const Case cases[] = {
      {R"({})", "missing field `kind`"},
      {R"([])", "missing field `kind`"},
      {R"({"Kind":"spread"})", "missing field `kind`"},
      {R"({"kind":"spread","kind":"spread"})", "duplicate field `kind`"},
      {R"({"kind":1,"day":"x"})", "invalid type: integer `1`, expected variant identifier"},
      {R"({"kind":null})", "invalid type: null, expected variant identifier"},
      {R"([{"kind":"spread"}])", "invalid type: map, expected variant identifier"},
      {R"({"day":"x","kind":"Spread"})",
       "unknown variant `Spread`, expected one of `unblockTeacher`, `raiseCap`, `spread`"},
      {R"("spread")", "invalid type: string \"spread\", expected internally tagged enum Repair"},
      {R"(null)", "invalid type: null, expected internally tagged enum Repair"},
      {R"({"kind":"raiseCap","teacher":"T"})", "missing field `extra`"},
      {R"({"kind":"raiseCap"})", "missing field `teacher`"},
      {R"({"kind":"raiseCap","extra":1,"extra":1,"teacher":"T"})", "duplicate field `extra`"},
      {R"({"kind":"raiseCap","teacher":"T","extra":4294967296})",
       "invalid value: integer `4294967296`, expected u32"},
      {R"({"kind":"unblockTeacher","teacher":"T","day":"Monday"})",
       "invalid type: string \"Monday\", expected u8"},
      {R"({"kind":"unblockTeacher","teacher":"T","day":256})",
       "invalid value: integer `256`, expected u8"},
      {R"({"kind":"unblockTeacher","teacher":null,"day":1})",
       "invalid type: null, expected a string"},
      {R"(["raiseCap","T"])",
       "invalid length 1, expected struct variant Repair::RaiseCap with 2 elements"},
      {R"(["unblockTeacher","T",1,null,5])", "invalid length 4, expected 3 elements in sequence"},
      {R"(["spread",[]])", "invalid length 1, expected 0 elements in sequence"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.text), c.message) << c.text;
  // The body of a union is buffered content even inside an IPC argument.
  EXPECT_EQ(error_of(R"(["unblockTeacher","T",1,null,5])", Context::ipc()),
            "invalid length 4, expected 3 elements in sequence");
}

// The object form of a kind without fields tolerates extra members, whereas the array form
// `["spread",[]]` in the table above is refused for its length.
TEST(TaggedUnion, UnitKindsIgnoreOtherMembers) {
  EXPECT_EQ(read_repair(R"({"kind":"spread","blocks":[2,2]})").value(), Repair(example::Spread{}));
  EXPECT_EQ(read_repair(R"(["spread"])").value(), Repair(example::Spread{}));
}

// Indexes count from 0 in the order the error text lists the kinds, so 1 is raiseCap and 3 is just
// past the end. A negative number is refused as the wrong type, not as an index out of range.
TEST(TaggedUnion, TakesIndexTagsOnlyOnTheEventRoad) {
  const std::string text = R"({"kind":1,"teacher":"T","extra":3})";
  EXPECT_EQ(read_repair(text, Context::event()).value(), Repair(RaiseCap{"T", 3}));
  EXPECT_EQ(error_of(text), "invalid type: integer `1`, expected variant identifier");
  EXPECT_EQ(error_of(R"({"kind":3})", Context::event()),
            "invalid value: integer `3`, expected variant index 0 <= i < 3");
  EXPECT_EQ(error_of(R"({"kind":-1})", Context::event()),
            "invalid type: integer `-1`, expected variant identifier");
}

TEST(TaggedUnion, AscendingOrderReadsTheTagAmongSortedKeys) {
  // The tag is resolved before any field is read, whatever the order; the fields are then
  // read in the context's order ("day" sorts before "teacher").
  EXPECT_EQ(error_of(R"({"teacher":5,"kind":"nope"})", Context::ipc()),
            "unknown variant `nope`, expected one of `unblockTeacher`, `raiseCap`, `spread`");
  // The same text carries two faults, so the one reported shows which field was read first:
  // `teacher` with its 5 in the stored context, `day` with its "x" in the IPC one.
  EXPECT_EQ(error_of(R"({"teacher":5,"day":"x","kind":"unblockTeacher"})", Context::stored()),
            "invalid type: integer `5`, expected a string");
  EXPECT_EQ(error_of(R"({"teacher":5,"day":"x","kind":"unblockTeacher"})", Context::ipc()),
            "invalid type: string \"x\", expected u8");
}

// split only resolves the tag and takes it out; the other members stay in their order. Neither
// `day` nor `x` is a field of raiseCap, yet both come through, because no field is checked at this
// stage.
TEST(TaggedUnion, SplitsBeforeReadingTheKind) {
  const Value value = parse(R"({"day":1,"kind":"raiseCap","x":2})").value();
  auto split = example::repair_union().split(value, Context::stored());
  ASSERT_TRUE(split);
  EXPECT_EQ(split->kind, 1u);
  // Must stop the test on a wrong count, since the next lines index the vector.
  ASSERT_EQ(split->rest.members.size(), 2u);
  EXPECT_EQ(split->rest.members[0]->key, "day");
  EXPECT_EQ(split->rest.members[1]->key, "x");
}

TEST(TaggedUnion, WritesTheTagFirst) {
  Writer w;
  // Day 0 is written like any other number, and the quote inside the teacher's name must come out
  // escaped.
  example::repair_union().write(w, UnblockTeacher{"T\"1", 0, "id"});
  EXPECT_EQ(std::move(w).finish().value(),
            R"({"kind":"unblockTeacher","teacher":"T\"1","day":0,"teacherId":"id"})");
}

}  // namespace
}  // namespace tessaryn::json
