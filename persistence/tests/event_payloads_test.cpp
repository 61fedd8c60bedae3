/*
 * Checks the JSON form of the school's changes, first kind by kind and then as a log. The table
 * kKindLines is the reference: a line must be read, written back byte for byte and mean the same
 * as an array whose first value is the type. Further tables pair texts that the writer does not
 * produce with the line they become or the error they end in. The last test applies a history to a
 * school, stores it as envelope lines and replays them on a second school, which must equal the
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "domain/src/school/school.hpp"
#include "json/src/parser.hpp"
#include "persistence/src/events/event_envelope.hpp"
#include "persistence/src/events/school_event_format.hpp"
#include "persistence/tests/support/record_cases.hpp"
#include "persistence/tests/support/stored_event_readers.hpp"

namespace tessaryn::persistence {
namespace {

using domain::EntityId;
using testing::read_event_envelope;
using testing::with_ids;

// One stored line per kind, in kind order, as the writer writes it.
constexpr std::string_view
    kKindLines
        [] = {R"({"type":"schoolRenamed","to":"IES Norte"})",
              R"({"type":"rosteringObjectivesSet","objectives":{"compactTeacherDays":{"enabled":false},"compactGroupDays":{"enabled":true},"balanceTeacherLoad":{"enabled":false},"minDailyTeachingSlots":{"enabled":true,"minimum":3},"maxWeeklyInSchoolSlots":{"enabled":true,"maximum":20,"ignoreBreakGaps":true},"solverBalance":{"curriculum":1,"availabilityBlocks":2,"capsAndMinimums":3,"duties":4,"preferences":255}}})",
              R"({"type":"stateRestored","to_version":18446744073709551615,"memento":{"id":"@9","name":"S","subjects":[{"id":"@1","name":"Maths","color":"red","code":null,"departmentId":"@8"}],"teachers":[],"classGroups":[],"schedule":{"timeSlots":[{"id":"@6","dayOfWeek":"Friday","startTime":"08:00","endTime":"08:55","onCallTeachersRequired":1,"kind":"Break","turnId":null}]},"rooms":[],"electives":[],"simultaneousGroups":[],"followsGroups":[],"teacherSlotAvoidances":[],"departments":[{"id":"@8","name":"Sciences"}],"classGroupSlotBlocks":[],"rosterPins":[],"rosteringObjectives":{"compactTeacherDays":{"enabled":true},"compactGroupDays":{"enabled":true},"balanceTeacherLoad":{"enabled":true},"minDailyTeachingSlots":{"enabled":false,"minimum":2},"maxWeeklyInSchoolSlots":{"enabled":false,"maximum":25,"ignoreBreakGaps":false},"solverBalance":{"curriculum":2,"availabilityBlocks":2,"capsAndMinimums":2,"duties":2,"preferences":2}},"complementaryActivities":[],"turns":[]}})",
              R"({"type":"subjectAdded","subject_id":"@1","name":"Maths"})",
              R"({"type":"subjectCreated","subject_id":"@1","name":"Art","code":"ART","color":"#2f4ea8","department_id":"@8"})",
              R"({"type":"subjectRenamed","subject_id":"@1","to":"Mathematics"})",
              R"({"type":"subjectCodeChanged","subject_id":"@1","code":"mat"})",
              R"({"type":"subjectColorChanged","subject_id":"@1","color":"#ff0800"})",
              R"({"type":"subjectDepartmentSet","subject_id":"@1","department_id":"@8"})",
              R"({"type":"subjectRemoved","subject_id":"@1"})",
              R"({"type":"complementaryActivityAdded","activity_id":"@5","name":"Tutoring"})",
              R"({"type":"complementaryActivityCreated","activity_id":"@5","name":"Library","code":null,"color":"#00ff00","weekly_hours":2,"all_teachers":false,"teacher_ids":["@3","@3"],"together":true,"counts_as_teaching_load":true})",
              R"({"type":"complementaryActivityRenamed","activity_id":"@5","name":"Guard"})",
              R"({"type":"complementaryActivityCodeChanged","activity_id":"@5","code":"GRD"})",
              R"({"type":"complementaryActivityColorChanged","activity_id":"@5","color":"#abcdef"})",
              R"({"type":"complementaryActivityWeeklyHoursSet","activity_id":"@5","weekly_hours":-3})",
              R"({"type":"complementaryActivityParticipantsSet","activity_id":"@5","all_teachers":true,"teacher_ids":[]})",
              R"({"type":"complementaryActivitySchedulingSet","activity_id":"@5","scheduling":"together"})",
              R"({"type":"complementaryActivityCountsAsTeachingLoadSet","activity_id":"@5","counts_as_teaching_load":false})",
              R"({"type":"complementaryActivityRemoved","activity_id":"@5"})",
              R"({"type":"teacherAdded","teacher_id":"@3","id_card":"X-1","full_name":"Ana Pérez"})",
              R"({"type":"teacherRenamed","teacher_id":"@3","to":"Ana"})",
              R"({"type":"teacherIdCardSet","teacher_id":"@3","id_card":""})",
              R"({"type":"teacherTurnOnCallSet","teacher_id":"@3","turn_id":"@7","count":2})",
              R"({"type":"teacherWeeklyOnCallSet","teacher_id":"@3","weekly_on_call":-2147483648})",
              R"({"type":"teacherDepartmentSet","teacher_id":"@3","department_id":null})",
              R"({"type":"teacherRemoved","teacher_id":"@3"})",
              R"({"type":"departmentAdded","department_id":"@8","name":"Sciences"})",
              R"({"type":"departmentRenamed","department_id":"@8","to":"Science"})",
              R"({"type":"departmentRemoved","department_id":"@8"})",
              R"({"type":"turnAdded","turn_id":"@7","name":"Morning"})",
              R"({"type":"turnRenamed","turn_id":"@7","to":"Early"})",
              R"({"type":"turnRemoved","turn_id":"@7"})",
              R"({"type":"turnsReordered","ordered_ids":["@7","@6"]})",
              R"({"type":"classGroupAdded","class_group_id":"@4","name":"1A","number_of_students":25})",
              R"({"type":"classGroupRenamed","class_group_id":"@4","to":"1B"})",
              R"({"type":"classGroupSizeSet","class_group_id":"@4","number_of_students":-1})",
              R"({"type":"classGroupPreferredRoomSet","class_group_id":"@4","room_id":"@2"})",
              R"({"type":"classGroupRemoved","class_group_id":"@4"})",
              R"({"type":"weeklySubjectRequirementAssigned","class_group_id":"@4","subject_id":"@1","weekly_slots":4})",
              R"({"type":"weeklySubjectRequirementRemoved","class_group_id":"@4","subject_id":"@1"})",
              R"({"type":"subjectRequirementBlockPatternSet","class_group_id":"@4","subject_id":"@1","block_pattern":{"kind":"fixedBlocks","blocks":[2,2],"gaps":[]}})",
              R"({"type":"classAssignmentsCleared"})",
              R"({"type":"classGroupAssignmentsCopied","from_class_group_id":"@4","to_class_group_ids":["@5","@6"]})",
              R"({"type":"teacherAssignedToClassGroup","class_group_id":"@4","subject_id":"@1","teacher_id":"@3"})",
              R"({"type":"teacherRemovedFromClassGroup","class_group_id":"@4","teacher_id":"@3"})",
              R"({"type":"teacherRemovedFromClassGroupSubject","class_group_id":"@4","subject_id":"@1"})",
              R"({"type":"coTeacherAssignedToClassGroup","class_group_id":"@4","subject_id":"@1","co_teacher_id":"@2"})",
              R"({"type":"coTeacherRemovedFromClassGroup","class_group_id":"@4","subject_id":"@1"})",
              R"({"type":"roomAdded","room_id":"@2","name":"Lab","capacity":30,"subject_ids":["@1"]})",
              R"({"type":"roomRenamed","room_id":"@2","to":"Lab 2"})",
              R"({"type":"roomCapacitySet","room_id":"@2","capacity":0})",
              R"({"type":"roomSubjectsSet","room_id":"@2","subject_ids":[]})",
              R"({"type":"roomRemoved","room_id":"@2"})",
              R"({"type":"timeSlotAdded","time_slot_id":"@6","day_of_week":"Monday","start_time":"08:30:00.0","end_time":"09:25:00.5","on_call_teachers_required":1,"kind":"Class"})",
              R"({"type":"timeSlotsAddedToDays","days":["Tuesday","Tuesday"],"start_time":"10:00:00.25","end_time":"10:30:00.0","on_call_teachers_required":0,"kind":"Break","generated_ids":["@6","@7"]})",
              R"({"type":"dayTimeSlotsCopied","from_day":"Wednesday","to_days":["Thursday","Saturday","Sunday"],"generated_ids":[]})",
              R"({"type":"timeSlotOnCallTeachersRequiredSet","time_slot_id":"@6","on_call_teachers_required":2})",
              R"({"type":"timeSlotTurnSet","time_slot_id":"@6","turn_id":null})",
              R"({"type":"timeSlotsTurnSet","time_slot_ids":["@6"],"turn_id":"@7"})",
              R"({"type":"timeSlotRemoved","time_slot_id":"@6"})",
              R"({"type":"teacherSlotAvoidanceSet","teacher_id":"@3","time_slot_id":"@6","level":"Blocked"})",
              R"({"type":"teacherSlotAvoidanceCleared","teacher_id":"@3","time_slot_id":"@6"})",
              R"({"type":"teacherSlotAvoidancesSet","teacher_id":"@3","time_slot_ids":["@6","@7"],"level":"Soft"})",
              R"({"type":"rosterSlotPinned","pin":{"kind":"session","classGroupId":"@4","subjectId":"@1","timeSlotId":"@6"}})",
              R"({"type":"rosterSlotUnpinned","pin":{"kind":"electiveBlockSlot","electiveBlockId":"@8","timeSlotId":"@6"}})",
              R"({"type":"rosterSlotsPinned","pins":[{"kind":"session","classGroupId":"@4","subjectId":"@1","timeSlotId":"@6"},{"kind":"electiveBlockSlot","electiveBlockId":"@8","timeSlotId":"@7"}]})",
              R"({"type":"rosterSlotsUnpinned","pins":[]})",
              R"({"type":"rosterPinsCleared"})",
              R"({"type":"classGroupSlotBlocked","class_group_id":"@4","time_slot_id":"@6"})",
              R"({"type":"classGroupSlotUnblocked","class_group_id":"@4","time_slot_id":"@6"})",
              R"({"type":"classGroupSlotBlocksSet","class_group_id":"@4","time_slot_ids":["@6"],"blocked":true})",
              R"({"type":"electiveBlockAdded","block_id":"@8","name":"Arts","subject_assignments":[{"subjectId":"@1","teacherId":"@3","coTeacherId":null},{"subjectId":"@2","teacherId":null,"coTeacherId":"@5"}],"participating_class_group_ids":["@4"],"weekly_slots_required":2})",
              R"({"type":"electiveBlockRenamed","block_id":"@8","to":"Music"})",
              R"({"type":"electiveBlockSubjectsSet","block_id":"@8","subject_assignments":[]})",
              R"({"type":"electiveBlockParticipantsSet","block_id":"@8","participating_class_group_ids":["@4","@5"]})",
              R"({"type":"electiveBlockWeeklySlotsSet","block_id":"@8","weekly_slots":3})",
              R"({"type":"electiveBlockBlockPatternSet","block_id":"@8","block_pattern":{"kind":"spread"}})",
              R"({"type":"electiveBlockSubjectTeacherSet","block_id":"@8","subject_id":"@1","teacher_id":null})",
              R"({"type":"electiveSubjectCoTeacherAssigned","block_id":"@8","subject_id":"@1","co_teacher_id":"@2"})",
              R"({"type":"electiveSubjectCoTeacherRemoved","block_id":"@8","subject_id":"@1"})",
              R"({"type":"electiveBlockRemoved","block_id":"@8"})",
              R"({"type":"simultaneousGroupAdded","group_id":"@1","name":"Together","members":[{"kind":"requirement","classGroupId":"@4","subjectId":"@1"},{"kind":"electiveBlock","blockId":"@8"}]})",
              R"({"type":"simultaneousGroupRenamed","group_id":"@1","to":"Joint"})",
              R"({"type":"simultaneousGroupMembersSet","group_id":"@1","members":[]})",
              R"({"type":"simultaneousGroupPatternSet","group_id":"@1","block_pattern":{"kind":"fixedBlocks","blocks":[1],"gaps":[0]}})",
              R"({"type":"simultaneousGroupRemoved","group_id":"@1"})",
              R"({"type":"followsGroupAdded","group_id":"@2","name":"After","before":{"kind":"requirement","classGroupId":"@4","subjectId":"@1"},"after":{"kind":"electiveBlock","blockId":"@8"},"allow_break":false})",
              R"({"type":"followsGroupRenamed","group_id":"@2","to":"Then"})",
              R"({"type":"followsGroupMembersSet","group_id":"@2","before":{"kind":"electiveBlock","blockId":"@8"},"after":{"kind":"requirement","classGroupId":"@5","subjectId":"@2"}})",
              R"({"type":"followsGroupAllowBreakSet","group_id":"@2","allow_break":true})",
              R"({"type":"followsGroupRemoved","group_id":"@2"})"};

// Reads the text as an event and gives the line the writer makes of it, or the message after
// "error: ". One string for both results lets a single comparison cover success and failure, and a
// case that fails for another reason than the expected one does not pass.
std::string outcome(std::string_view text) {
  return testing::read_outcome(school_event_kinds(), text, json::Context::event());
}

// The same event in the array form: the tag, then the payload values in key order.
std::string array_form(std::string_view line) {
  // Only the outer object is turned into an array; nested records keep their keys. The values lose
  // their names, so the line must have its type first and the payload in the order the reader
  // expects, as the lines of kKindLines have. For example
  // {"type":"roomRenamed","room_id":"@2","to":"Lab 2"} becomes ["roomRenamed","@2","Lab 2"].
  const json::Value object = json::parse(line).value();
  json::Value array = json::Value::array();
  for (const json::Member& member : object.members()) array.push(member.value);
  json::Writer writer = json::Writer::compact();
  writer.value(array);
  return std::move(writer).finish().value();
}

TEST(EventPayloads, EveryKindRoundTripsThroughItsStoredLine) {
  // The table must have as many lines as there are event kinds, so a new kind needs a line here
  // before the test passes. The check is fatal because the loop compares positions: with a line
  // missing in the middle, the later ones would be off by one.
  ASSERT_EQ(std::size(kKindLines), domain::kSchoolEventKindCount);
  for (std::size_t index = 0; index < std::size(kKindLines); ++index) {
    const std::string line = with_ids(kKindLines[index]);
    auto event = read_school_event(json::parse(line).value());
    ASSERT_TRUE(event.has_value()) << line << ": " << event.error().message;
    // The position in the table is the position of the kind in the event's variant: schoolRenamed
    // is 0, rosteringObjectivesSet 1, stateRestored 2. A kind put in the middle of the variant
    // needs its line at the same place in the table.
    EXPECT_EQ(event->value.index(), index) << line;
    const std::string written = school_event_json(*event).value();
    // The comparison is by bytes, so the order of keys, the nulls that are written out and the
    // form of the times are all part of what is fixed here. A bell-schedule event writes
    // 08:30:00.0, for instance, while a time slot inside the memento of stateRestored has 08:00. A
    // field added to a payload shows up as a difference.
    EXPECT_EQ(written, line);
    // Reads the written text rather than the table's line, so even when the bytes above differ the
    // test still tells whether the change itself survives writing.
    EXPECT_EQ(read_school_event(json::parse(written).value()).value(), *event) << line;

    // The array is made from the table's line and compared as an event, since the writer gives
    // only the object form. A payload whose keys are written in another order than they are read
    // by position is caught here.
    auto from_array = read_school_event(json::parse(array_form(line)).value());
    ASSERT_TRUE(from_array.has_value()) << array_form(line) << ": " << from_array.error().message;
    EXPECT_EQ(*from_array, *event) << array_form(line);
  }
}

// What is accepted here is wider than what is written, so reading a line and writing it again may
// change its text. The result is in the same form as the lines of kKindLines, nested records
// included: an elective assignment given as ["@1"] comes out with its three keys, two of them
// null.
TEST(EventPayloads, ReadWhatTheWriterNeverProduces) {
  // Optional values may be left out, at the end of an array too: ["timeSlotTurnSet","@6"] gets a
  // turn_id of null. Unknown keys are skipped even when repeated, like note, or when another kind
  // has them, like turn_id in timeSlotAdded. A plain variant may be a map with one key,
  // {"Friday":null}, and the kind of a record may be its index, so 1 gives electiveBlock. Missing
  // objectives take their defaults: with only duties given as 4, the other weights become 2.
  // Repeated ids in a list stay as they are.
  const testing::ReadCase cases[] = {
      {R"({"type":"timeSlotTurnSet","time_slot_id":"@6"})",
       R"({"type":"timeSlotTurnSet","time_slot_id":"@6","turn_id":null})"},
      {R"(["timeSlotTurnSet","@6"])",
       R"({"type":"timeSlotTurnSet","time_slot_id":"@6","turn_id":null})"},
      {R"(["classGroupPreferredRoomSet","@4"])",
       R"({"type":"classGroupPreferredRoomSet","class_group_id":"@4","room_id":null})"},
      {R"(["electiveBlockSubjectTeacherSet","@8","@1"])",
       R"({"type":"electiveBlockSubjectTeacherSet","block_id":"@8","subject_id":"@1",)"
       R"("teacher_id":null})"},
      {R"({"note":null,"time_slot_id":"@6","type":"timeSlotRemoved","extra":{"a":[1]},"note":2})",
       R"({"type":"timeSlotRemoved","time_slot_id":"@6"})"},
      {R"({"type":"timeSlotAdded","time_slot_id":"@6","day_of_week":{"Friday":null},)"
       R"("start_time":[8,30,0,0],"end_time":"09:00:00.123456789999","turn_id":"@7",)"
       R"("on_call_teachers_required":0,"kind":{"Break":{}}})",
       R"({"type":"timeSlotAdded","time_slot_id":"@6","day_of_week":"Friday",)"
       R"("start_time":"08:30:00.0","end_time":"09:00:00.123456789",)"
       R"("on_call_teachers_required":0,"kind":"Break"})"},
      {R"({"type":"simultaneousGroupMembersSet","group_id":"@1","members":[)"
       R"({"subjectId":"@1","kind":"requirement","classGroupId":"@4","note":1},)"
       R"({"kind":1,"blockId":"@8"},["requirement","@5","@2"]]})",
       R"({"type":"simultaneousGroupMembersSet","group_id":"@1","members":[)"
       R"({"kind":"requirement","classGroupId":"@4","subjectId":"@1"},)"
       R"({"kind":"electiveBlock","blockId":"@8"},)"
       R"({"kind":"requirement","classGroupId":"@5","subjectId":"@2"}]})"},
      {R"({"type":"electiveBlockSubjectsSet","block_id":"@8","subject_assignments":[["@1"],)"
       R"({"subjectId":"@2","teacherId":null}]})",
       R"({"type":"electiveBlockSubjectsSet","block_id":"@8","subject_assignments":[)"
       R"({"subjectId":"@1","teacherId":null,"coTeacherId":null},)"
       R"({"subjectId":"@2","teacherId":null,"coTeacherId":null}]})"},
      {R"({"type":"electiveBlockBlockPatternSet","block_id":"@8",)"
       R"("block_pattern":{"blocks":[3],"kind":"fixedBlocks"}})",
       R"({"type":"electiveBlockBlockPatternSet","block_id":"@8",)"
       R"("block_pattern":{"kind":"fixedBlocks","blocks":[3],"gaps":[]}})"},
      {R"({"type":"simultaneousGroupPatternSet","group_id":"@1",)"
       R"("block_pattern":{"kind":"spread","blocks":[1]}})",
       R"({"type":"simultaneousGroupPatternSet","group_id":"@1","block_pattern":{"kind":"spread"}})"},
      {R"(["rosterSlotPinned",["session","@4","@1","@6"]])",
       R"({"type":"rosterSlotPinned","pin":{"kind":"session","classGroupId":"@4",)"
       R"("subjectId":"@1","timeSlotId":"@6"}})"},
      {R"({"type":"complementaryActivitySchedulingSet","activity_id":"@5",)"
       R"("scheduling":{"independent":null}})",
       R"({"type":"complementaryActivitySchedulingSet","activity_id":"@5",)"
       R"("scheduling":"independent"})"},
      {R"({"type":"complementaryActivityCreated","activity_id":"@5","name":"L",)"
       R"("weekly_hours":1,"all_teachers":true,"teacher_ids":[],"together":false,)"
       R"("counts_as_teaching_load":false})",
       R"({"type":"complementaryActivityCreated","activity_id":"@5","name":"L","code":null,)"
       R"("color":null,"weekly_hours":1,"all_teachers":true,"teacher_ids":[],"together":false,)"
       R"("counts_as_teaching_load":false})"},
      {R"({"type":"rosteringObjectivesSet","objectives":{"solverBalance":{"duties":4}}})",
       R"({"type":"rosteringObjectivesSet","objectives":{"compactTeacherDays":{"enabled":true},)"
       R"("compactGroupDays":{"enabled":true},"balanceTeacherLoad":{"enabled":true},)"
       R"("minDailyTeachingSlots":{"enabled":false,"minimum":2},)"
       R"("maxWeeklyInSchoolSlots":{"enabled":false,"maximum":25,"ignoreBreakGaps":false},)"
       R"("solverBalance":{"curriculum":2,"availabilityBlocks":2,"capsAndMinimums":2,)"
       R"("duties":4,"preferences":2}}})"},
      {R"({"type":"turnsReordered","ordered_ids":["@7","@7"]})",
       R"({"type":"turnsReordered","ordered_ids":["@7","@7"]})"},
  };
  for (const testing::ReadCase& c : cases) {
    // The expected line is expanded as well, since ids are written as full UUIDs. On failure the
    // short form is printed, which is easier to find in the table.
    EXPECT_EQ(outcome(c.text), with_ids(c.outcome)) << c.text;
  }
}

// A refusal is compared as a whole text, so these cases also fix the order in which the reader
// finds errors. Values are read before missing fields are looked for: roomAdded with a room_id of
// 7 and no name complains about the 7. When several fields are missing, the first in payload order
// is named, as days is for timeSlotsAddedToDays.
TEST(EventPayloads, RefuseWithTheReadingRuleTexts) {
  // The length of an array counts the payload without the type, so ["timeSlotRemoved"] has length
  // 0. With too few values the message names the variant and its full number of fields, optional
  // ones included; with too many it gives only the number expected. Ranges are tested one past the
  // end: 2147483648 for i32 and 256 for u8. Names of variants are case-sensitive, so sunday and
  // Together are unknown, and an index must be below the number of variants, so 2 fails for a
  // block pattern.
  const testing::ReadCase cases[] = {
      // Shape, keys and lengths.
      {R"({"type":"timeSlotRemoved"})", "error: missing field `time_slot_id`"},
      {R"({"type":"timeSlotRemoved","Time_slot_id":"@6"})", "error: missing field `time_slot_id`"},
      {R"({"type":"timeSlotRemoved","time_slot_id":"@6","time_slot_id":"@6"})",
       "error: duplicate field `time_slot_id`"},
      {R"({"type":"timeSlotRemoved","time_slot_id":5})",
       "error: invalid type: integer `5`, expected a formatted UUID string"},
      {R"({"type":"timeSlotRemoved","time_slot_id":null})",
       "error: invalid type: null, expected a formatted UUID string"},
      {R"({"type":"roomAdded","room_id":7,"capacity":1})",
       "error: invalid type: integer `7`, expected a formatted UUID string"},
      {R"({"type":"timeSlotsAddedToDays","start_time":"08:00:00.0"})",
       "error: missing field `days`"},
      {R"(["timeSlotRemoved"])",
       "error: invalid length 0, expected struct variant SchoolEvent::TimeSlotRemoved with 1 "
       "element"},
      {R"(["timeSlotRemoved","@6","@6"])",
       "error: invalid length 2, expected 1 element in sequence"},
      {R"(["followsGroupAdded","@2","F"])",
       "error: invalid length 2, expected struct variant SchoolEvent::FollowsGroupAdded with 5 "
       "elements"},
      {R"(["timeSlotTurnSet"])",
       "error: invalid length 0, expected struct variant SchoolEvent::TimeSlotTurnSet with 2 "
       "elements"},
      {R"(["timeSlotsTurnSet",[],null,null])",
       "error: invalid length 3, expected 2 elements in sequence"},
      {R"({"type":"timeSlotsTurnSet","time_slot_ids":[],"turn_id":null,"turn_id":"@7"})",
       "error: duplicate field `turn_id`"},
      {R"(["rosterPinsCleared",[]])", "error: invalid length 1, expected 0 elements in sequence"},
      {R"(["rosteringObjectivesSet"])",
       "error: invalid length 0, expected struct variant SchoolEvent::RosteringObjectivesSet with "
       "1 element"},
      // Values.
      {R"({"type":"classGroupSizeSet","class_group_id":"@4","number_of_students":3.0})",
       "error: invalid type: floating point `3.0`, expected i32"},
      {R"({"type":"classGroupSizeSet","class_group_id":"@4","number_of_students":"3"})",
       R"(error: invalid type: string "3", expected i32)"},
      {R"({"type":"roomCapacitySet","room_id":"@2","capacity":2147483648})",
       "error: invalid value: integer `2147483648`, expected i32"},
      {R"({"type":"classGroupSlotBlocksSet","class_group_id":"@4","time_slot_ids":[],)"
       R"("blocked":1})",
       "error: invalid type: integer `1`, expected a boolean"},
      {R"({"type":"roomSubjectsSet","room_id":"@2","subject_ids":"@1"})",
       R"(error: invalid type: string "@1", expected a sequence)"},
      {R"({"type":"roomSubjectsSet","room_id":"@2","subject_ids":[null]})",
       "error: invalid type: null, expected a formatted UUID string"},
      {R"({"type":"roomRemoved","room_id":""})",
       "error: UUID parsing failed: invalid length: expected length 32 for simple format, found 0"},
      {R"({"type":"roomRemoved","room_id":"00000000-0000-4000-800000000000000A"})",
       "error: UUID parsing failed: invalid group count: expected 5, found 4"},
      {R"({"type":"roomRemoved","room_id":"URN:UUID:00000000-0000-4000-8000-000000000002"})",
       "error: UUID parsing failed: invalid character: found `U` at 1"},
      {R"({"type":"complementaryActivityColorChanged","activity_id":"@5","color":"#12345"})",
       "error: INVALID_SUBJECT_COLOR: must be a hex color like #RRGGBB"},
      {R"({"type":"complementaryActivitySchedulingSet","activity_id":"@5","scheduling":"Together"})",
       "error: unknown variant `Together`, expected `independent` or `together`"},
      {R"({"type":"timeSlotAdded","time_slot_id":"@6","day_of_week":"sunday"})",
       "error: unknown variant `sunday`, expected one of `Monday`, `Tuesday`, `Wednesday`, "
       "`Thursday`, `Friday`, `Saturday`, `Sunday`"},
      {R"(["timeSlotAdded","@6","Monday","08:00:00.0","09:00:00.0",0,"break"])",
       "error: unknown variant `break`, expected `Class` or `Break`"},
      {R"(["timeSlotAdded","@6","Monday","08:00:00.0","09:00:00.0",0,1])",
       "error: invalid type: integer `1`, expected string or map"},
      {R"(["timeSlotAdded","@6","Monday","08:00:00.0","09:00:00.0",0,{"Break":1}])",
       "error: invalid type: integer `1`, expected unit"},
      {R"(["timeSlotAdded","@6","Monday","08:00:00.0","09:00:00.0",0,{"Class":null,"Break":null}])",
       "error: invalid value: map, expected map with a single key"},
      {R"(["timeSlotAdded","@6","Monday",[8,30],"09:00:00.0",0,"Class"])",
       "error: expected second"},
      {R"(["timeSlotAdded","@6","Monday",7,"09:00:00.0",0,"Class"])",
       "error: invalid type: integer `7`, expected a `Time`"},
      // Nested records.
      {R"({"type":"simultaneousGroupMembersSet","group_id":"@1","members":[5]})",
       "error: invalid type: integer `5`, expected internally tagged enum SimultaneousMember"},
      {R"({"type":"followsGroupMembersSet","group_id":"@2","before":[],"after":[]})",
       "error: missing field `kind`"},
      {R"({"type":"followsGroupAllowBreakSet","group_id":"@2","allow_break":null})",
       "error: invalid type: null, expected a boolean"},
      {R"({"type":"followsGroupMembersSet","group_id":"@2","before":"requirement"})",
       R"(error: invalid type: string "requirement", expected internally tagged enum FollowsMember)"},
      {R"({"type":"simultaneousGroupMembersSet","group_id":"@1","members":[{"kind":"Requirement"}]})",
       "error: unknown variant `Requirement`, expected `requirement` or `electiveBlock`"},
      {R"({"type":"simultaneousGroupMembersSet","group_id":"@1",)"
       R"("members":[{"kind":"requirement","classGroupId":"@4"}]})",
       "error: missing field `subjectId`"},
      {R"({"type":"simultaneousGroupMembersSet","group_id":"@1",)"
       R"("members":[["requirement","@4"]]})",
       "error: invalid length 1, expected struct variant SimultaneousMember::Requirement with 2 "
       "elements"},
      {R"({"type":"electiveBlockSubjectsSet","block_id":"@8","subject_assignments":[[]]})",
       "error: invalid length 0, expected struct ElectiveSubjectAssignment with 3 elements"},
      {R"({"type":"electiveBlockSubjectsSet","block_id":"@8","subject_assignments":["@1"]})",
       R"(error: invalid type: string "@1", expected struct ElectiveSubjectAssignment)"},
      {R"({"type":"electiveBlockSubjectsSet","block_id":"@8","subject_assignments":[)"
       R"({"subjectId":"@1","teacherId":null,"teacherId":null}]})",
       "error: duplicate field `teacherId`"},
      {R"(["rosterSlotPinned",["session","@4","@1"]])",
       "error: invalid length 2, expected struct variant RosterPin::Session with 3 elements"},
      {R"(["rosterSlotPinned",["electiveBlockSlot","@8","@6","@6"]])",
       "error: invalid length 3, expected 2 elements in sequence"},
      {R"(["rosterSlotsPinned",[{"kind":"slot"}]])",
       "error: unknown variant `slot`, expected `session` or `electiveBlockSlot`"},
      {R"(["electiveBlockBlockPatternSet","@8",["spread",[]]])",
       "error: invalid length 1, expected 0 elements in sequence"},
      {R"(["electiveBlockBlockPatternSet","@8",{"kind":"fixedBlocks","blocks":[256]}])",
       "error: invalid value: integer `256`, expected u8"},
      {R"(["electiveBlockBlockPatternSet","@8",{"kind":"fixedBlocks","gaps":[]}])",
       "error: missing field `blocks`"},
      {R"(["electiveBlockBlockPatternSet","@8",{"kind":2}])",
       "error: invalid value: integer `2`, expected variant index 0 <= i < 2"},
      {R"(["electiveBlockBlockPatternSet","@8",null])",
       "error: invalid type: null, expected internally tagged enum BlockPattern"},
      {R"(["rosteringObjectivesSet",{"compactGroupDays":{}}])", "error: missing field `enabled`"},
      {R"(["rosteringObjectivesSet",{"solverBalance":{"duties":-1}}])",
       "error: invalid value: integer `-1`, expected u8"},
      {R"(["rosteringObjectivesSet",null])",
       "error: invalid type: null, expected struct RosteringObjectives"},
  };
  // Some of the refused texts are close to accepted ones. An extra value for spread is refused in
  // an array but skipped as a member of an object, and an objective may be left out whole, but one
  // that is given needs its enabled.
  for (const testing::ReadCase& c : cases) {
    // The expansion also reaches ids quoted in the messages: the string "@1" given for subject_ids
    // appears in the error as the full UUID.
    EXPECT_EQ(outcome(c.text), with_ids(c.outcome)) << c.text;
  }
}

// A time of day inside a bell-schedule event, by text and by array, in the date-time
// library's words and order of checks.
TEST(EventPayloads, TimesOfDayFailWithTheDateTimeLibrarysTexts) {
  // Puts the value into a timeSlotAdded event as raw JSON, so a case brings its own quotes or
  // brackets. The rest of the event is valid, so an error can only come from the value under test.
  const auto start = [](std::string_view value) {
    return outcome(R"({"type":"timeSlotAdded","time_slot_id":"@6","day_of_week":"Monday",)"
                   R"("start_time":)" +
                   std::string(value) +
                   R"(,"end_time":"09:00:00.0","on_call_teachers_required":1,"kind":"Class"})");
  };
  // A text needs two digits each for hour, minute and second and then a fraction, so 08:30 lacks
  // its second colon and 08:30:00 its point. Second 61 already fails as a component, while 60 is
  // parsed and then found out of range. In an array the leftmost bad number is named: the hour for
  // [24,60,0,0], the minute for [8,60,60,0]. 24 is a valid u8 and fails as an hour, but 256 fails
  // earlier as a u8. Nanoseconds end at 999999999, so 1000000000 is one too many.
  const testing::ReadCase cases[] = {
      {R"("08:30")", "error: a character literal was not valid"},
      {R"("08:30:00")", "error: a character literal was not valid"},
      {R"("08-30:00.0")", "error: a character literal was not valid"},
      {R"("8:30:00.0")", "error: the 'hour' component could not be parsed"},
      {R"("24:00:00.0")", "error: the 'hour' component could not be parsed"},
      {R"("08:3x:00.0")", "error: the 'minute' component could not be parsed"},
      {R"("08:60:00.0")", "error: the 'minute' component could not be parsed"},
      {R"("08:30:61.0")", "error: the 'second' component could not be parsed"},
      {R"("08:30:00.")", "error: the 'subsecond' component could not be parsed"},
      {R"("08:30:00.5 ")", "error: unexpected trailing characters; the end of input was expected"},
      {R"("08:30:60.0")", "error: second was not in range"},
      {R"("8")", "error: the 'hour' component could not be parsed"},
      {"[8,30]", "error: expected second"},
      {"[24,60,0,0]", "error: invalid hour, expected an in-range value"},
      {"[8,60,60,0]", "error: invalid minute, expected an in-range value"},
      {"[8,30,60,0]", "error: invalid second, expected an in-range value"},
      {"[8,30,0,1000000000]", "error: invalid nanosecond, expected an in-range value"},
      {"[256,0,0,0]", "error: invalid value: integer `256`, expected u8"},
      {"[8,30,0,0,0]", "error: invalid length 5, expected 4 elements in sequence"},
  };
  for (const testing::ReadCase& c : cases) EXPECT_EQ(start(c.text), c.outcome) << c.text;
  // Success returns a line that begins with a brace, so a start other than the six characters of
  // "error:" is enough to show that the time was read. Ten fraction digits are accepted here, one
  // more than a count of nanoseconds can hold.
  EXPECT_NE(start(R"("08:30:00.1234567891")").substr(0, 6), "error:");
  EXPECT_NE(start("[8,30,0,0]").substr(0, 6), "error:");
}

// The counterpart in C++ of the short ids in the tables: id('4') equals what @4 is read as.
EntityId id(char digit) { return EntityId::parse(with_ids(std::string("@") + digit)).value(); }

// A short history of changes across the school's parts.
std::vector<domain::SchoolEvent> sample_history() {
  using namespace domain;
  // The order matters: a change refers only to ids that it adds itself or that earlier ones have
  // added. Subject 1 belongs to department 8, slot 6 gets turn 7 after both exist, and the teacher
  // is assigned once class group 4, subject 1 and teacher 3 are there. Keep to this when adding a
  // change. The new name at the end holds quotes and a line break, which must be escaped in JSON,
  // because a raw line break would split the line of the log in two.
  return {
      {DepartmentAdded{id('8'), "Sciences"}},
      {SubjectCreated{id('1'), "Maths", "MAT", SubjectColor{1, 2, 3}, id('8')}},
      {SubjectAdded{id('2'), "Art"}},
      {TeacherAdded{id('3'), "X-1", "Ana Pérez"}},
      {TurnAdded{id('7'), "Morning"}},
      {TimeSlotAdded{id('6'), DayOfWeek::Monday, TimeOfDay::from_hms(8, 0).value(),
                     TimeOfDay::from_hms(8, 55).value(), 1, SlotKind::Class}},
      {TimeSlotTurnSet{id('6'), id('7')}},
      {ClassGroupAdded{id('4'), "1A", 25}},
      {WeeklySubjectRequirementAssigned{id('4'), id('1'), 3}},
      {TeacherAssignedToClassGroup{id('4'), id('1'), id('3')}},
      {TeacherSlotAvoidanceSet{id('3'), id('6'), TeacherSlotAvoidanceLevel::Strong}},
      {RoomAdded{id('5'), "Lab", 30, {id('1')}}},
      {SchoolRenamed{"IES \"Norte\"\n"}},
  };
}

// Two schools that start alike take the same changes by different ways, one directly and the other
// through text. A value that is lost or altered in writing or reading, and that counts in the
// comparison of schools, makes them differ at the end.
TEST(EventPayloads, AHistoryReadsBackAndReplaysToTheSchoolThatProducedIt) {
  domain::School produced(id('9'), "School");
  std::vector<std::string> log;
  domain::SchoolVersion version = 0;
  for (const domain::SchoolEvent& event : sample_history()) {
    // The change is applied and logged in the same pass, so the log has the order in which the
    // first school saw the changes.
    produced.apply(event);
    // Versions start at 1, as the counter is raised before use. The event id and the time are new
    // in each run, but they do not reach the second school: the replay applies only the event of
    // the envelope, so the result does not depend on them.
    const EventEnvelope envelope{.version = ++version,
                                 .event_id = EntityId::new_v4(),
                                 .at = domain::Timestamp::now_utc(),
                                 .actor = "local",
                                 .event = event};
    log.push_back(write_event_envelope(envelope).value());
  }
  // Two schools that ignored the changes would be equal as well, so the state is checked before
  // the replay. The two subjects come from SubjectCreated and SubjectAdded, the one time slot from
  // TimeSlotAdded, and the name from the last change.
  const domain::SchoolMemento memento = produced.to_memento();
  ASSERT_EQ(memento.name, "IES \"Norte\"\n");
  ASSERT_EQ(memento.class_groups.size(), 1u);
  ASSERT_EQ(memento.subjects.size(), 2u);
  ASSERT_EQ(memento.schedule.time_slots.size(), 1u);
  ASSERT_EQ(memento.rooms.size(), 1u);

  // The start has to match the first school's: no event in the history carries the school's id, so
  // the replay could not put a different one right.
  domain::School replayed(id('9'), "School");
  domain::SchoolVersion expected_version = 0;
  for (const std::string& line : log) {
    // The writer returns the line without a line break, while a log ends its lines with one, so it
    // is added here; the reader takes it as trailing white space.
    auto envelope = read_event_envelope(line + "\n");
    ASSERT_TRUE(envelope.has_value()) << line << ": " << envelope.error().message;
    // The counter is raised inside the comparison, which is not fatal, so it moves on even if one
    // version is wrong, and a single bad line gives a single failure.
    EXPECT_EQ(envelope->version, ++expected_version);
    replayed.apply(envelope->event);
  }
  EXPECT_EQ(replayed, produced);
}

}  // namespace
}  // namespace tessaryn::persistence
