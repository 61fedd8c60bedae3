/*
 * Pins down the JSON text in which school events are stored, in both directions. The writer tests
 * build domain events, turn them into one line through line_of and compare that line character by
 * character. The reader tests go the other way: outcome reads a text and gives back either the
 * event written out again or the error message, so one string comparison covers accepted and
 * refused input alike. A separate round trip compares event values instead of texts. Ids appear as
 * an @ and one digit, which with_ids expands, so a table row and an id built in code name the same
 * entity.
 */
#include "persistence/src/events/school_event_format.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>

#include "json/src/parser.hpp"
#include "persistence/src/records/school_memento_record.hpp"
#include "persistence/tests/support/record_cases.hpp"
#include "persistence/tests/support/stored_event_readers.hpp"

namespace tessaryn::persistence {
namespace {

using domain::EntityId;
using domain::SchoolEvent;
using testing::match_school_event_tag;
using testing::with_ids;

// Goes through the same with_ids expansion as the expected texts, which is why id('1') in an event
// matches "@1" in its line. The digit must be one that with_ids expands to a parseable id, as the
// parse result is used unchecked.
EntityId id(char digit) { return EntityId::parse(with_ids(std::string("@") + digit)).value(); }

// A refusal comes back as text starting with "refused: ", so tests can match on that prefix, and
// an unexpected refusal shows its message in the failed comparison.
std::string line_of(domain::SchoolEventKind kind) {
  auto text = school_event_json(SchoolEvent{std::move(kind)});
  return text ? *text : "refused: " + text.error().message;
}

// What reading `text` as a stored event gives: the event written back, or "error: " and the
// message.
std::string outcome(std::string_view text) {
  return testing::read_outcome(school_event_kinds(), text, json::Context::event());
}

// The last argument is a count of nanoseconds, so 250'000'000 means a quarter of a second. The
// result of from_hms is used unchecked, so the four numbers have to form a valid time.
domain::TimeOfDay time_of(std::uint32_t h, std::uint32_t m, std::uint32_t s, std::uint32_t ns) {
  return domain::TimeOfDay::from_hms(h, m, s, ns).value();
}

// The comparison is exact, so key order, the absence of spaces and the presence of null keys are
// all part of the stored format. Reordering the payload of a kind breaks this test, and it would
// also change what the array form read further down means, because that form goes by position.
TEST(SchoolEventWriter, WritesTheTagFirstThenEveryPayloadKeyInOrder) {
  // Absent optionals are written as null instead of being left out, and repeated ids in a list are
  // kept. Colour bytes become two lowercase hex digits each, so 255, 8, 0 gives #ff0800. Times
  // drop trailing zeros from the fraction but keep one digit: 08:30 gives 08:30:00.0, and
  // 250'000'000 ns gives .25. Payload keys use underscores while keys of nested objects are camel
  // case. The lowest count is spelt -2147483647 - 1 because 2147483648 does not fit a 32-bit int.
  const std::pair<domain::SchoolEventKind, std::string_view> cases[] = {
      {domain::ClassAssignmentsCleared{}, R"({"type":"classAssignmentsCleared"})"},
      {domain::RosterPinsCleared{}, R"({"type":"rosterPinsCleared"})"},
      {domain::SubjectCreated{id('1'), "Maths", std::nullopt, std::nullopt, std::nullopt},
       R"({"type":"subjectCreated","subject_id":"@1","name":"Maths","code":null,"color":null,)"
       R"("department_id":null})"},
      {domain::SubjectCreated{id('1'), "Art", "ART", domain::SubjectColor{255, 8, 0}, id('2')},
       R"({"type":"subjectCreated","subject_id":"@1","name":"Art","code":"ART",)"
       R"("color":"#ff0800","department_id":"@2"})"},
      {domain::SubjectColorChanged{EntityId{}, domain::SubjectColor{0, 0, 0}},
       R"({"type":"subjectColorChanged","subject_id":"00000000-0000-0000-0000-000000000000",)"
       R"("color":"#000000"})"},
      {domain::TeacherSlotAvoidancesSet{id('3'), {}, std::nullopt},
       R"({"type":"teacherSlotAvoidancesSet","teacher_id":"@3","time_slot_ids":[],"level":null})"},
      {domain::TeacherSlotAvoidancesSet{
           id('3'), {id('6'), id('6')}, domain::TeacherSlotAvoidanceLevel::Strong},
       R"({"type":"teacherSlotAvoidancesSet","teacher_id":"@3","time_slot_ids":["@6","@6"],)"
       R"("level":"Strong"})"},
      {domain::TimeSlotAdded{id('6'), domain::DayOfWeek::Sunday, time_of(8, 30, 0, 0),
                             time_of(23, 59, 59, 999'999'999), -1, domain::SlotKind::Break},
       R"({"type":"timeSlotAdded","time_slot_id":"@6","day_of_week":"Sunday",)"
       R"("start_time":"08:30:00.0","end_time":"23:59:59.999999999",)"
       R"("on_call_teachers_required":-1,"kind":"Break"})"},
      {domain::TimeSlotsAddedToDays{{domain::DayOfWeek::Monday},
                                    time_of(0, 0, 0, 1),
                                    time_of(13, 45, 30, 250'000'000),
                                    0,
                                    domain::SlotKind::Class,
                                    {id('7')}},
       R"({"type":"timeSlotsAddedToDays","days":["Monday"],"start_time":"00:00:00.000000001",)"
       R"("end_time":"13:45:30.25","on_call_teachers_required":0,"kind":"Class",)"
       R"("generated_ids":["@7"]})"},
      {domain::TimeSlotsTurnSet{{id('6')}, std::nullopt},
       R"({"type":"timeSlotsTurnSet","time_slot_ids":["@6"],"turn_id":null})"},
      {domain::SimultaneousGroupAdded{id('1'), "G", {}},
       R"({"type":"simultaneousGroupAdded","group_id":"@1","name":"G","members":[]})"},
      {domain::FollowsGroupAdded{id('2'), "F", domain::GroupMember::requirement(id('4'), id('1')),
                                 domain::GroupMember::elective_block(id('8')), true},
       R"({"type":"followsGroupAdded","group_id":"@2","name":"F",)"
       R"("before":{"kind":"requirement","classGroupId":"@4","subjectId":"@1"},)"
       R"("after":{"kind":"electiveBlock","blockId":"@8"},"allow_break":true})"},
      {domain::ElectiveBlockAdded{
           id('8'), "Arts", {{id('2'), std::nullopt, std::nullopt}}, {id('4')}, 2},
       R"({"type":"electiveBlockAdded","block_id":"@8","name":"Arts",)"
       R"("subject_assignments":[{"subjectId":"@2","teacherId":null,"coTeacherId":null}],)"
       R"("participating_class_group_ids":["@4"],"weekly_slots_required":2})"},
      {domain::RosterSlotsPinned{{domain::RosterPin::elective_block_slot(id('8'), id('6'))}},
       R"({"type":"rosterSlotsPinned","pins":[{"kind":"electiveBlockSlot",)"
       R"("electiveBlockId":"@8","timeSlotId":"@6"}]})"},
      {domain::SubjectRequirementBlockPatternSet{id('4'), id('1'),
                                                 domain::BlockPattern::fixed_blocks({2, 1}, {1})},
       R"({"type":"subjectRequirementBlockPatternSet","class_group_id":"@4","subject_id":"@1",)"
       R"("block_pattern":{"kind":"fixedBlocks","blocks":[2,1],"gaps":[1]}})"},
      {domain::TeacherTurnOnCallSet{id('3'), id('7'), -2147483647 - 1},
       R"({"type":"teacherTurnOnCallSet","teacher_id":"@3","turn_id":"@7","count":-2147483648})"},
  };
  // Just the expected side needs expanding, since the writer already prints full ids.
  for (const auto& [kind, line] : cases) EXPECT_EQ(line_of(kind), with_ids(line));
}

// Covers the characters that JSON requires to be escaped, those that pass through as they are, and
// bytes that cannot be stored because they are not UTF-8.
TEST(SchoolEventWriter, EscapesTextsAndRefusesInvalidUtf8) {
  EXPECT_EQ(line_of(domain::SchoolRenamed{"a\"b\\c\nd\x01"
                                          "e/\x7f\xc3\xa9"}),
            "{\"type\":\"schoolRenamed\",\"to\":\"a\\\"b\\\\c\\nd\\u0001e/\x7f\xc3\xa9\"}");
  EXPECT_EQ(line_of(domain::DepartmentAdded{id('1'), "\b\t\f\r\x1f"}),
            with_ids(R"({"type":"departmentAdded","department_id":"@1","name":"\b\t\f\r\u001f"})"));
  // 0xff cannot occur anywhere in UTF-8. The next case is different: 0xc3 is a valid first byte of
  // a two-byte character, but the text ends before the second.
  EXPECT_TRUE(line_of(domain::SchoolRenamed{"bad \xff byte"}).starts_with("refused: "));
  EXPECT_TRUE(line_of(domain::SubjectAdded{id('1'), "\xc3"}).starts_with("refused: "));
}

// The restore event carries a complete memento, so this line depends on the record format of the
// school as well as on the event format.
TEST(SchoolEventWriter, WritesAWholeSchoolOnTheRestoreLine) {
  domain::SchoolMemento school;
  school.id = id('9');
  school.name = "IES \"Río\"\nNorte";
  // Here the colour is text and stands before the code, whereas SubjectCreated takes the code
  // first and then a SubjectColor. Mixing up the two orders would still compile in the memento, as
  // both are strings.
  school.subjects = {{id('1'), "Maths", "#a1b2c3", "MAT", std::nullopt}};
  school.schedule.time_slots = {{id('6'), domain::DayOfWeek::Friday, time_of(8, 0, 0, 0),
                                 time_of(8, 55, 0, 0), 1, domain::SlotKind::Class, id('7')}};
  // These members name a block, a class group and a second subject that the school above does not
  // hold. The line still has to read back, so reading an event does not check that references
  // resolve.
  school.follows_groups = {{id('2'), "After", domain::GroupMember::elective_block(id('8')),
                            domain::GroupMember::requirement(id('4'), id('2')), true}};
  school.turns = {{id('7'), "Morning", 0}};
  const std::string line = line_of(domain::StateRestored{7, school});

  // The memento inside the event must be the same compact text that school_memento_record gives on
  // its own. A change to that record therefore changes restore lines too.
  EXPECT_EQ(line, R"({"type":"stateRestored","to_version":7,"memento":)" +
                      testing::compact_text(school_memento_record(), school) + "}");
  // The event log holds one event per line, so the newline in the school's name must appear as an
  // escape and never as a raw byte that would split the event in two.
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_NE(line.find(R"("name":"IES \"Río\"\nNorte")"), std::string::npos);
  // Times inside a memento have hours and minutes under camel case keys, unlike the timeSlotAdded
  // event, which writes 08:30 as 08:30:00.0 under start_time.
  EXPECT_NE(line.find(R"("startTime":"08:00","endTime":"08:55")"), std::string::npos);
  EXPECT_EQ(outcome(line), line);
}

// Every kind, default-constructed, reads back to the same event.
template <std::size_t... I>
void expect_default_kinds_round_trip(std::index_sequence<I...>) {
  // The lambda takes the whole variant, so the fold below can call it once per index with a
  // different alternative. A failed ASSERT returns from this one call, and the remaining kinds are
  // still checked.
  const auto check = [](domain::SchoolEventKind kind) {
    const SchoolEvent event{std::move(kind)};
    const std::string line = school_event_json(event).value();
    auto read = read_school_event(json::parse(line).value());
    ASSERT_TRUE(read.has_value()) << line << ": " << read.error().message;
    // Compares the events themselves. Comparing rewritten text, as outcome does, would miss a
    // difference that the writer does not print.
    EXPECT_EQ(*read, event) << line;
  };
  (check(domain::SchoolEventKindAt<I>{}), ...);
}

TEST(SchoolEventReader, EveryKindReadsBackWhatItsWriterWrote) {
  // The count comes from the domain, so a new kind is checked here without an edit, provided that
  // it can be default-constructed and its default value can be written.
  expect_default_kinds_round_trip(std::make_index_sequence<domain::kSchoolEventKindCount>{});
}

// Accepted input is wider than what the writer produces. Each row pairs a loose form with the one
// canonical line that it must turn into.
TEST(SchoolEventReader, FindsTheTagAnywhereAndReadsTheArrayForm) {
  const std::string renamed = R"({"type":"teacherRenamed","teacher_id":"@3","to":"Ana"})";
  const testing::ReadCase cases[] = {
      {R"({"teacher_id":"@3","type":"teacherRenamed","to":"Ana"})", renamed},
      {R"({"to":"Ana","teacher_id":"@3","type":"teacherRenamed"})", renamed},
      {R"(["teacherRenamed","@3","Ana"])", renamed},
      {R"({"type":"teacherRenamed","Type":"x","teacher_id":"@3","to":"Ana","note":[1]})", renamed},
      {R"({"type":"teacher\u0052enamed","teacher\u005fid":"@3","to":"Ana"})", renamed},
      {R"({"type":"classAssignmentsCleared","note":1})", R"({"type":"classAssignmentsCleared"})"},
      {R"(["classAssignmentsCleared"])", R"({"type":"classAssignmentsCleared"})"},
      {R"({"type":"rosterPinsCleared","pins":[]})", R"({"type":"rosterPinsCleared"})"},
      {R"(["rosterPinsCleared"])", R"({"type":"rosterPinsCleared"})"},
      {R"(["subjectCreated","@1","Art",null,"#2F4EA8"])",
       R"({"type":"subjectCreated","subject_id":"@1","name":"Art","code":null,)"
       R"("color":"#2f4ea8","department_id":null})"},
      {R"({"type":"subjectCreated","subject_id":"@1","name":"","color":" #2f4ea8\t","Code":1})",
       R"({"type":"subjectCreated","subject_id":"@1","name":"","code":null,)"
       R"("color":"#2f4ea8","department_id":null})"},
      {R"(["subjectDepartmentSet","@1"])",
       R"({"type":"subjectDepartmentSet","subject_id":"@1","department_id":null})"},
      {R"(["teacherDepartmentSet","@3",null])",
       R"({"type":"teacherDepartmentSet","teacher_id":"@3","department_id":null})"},
      {R"(["teacherSlotAvoidancesSet","@3",[]])",
       R"({"type":"teacherSlotAvoidancesSet","teacher_id":"@3","time_slot_ids":[],"level":null})"},
      {R"({"type":"teacherSlotAvoidanceSet","teacher_id":"@3","time_slot_id":"@6",)"
       R"("level":{"Soft":{}}})",
       R"({"type":"teacherSlotAvoidanceSet","teacher_id":"@3","time_slot_id":"@6",)"
       R"("level":"Soft"})"},
      {R"({"type":"teacherWeeklyOnCallSet","weekly_on_call":2147483647,"teacher_id":"@3"})",
       R"({"type":"teacherWeeklyOnCallSet","teacher_id":"@3","weekly_on_call":2147483647})"},
      {R"({"type":"stateRestored","memento":["@9","S",[],[],[],{}],"to_version":0})",
       R"({"type":"stateRestored","to_version":0,"memento":{"id":"@9","name":"S",)"
       R"("subjects":[],"teachers":[],"classGroups":[],"schedule":{"timeSlots":[]},)"
       R"("rooms":[],"electives":[],"simultaneousGroups":[],"followsGroups":[],)"
       R"("teacherSlotAvoidances":[],"departments":[],"classGroupSlotBlocks":[],)"
       R"("rosterPins":[],"rosteringObjectives":{"compactTeacherDays":{"enabled":true},)"
       R"("compactGroupDays":{"enabled":true},"balanceTeacherLoad":{"enabled":true},)"
       R"("minDailyTeachingSlots":{"enabled":false,"minimum":2},)"
       R"("maxWeeklyInSchoolSlots":{"enabled":false,"maximum":25,"ignoreBreakGaps":false},)"
       R"("solverBalance":{"curriculum":2,"availabilityBlocks":2,"capsAndMinimums":2,)"
       R"("duties":2,"preferences":2}},"complementaryActivities":[],"turns":[]}})"},
  };
  for (const testing::ReadCase& c : cases) {
    // The expected text is expanded here, while c.text goes to outcome with its short ids.
    // Printing c.text tells which row failed.
    EXPECT_EQ(outcome(c.text), with_ids(c.outcome)) << c.text;
  }
}

// Messages are compared whole, so their wording, the order in which problems are noticed and the
// singular or plural of "element" are all fixed by these rows.
TEST(SchoolEventReader, RefusesWithTheFrameAndPayloadTexts) {
  // Array lengths leave out the tag, so ["teacherRemoved"] has length 0. Too few elements names
  // the variant and its full field count, while too many names just the count. With several fields
  // missing, the first in payload order is reported: to_version before memento. Problems are
  // otherwise met in text order, so a department_id of 1 followed by a second one fails on its
  // type and not as a duplicate. The count 2147483648 is one above the 32-bit maximum, and 2.0 is
  // refused although it is a whole number.
  const testing::ReadCase cases[] = {
      {R"("teacherAdded")",
       R"(error: invalid type: string "teacherAdded", expected internally tagged enum SchoolEvent)"},
      {"26", "error: invalid type: integer `26`, expected internally tagged enum SchoolEvent"},
      {"null", "error: invalid type: null, expected internally tagged enum SchoolEvent"},
      {"{}", "error: missing field `type`"},
      {"[]", "error: missing field `type`"},
      {R"({"Type":"teacherRemoved","teacher_id":"@3"})", "error: missing field `type`"},
      {R"({"type":"teacherRemoved","teacher_id":"@3","type":"teacherRemoved"})",
       "error: duplicate field `type`"},
      {R"({"type":26})", "error: invalid type: integer `26`, expected variant identifier"},
      {R"({"type":null})", "error: invalid type: null, expected variant identifier"},
      {R"([0,"@3"])", "error: invalid type: integer `0`, expected variant identifier"},
      {R"(["classAssignmentsCleared",{}])",
       "error: invalid length 1, expected 0 elements in sequence"},
      {R"(["rosterPinsCleared",null])", "error: invalid length 1, expected 0 elements in sequence"},
      {R"({"type":"teacherRemoved"})", "error: missing field `teacher_id`"},
      {R"({"type":"teacherRemoved","Teacher_id":"@3"})", "error: missing field `teacher_id`"},
      {R"(["teacherRemoved"])",
       "error: invalid length 0, expected struct variant SchoolEvent::TeacherRemoved with 1 "
       "element"},
      {R"(["teacherRemoved","@3",1])", "error: invalid length 2, expected 1 element in sequence"},
      {R"(["teacherRenamed","@3"])",
       "error: invalid length 1, expected struct variant SchoolEvent::TeacherRenamed with 2 "
       "elements"},
      {R"(["teacherRenamed","@3","Ana",1])",
       "error: invalid length 3, expected 2 elements in sequence"},
      {R"(["subjectCreated","@1"])",
       "error: invalid length 1, expected struct variant SchoolEvent::SubjectCreated with 5 "
       "elements"},
      {R"(["subjectCreated","@1","A",null,null,null,null])",
       "error: invalid length 6, expected 5 elements in sequence"},
      {R"(["schoolRenamed"])",
       "error: invalid length 0, expected struct variant SchoolEvent::SchoolRenamed with 1 "
       "element"},
      {R"({"type":"departmentRenamed"})", "error: missing field `department_id`"},
      {R"({"type":"stateRestored"})", "error: missing field `to_version`"},
      {R"({"type":"stateRestored","to_version":1})", "error: missing field `memento`"},
      {R"({"type":"stateRestored","to_version":1,"memento":null})",
       "error: invalid type: null, expected struct SchoolMemento"},
      {R"({"type":"stateRestored","to_version":1,"memento":["@9","S",[1],[],[],{}]})",
       "error: invalid type: integer `1`, expected struct SubjectMemento"},
      {R"({"type":"stateRestored","to_version":-1})",
       "error: invalid value: integer `-1`, expected u64"},
      {R"({"type":"stateRestored","to_version":"3"})",
       R"(error: invalid type: string "3", expected u64)"},
      {R"({"type":"departmentRemoved","department_id":"@1","department_id":"@1"})",
       "error: duplicate field `department_id`"},
      {R"({"type":"departmentRemoved","department_id":1,"department_id":"@1"})",
       "error: invalid type: integer `1`, expected a formatted UUID string"},
      {R"({"type":"subjectCreated","subject_id":"@1","name":"A","code":null,"code":null})",
       "error: duplicate field `code`"},
      {R"({"type":"subjectCodeChanged","subject_id":"@1","code":null})",
       "error: invalid type: null, expected a string"},
      {R"({"type":"subjectColorChanged","subject_id":"@1","color":null})",
       "error: invalid type: null, expected a string"},
      {R"({"type":"subjectColorChanged","subject_id":"@1","Color":"#2f4ea8"})",
       "error: missing field `color`"},
      {R"({"type":"teacherSlotAvoidanceSet","teacher_id":"@3","time_slot_id":"@6"})",
       "error: missing field `level`"},
      {R"({"type":"teacherSlotAvoidancesSet","teacher_id":"@3","time_slot_ids":null})",
       "error: invalid type: null, expected a sequence"},
      {R"({"type":"teacherTurnOnCallSet","teacher_id":"@3","turn_id":"@7","count":2147483648})",
       "error: invalid value: integer `2147483648`, expected i32"},
      {R"({"type":"teacherTurnOnCallSet","teacher_id":"@3","turn_id":"@7","count":2.0})",
       "error: invalid type: floating point `2.0`, expected i32"},
      {R"({"type":"teacherSlotAvoidanceSet","teacher_id":"@3","time_slot_id":"@6","level":0})",
       "error: invalid type: integer `0`, expected string or map"},
  };
  for (const testing::ReadCase& c : cases) {
    EXPECT_EQ(outcome(c.text), with_ids(c.outcome)) << c.text;
  }
}

// Tags are matched exactly: a capital first letter, all lowercase and a leading space each make a
// different, unknown tag. Colours, by contrast, are trimmed and may use either case.
TEST(SchoolEventReader, ATagThatNamesNoKindListsEveryTag) {
  for (const char* tag : {"TeacherRemoved", "teacherremoved", " teacherRemoved"}) {
    const std::string text = std::string(R"({"type":")") + tag + R"(","teacher_id":"@3"})";
    const std::string read = outcome(text);
    // Checks the start of the tag list here and its end below, which fixes the first two tags and
    // the last one without repeating the whole list.
    EXPECT_TRUE(read.starts_with(std::string("error: unknown variant `") + tag +
                                 "`, expected one of `schoolRenamed`, `rosteringObjectivesSet`, "))
        << read;
    EXPECT_TRUE(read.ends_with(", `followsGroupRemoved`")) << read;
  }
  // The match yields the position of the kind in the domain's variant, so the tag table has to
  // keep the same order as the variant.
  EXPECT_EQ(match_school_event_tag("teacherRemoved").value(),
            domain::kSchoolEventIndex<domain::TeacherRemoved>);
  // A literal on purpose different from the line above: it pins the position itself, so a kind
  // inserted before this one fails here even if tags and variant still agree.
  EXPECT_EQ(match_school_event_tag("followsGroupRemoved").value(), 91u);
  EXPECT_FALSE(match_school_event_tag("").has_value());
}

// Two events carry a colour, one where it is required and one where it is optional. Both have to
// accept and refuse the same texts.
TEST(SchoolEventReader, ReadsColoursByTheColourRule) {
  const std::string expected =
      with_ids(R"({"type":"subjectColorChanged","subject_id":"@1","color":"#2f4ea8"})");
  const std::string bad = "error: INVALID_SUBJECT_COLOR: must be a hex color like #RRGGBB";
  // The first member is raw JSON, quotes included, so 255 is a number and \t is an escape that the
  // parser turns into a tab. Spaces and tabs around the colour are trimmed and letters are
  // lowercased, but there must be a # and exactly six digits: five or eight are refused. The views
  // in the second member point into expected and bad, so both strings must outlive the table.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"("#2f4ea8")", expected},
      {R"("#2F4EA8")", expected},
      {R"(" #2f4ea8 ")", expected},
      {R"("\t#2F4EA8")", expected},
      {R"("#2F4EA")", bad},
      {R"("2F4EA8")", bad},
      {R"("#2F4EA8FF")", bad},
      {R"("")", bad},
      {R"("blue")", bad},
      {"255", "error: invalid type: integer `255`, expected a string"},
  };
  for (const auto& [color, result] : cases) {
    const std::string text =
        R"({"type":"subjectColorChanged","subject_id":"@1","color":)" + std::string(color) + "}";
    EXPECT_EQ(outcome(text), result) << text;
    const std::string created =
        R"({"type":"subjectCreated","subject_id":"@1","name":"A","color":)" + std::string(color) +
        "}";
    // The created event has a different line from expected, so just acceptance or refusal is
    // compared. The text leaves out code and department_id, which are optional and cannot cause an
    // error here.
    EXPECT_EQ(outcome(created).starts_with("error"), result.starts_with("error")) << created;
  }
}

}  // namespace
}  // namespace tessaryn::persistence
