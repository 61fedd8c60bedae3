/*
 * Pins the JSON forms of time slots, bell schedules, elective blocks and groups of lessons: which
 * inputs are accepted, what they are written back as and the exact text of the errors. The cases
 * pass through expect_outcomes with the record's table, and the input may be an object by key or
 * an array by position while the output is an object with its keys in a fixed order. Reading
 * checks shape and type but leaves odd values such as negative counts alone. Where the event
 * context reads more than the default one, the same text is tried with both.
 */
#include <gtest/gtest.h>

#include "persistence/src/records/school_record_tables.hpp"
#include "persistence/tests/support/record_cases.hpp"

namespace tessaryn::persistence {
namespace {

using testing::expect_outcomes;
using testing::read_outcome;
using testing::ReadCase;

// Several shorter inputs below must be written back as this text, so its last three values are
// also the defaults: 0, Class and null.
constexpr std::string_view kSlot =
    R"({"id":"@1","dayOfWeek":"Friday","startTime":"08:05","endTime":"23:59",)"
    R"("onCallTeachersRequired":0,"kind":"Class","turnId":null})";

TEST(TimeSlotRecord, AcceptsAndRejects) {
  // The first four members are required, so an array of four passes and one of three fails,
  // although the message names all 7. turnId may be null, but kind may not: its default applies
  // when it is absent. Times need two digits on both sides, so 8:05 has the wrong form, while
  // 24:00 has the right form and is out of range. A second turnId is refused even though the first
  // was null.
  const ReadCase cases[] = {
      {R"({"endTime":"23:59","startTime":"08:05","dayOfWeek":{"Friday":null},"id":"@1"})", kSlot},
      {R"(["@1","Friday","08:05","23:59"])", kSlot},
      {R"({"id":"@1","dayOfWeek":"Friday","startTime":"08:05","endTime":"23:59","turnId":null})",
       kSlot},
      // An end before the start is the domain model's business.
      {R"(["@1","Monday","10:00","09:00",-1,"Break","@2"])",
       R"({"id":"@1","dayOfWeek":"Monday","startTime":"10:00","endTime":"09:00",)"
       R"("onCallTeachersRequired":-1,"kind":"Break","turnId":"@2"})"},
      {R"(["@1","Friday","08:05"])",
       "error: invalid length 3, expected struct TimeSlotMemento with 7 elements"},
      {R"(["@1","Friday","08:05","09:00",0,"Class",null,null])",
       "error: invalid length 8, expected 7 elements in sequence"},
      {R"({"id":"@1","startTime":"08:05","endTime":"09:00"})", "error: missing field `dayOfWeek`"},
      {R"({"id":"@1","dayOfWeek":"FRIDAY","startTime":"08:05","endTime":"09:00"})",
       "error: unknown variant `FRIDAY`, expected one of `Monday`, `Tuesday`, `Wednesday`, "
       "`Thursday`, `Friday`, `Saturday`, `Sunday`"},
      {R"(["@1","Friday","8:05","09:00"])", "error: invalid time of day `8:05`, expected HH:MM"},
      {R"(["@1","Friday","08:05:00","09:00"])",
       "error: invalid time of day `08:05:00`, expected HH:MM"},
      {R"(["@1","Friday","08:00","24:00"])", "error: time of day `24:00` is out of range"},
      {R"(["@1","Friday","08:00","09:00",1.5])",
       "error: invalid type: floating point `1.5`, expected i32"},
      {R"(["@1","Friday","08:00","09:00",0,null])",
       "error: invalid type: null, expected string or map"},
      {R"(["@1","Friday","08:00","09:00",0,"break"])",
       "error: unknown variant `break`, expected `Class` or `Break`"},
      {R"({"id":"@1","dayOfWeek":"Friday","startTime":"08:00","endTime":"09:00","turnId":null,"turnId":"@2"})",
       "error: duplicate field `turnId`"},
  };
  expect_outcomes(time_slot_record(), cases);
}

TEST(BellScheduleRecord, AcceptsAndRejects) {
  // Characters 7 and 8 of kSlot are the @1 after {"id":", and replacing them gives the second slot
  // its own id. The offset has to follow any change to the start of kSlot.
  const std::string two_slots = std::string(R"({"timeSlots":[)") + std::string(kSlot) + "," +
                                std::string(kSlot).replace(7, 2, "@2") + "]}";
  // [] leaves out the slot list and [[]] gives an empty one, with the same result. [[],[]] has two
  // elements for a record with one member. Null is refused both for the list and for a slot in it.
  const ReadCase cases[] = {
      {"{}", R"({"timeSlots":[]})"},
      {"[]", R"({"timeSlots":[]})"},
      {"[[]]", R"({"timeSlots":[]})"},
      {two_slots, two_slots},
      {R"({"timeSlots":null})", "error: invalid type: null, expected a sequence"},
      {R"({"timeSlots":[null]})", "error: invalid type: null, expected struct TimeSlotMemento"},
      {"[[],[]]", "error: invalid length 2, expected 1 element in sequence"},
  };
  expect_outcomes(bell_schedule_record(), cases);
}

TEST(TimeSlotRecord, TakesAnEmptyObjectForANameOnlyOnTheEventRoad) {
  constexpr std::string_view text =
      R"({"id":"@1","dayOfWeek":{"Friday":{}},"startTime":"08:05","endTime":"23:59"})";
  // The result is compared directly here, so the expected text goes through with_ids first.
  EXPECT_EQ(read_outcome(time_slot_record(), text, json::Context::event()),
            testing::with_ids(kSlot));
  EXPECT_EQ(read_outcome(time_slot_record(), text), "error: invalid type: map, expected unit");
}

TEST(ElectiveBlockRecords, AcceptAndReject) {
  // The shortest inputs below must produce this: both lists default to empty and the pattern to
  // spread, while id, name and weeklySlotsRequired have to be given.
  constexpr std::string_view kBare =
      R"({"id":"@1","name":"Arts","subjectAssignments":[],"participatingClassGroupIds":[],)"
      R"("weeklySlotsRequired":2,"blockPattern":{"kind":"spread"}})";
  // By position weeklySlotsRequired comes fifth, after the two lists, so an array has to spell out
  // both to reach it and four elements are too few. The third case mixes the array and object
  // forms within one list, and keeps the repeated @5 and the -3 as they are. Its fixedBlocks
  // pattern gains an empty gaps list. Absent lists and patterns get defaults, but null ones are
  // errors.
  const ReadCase blocks[] = {
      {R"({"weeklySlotsRequired":2,"name":"Arts","id":"@1"})", kBare},
      {R"(["@1","Arts",[],[],2])", kBare},
      {R"(["@1","Arts",[["@2"],{"subjectId":"@3","teacherId":"@4"}],["@5","@5"],-3,)"
       R"({"kind":"fixedBlocks","blocks":[1]}])",
       R"({"id":"@1","name":"Arts","subjectAssignments":[)"
       R"({"subjectId":"@2","teacherId":null,"coTeacherId":null},)"
       R"({"subjectId":"@3","teacherId":"@4","coTeacherId":null}],)"
       R"("participatingClassGroupIds":["@5","@5"],"weeklySlotsRequired":-3,)"
       R"("blockPattern":{"kind":"fixedBlocks","blocks":[1],"gaps":[]}})"},
      {R"(["@1","Arts",[],[]])",
       "error: invalid length 4, expected struct ElectiveBlockMemento with 6 elements"},
      {R"({"id":"@1","name":"Arts"})", "error: missing field `weeklySlotsRequired`"},
      {R"({"id":"@1","weeklySlotsRequired":1})", "error: missing field `name`"},
      {R"({"id":"@1","name":"A","weeklySlotsRequired":1,"blockPattern":null})",
       "error: invalid type: null, expected internally tagged enum BlockPattern"},
      {R"({"id":"@1","name":"A","weeklySlotsRequired":2147483648})",
       "error: invalid value: integer `2147483648`, expected i32"},
      {R"({"id":"@1","name":"A","weeklySlotsRequired":1,"subjectAssignments":null})",
       "error: invalid type: null, expected a sequence"},
      {R"({"id":"@1","name":"A","weeklySlotsRequired":1,"subjectAssignments":[{"teacherId":"@2"}]})",
       "error: missing field `subjectId`"},
      {R"(["@1","A",[],[],1,["spread"],0])",
       "error: invalid length 7, expected 6 elements in sequence"},
  };
  expect_outcomes(elective_block_record(), blocks);

  // Just subjectId is required. To give a coTeacherId by position, null has to hold the place of
  // the teacher before it.
  const ReadCase assignments[] = {
      {R"({"subjectId":"@1"})", R"({"subjectId":"@1","teacherId":null,"coTeacherId":null})"},
      {R"(["@1",null,"@3"])", R"({"subjectId":"@1","teacherId":null,"coTeacherId":"@3"})"},
      {R"(["@1"])", R"({"subjectId":"@1","teacherId":null,"coTeacherId":null})"},
      {R"([])",
       "error: invalid length 0, expected struct ElectiveSubjectAssignmentMemento with 3 elements"},
  };
  expect_outcomes(elective_assignment_record(), assignments);
}

TEST(GroupRecords, AcceptAndReject) {
  // A member's kind decides which fields follow. As an array the kind comes first: electiveBlock
  // takes a blockId, requirement a classGroupId and then a subjectId. As an object the kind may
  // stand anywhere, here between the two ids, and is written first.
  const ReadCase simultaneous[] = {
      {R"({"id":"@1","name":"Langs"})", R"({"id":"@1","name":"Langs","members":[]})"},
      {R"(["@1","Langs"])", R"({"id":"@1","name":"Langs","members":[]})"},
      {R"({"members":[["electiveBlock","@2"],{"subjectId":"@4","kind":"requirement","classGroupId":"@3"}],)"
       R"("name":"Langs","id":"@1"})",
       R"({"id":"@1","name":"Langs","members":[{"kind":"electiveBlock","blockId":"@2"},)"
       R"({"kind":"requirement","classGroupId":"@3","subjectId":"@4"}]})"},
      {R"({"id":"@1","name":"Langs","members":null})",
       "error: invalid type: null, expected a sequence"},
      {R"(["@1"])",
       "error: invalid length 1, expected struct SimultaneousGroupMemento with 3 elements"},
      {R"(["@1","L",[],[]])", "error: invalid length 4, expected 3 elements in sequence"},
  };
  expect_outcomes(simultaneous_group_record(), simultaneous);

  // Written with before ahead of after and with allowBreak false, whatever the order of the input
  // and whether or not allowBreak was given.
  constexpr std::string_view kFollows =
      R"({"id":"@1","name":"Lab after theory","before":{"kind":"requirement","classGroupId":"@2",)"
      R"("subjectId":"@3"},"after":{"kind":"electiveBlock","blockId":"@4"},"allowBreak":false})";
  // The first case lists after ahead of before, so the two must be matched by key and not by
  // order. Neither side has a default. allowBreak may be left out, which makes four elements
  // enough, but null and 0 do not count as false.
  const ReadCase follows[] = {
      {R"({"after":["electiveBlock","@4"],"before":["requirement","@2","@3"],)"
       R"("name":"Lab after theory","id":"@1"})",
       kFollows},
      {R"(["@1","Lab after theory",["requirement","@2","@3"],["electiveBlock","@4"]])", kFollows},
      {R"({"id":"@1","name":"F","before":["electiveBlock","@4"]})", "error: missing field `after`"},
      {R"({"id":"@1","name":"F","after":["electiveBlock","@4"]})", "error: missing field `before`"},
      {R"(["@1","F",["electiveBlock","@4"],["electiveBlock","@4"],null])",
       "error: invalid type: null, expected a boolean"},
      {R"(["@1","F",["electiveBlock","@4"],["electiveBlock","@4"],0])",
       "error: invalid type: integer `0`, expected a boolean"},
      {R"(["@1","F",["electiveBlock","@4"]])",
       "error: invalid length 3, expected struct FollowsGroupMemento with 5 elements"},
      {R"({"id":"@1","name":"F","before":null,"after":["electiveBlock","@4"]})",
       "error: invalid type: null, expected internally tagged enum FollowsMemberMemento"},
  };
  expect_outcomes(follows_group_record(), follows);

  // The kind is given as a number here: 1 selects electiveBlock, counting from 0 with requirement
  // before it.
  constexpr std::string_view kIndexed =
      R"({"id":"@1","name":"F","before":{"kind":1,"blockId":"@4"},"after":["electiveBlock","@4"]})";
  // The default context wants the kind by name and refuses the number.
  EXPECT_EQ(read_outcome(follows_group_record(), kIndexed),
            "error: invalid type: integer `1`, expected variant identifier");
  // The event context accepts the number, and the outcome carries the name in its place. after
  // uses the array form, so both notations are read in one record.
  EXPECT_EQ(
      read_outcome(follows_group_record(), kIndexed, json::Context::event()),
      testing::with_ids(R"({"id":"@1","name":"F","before":{"kind":"electiveBlock","blockId":"@4"},)"
                        R"("after":{"kind":"electiveBlock","blockId":"@4"},"allowBreak":false})"));
}

}  // namespace
}  // namespace tessaryn::persistence
