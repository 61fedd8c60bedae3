/*
 * Feeds JSON texts to four record tables and compares each outcome with an expected text: the
 * record written back in full, or the message after "error: ". Between them the cases cover
 * objects with keys in any order, arrays that give the fields by position, omitted fields, wrong
 * types and repeated keys. Because accepted input is compared in its written form, the tests also
 * pin the order of the keys and the defaults that fill omitted fields.
 */
#include <gtest/gtest.h>

#include "persistence/src/records/school_record_tables.hpp"
#include "persistence/tests/support/record_cases.hpp"

namespace tessaryn::persistence {
namespace {

using testing::expect_outcomes;
using testing::ReadCase;

// Only the first two fields are required. An omitted blockPattern becomes spread and omitted
// teachers become null, yet an explicit null for blockPattern is refused: absent and null are not
// the same there.
TEST(WeeklyRequirementRecord, AcceptsAndRejects) {
  // Both the reordered object and the array `["@1",3]` must be written back as this text, which
  // spells out the three defaults.
  constexpr std::string_view kBare =
      R"({"subjectId":"@1","weeklySlotsRequired":3,"blockPattern":{"kind":"spread"},)"
      R"("teacherId":null,"coTeacherId":null})";
  const ReadCase cases[] = {
      {R"({"weeklySlotsRequired":3,"subjectId":"@1"})", kBare},
      {R"(["@1",3])", kBare},
      {R"(["@1",3,["fixedBlocks",[2,1]],"@2","@3"])",
       R"({"subjectId":"@1","weeklySlotsRequired":3,)"
       R"("blockPattern":{"kind":"fixedBlocks","blocks":[2,1],"gaps":[]},)"
       R"("teacherId":"@2","coTeacherId":"@3"})"},
      {R"({"subjectId":"@1"})", "error: missing field `weeklySlotsRequired`"},
      {R"({"subjectId":"@1","weeklySlotsRequired":3,"blockPattern":null})",
       "error: invalid type: null, expected internally tagged enum BlockPattern"},
      {R"({"subjectId":"@1","weeklySlotsRequired":3,"blockPattern":{"kind":"Spread"}})",
       "error: unknown variant `Spread`, expected `spread` or `fixedBlocks`"},
      {R"({"subjectId":"@1","weeklySlotsRequired":3,"teacherId":null,"teacherId":null})",
       "error: duplicate field `teacherId`"},
      {R"(["@1"])",
       "error: invalid length 1, expected struct WeeklySubjectRequirementMemento with 5 elements"},
  };
  expect_outcomes(weekly_requirement_record(), cases);
}

// numberOfStudents has the signed 32-bit range: 2147483647 passes and 2147483648, one more, is
// refused. The -1 case shows that the table itself does not reject a negative count.
TEST(ClassGroupRecord, AcceptsAndRejects) {
  // An array may stop after the required leading fields: three elements pass, two are too few, and
  // six exceed the five fields. Nested requirements may be arrays as well, so `["@3",2]` gets the
  // defaults it would get on its own.
  const ReadCase cases[] = {
      {R"({"numberOfStudents":-1,"name":"1A","id":"@1"})",
       R"({"id":"@1","name":"1A","numberOfStudents":-1,"preferredRoomId":null,)"
       R"("weeklySubjectRequirements":[]})"},
      {R"(["@1","1A",2147483647])",
       R"({"id":"@1","name":"1A","numberOfStudents":2147483647,"preferredRoomId":null,)"
       R"("weeklySubjectRequirements":[]})"},
      {R"(["@1","1A",25,"@2",[["@3",2],["@4",1]]])",
       R"({"id":"@1","name":"1A","numberOfStudents":25,"preferredRoomId":"@2",)"
       R"("weeklySubjectRequirements":[)"
       R"({"subjectId":"@3","weeklySlotsRequired":2,"blockPattern":{"kind":"spread"},)"
       R"("teacherId":null,"coTeacherId":null},)"
       R"({"subjectId":"@4","weeklySlotsRequired":1,"blockPattern":{"kind":"spread"},)"
       R"("teacherId":null,"coTeacherId":null}]})"},
      {R"({"id":"@1","name":"1A"})", "error: missing field `numberOfStudents`"},
      {R"({"id":"@1","name":"1A","numberOfStudents":2147483648})",
       "error: invalid value: integer `2147483648`, expected i32"},
      {R"({"id":"@1","name":"1A","numberOfStudents":30,"weeklySubjectRequirements":null})",
       "error: invalid type: null, expected a sequence"},
      {R"({"id":"@1","name":"1A","name":"1A","numberOfStudents":30})",
       "error: duplicate field `name`"},
      {R"(["@1","1A"])",
       "error: invalid length 2, expected struct ClassGroupMemento with 5 elements"},
      {R"(["@1","1A",1,null,[],null])", "error: invalid length 6, expected 5 elements in sequence"},
  };
  expect_outcomes(class_group_record(), cases);
}

// Only subjectIds may be left out, which gives an empty list; null in its place is an error.
// Capacity 0 is accepted, while 30.5 is refused instead of being rounded.
TEST(RoomRecord, AcceptsAndRejects) {
  const ReadCase cases[] = {
      {R"({"id":"@1","name":"Lab","capacity":0})",
       R"({"id":"@1","name":"Lab","capacity":0,"subjectIds":[]})"},
      {R"(["@1","Lab",30])", R"({"id":"@1","name":"Lab","capacity":30,"subjectIds":[]})"},
      // The record keeps the list as read; the room built from it holds a set.
      {R"({"subjectIds":["@3","@2","@3"],"capacity":30,"name":"Lab","id":"@1","x":{}})",
       R"({"id":"@1","name":"Lab","capacity":30,"subjectIds":["@3","@2","@3"]})"},
      {R"({"id":"@1","name":"Lab"})", "error: missing field `capacity`"},
      {R"({"id":"@1","name":"Lab","capacity":30,"subjectIds":null})",
       "error: invalid type: null, expected a sequence"},
      {R"({"id":"@1","name":"Lab","capacity":30.5})",
       "error: invalid type: floating point `30.5`, expected i32"},
      {R"(["@1","Lab"])", "error: invalid length 2, expected struct RoomMemento with 4 elements"},
  };
  expect_outcomes(room_record(), cases);
}

// Neither field has a default, so an object lacking either key fails, and so does an array of one
// element.
TEST(ClassGroupSlotBlockRecord, NeedsBothIds) {
  const ReadCase cases[] = {
      {R"({"timeSlotId":"@2","classGroupId":"@1"})", R"({"classGroupId":"@1","timeSlotId":"@2"})"},
      {R"(["@1","@2"])", R"({"classGroupId":"@1","timeSlotId":"@2"})"},
      {R"({"classGroupId":"@1"})", "error: missing field `timeSlotId`"},
      {R"({"timeSlotId":"@2"})", "error: missing field `classGroupId`"},
      {R"({"classGroupId":"@1","timeSlotId":"@2","timeSlotId":"@2"})",
       "error: duplicate field `timeSlotId`"},
      {R"(["@1"])",
       "error: invalid length 1, expected struct ClassGroupSlotBlockMemento with 2 elements"},
  };
  expect_outcomes(class_group_slot_block_record(), cases);
}

}  // namespace
}  // namespace tessaryn::persistence
