/*
 * Checks how a whole school is turned into stored JSON and back through its record table. Most
 * tests pair an input text with an expected outcome, which is either the text written back or
 * "error: " and the reader's message; short ids such as "@9" stand for full ids that with_ids
 * fills in. The file tests send one richly filled school through a plain file and a gzip snapshot,
 * and compare both the value and the bytes. The last test ties the key order of the record tables
 * to the field lists of the domain types.
 */
#include "persistence/src/records/school_memento_record.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "persistence/src/files/gzip.hpp"
#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/src/records/record_files.hpp"
#include "persistence/src/records/school_record_tables.hpp"
#include "persistence/src/records/stored_json.hpp"
#include "persistence/tests/support/file_helpers.hpp"
#include "persistence/tests/support/record_cases.hpp"
#include "persistence/tests/support/temporary_folder.hpp"

namespace tessaryn::persistence {
namespace {

using domain::EntityId;
using testing::expect_outcomes;
using testing::read_outcome;
using testing::ReadCase;
using testing::with_ids;

// One digit gives the same id each time, so entries in different lists can refer to one another.
// The digit must expand to text that EntityId::parse accepts, because value() is called without a
// check.
EntityId id(char digit) { return EntityId::parse(with_ids(std::string("@") + digit)).value(); }
domain::TimeOfDay at(std::uint32_t hour, std::uint32_t minute) {
  return domain::TimeOfDay::from_hms(hour, minute).value();
}

// A school with something in every list, nested records and tagged values included.
domain::SchoolMemento full_school() {
  // Digits are reused across lists: 8 is both a department and an elective block, 7 both a time
  // slot and a turn. An id therefore has meaning just within its own list, and a new entry must
  // take care which list its digit is meant for.
  domain::SchoolMemento school;
  school.id = id('9');
  // Quotes, a backslash and a newline have to be escaped in JSON, while the accented letter is
  // expected to stay as it is in the file.
  school.name = "IES \"Río\" \\ Norte\n";
  // The first subject fills its three optional members and the second leaves them empty, so values
  // and nulls both pass through the file. The colour comes before the code here; the complementary
  // activity below has them the other way round.
  school.subjects = {{id('1'), "Maths", "#a1b2c3", "MAT", id('8')},
                     {id('2'), "Art", std::nullopt, std::nullopt, std::nullopt}};
  // The counts name turn 7 before turn 6. The file test expects 6 first, which shows that the
  // written order comes from the ids and not from this list.
  school.teachers = {{id('3'), "X-1", "Ana Pérez", id('8'), 5, {{id('7'), 2}, {id('6'), 3}}}};
  // The two requirements carry a fixed and a spread block pattern, and one has a teacher where the
  // other has none, so both tagged forms and both states of that optional are stored.
  school.class_groups = {
      {id('4'),
       "1A",
       25,
       id('5'),
       {{id('1'), 4, domain::BlockPattern::fixed_blocks({2, 2}, {1}), id('3'), std::nullopt},
        {id('2'), 1, domain::BlockPattern::spread(), std::nullopt, std::nullopt}}}};
  // The second slot ends at 23:59, the last minute an hour and minute text can hold, and leaves
  // its final optional member empty.
  school.schedule.time_slots = {{id('6'), domain::DayOfWeek::Monday, at(8, 0), at(8, 55), 1,
                                 domain::SlotKind::Class, id('7')},
                                {id('7'), domain::DayOfWeek::Sunday, at(10, 30), at(23, 59), 0,
                                 domain::SlotKind::Break, std::nullopt}};
  school.rooms = {{id('5'), "Lab", 30, {id('1'), id('2')}}};
  school.electives = {{id('8'),
                       "Arts",
                       {{id('2'), id('3'), std::nullopt}},
                       {id('4')},
                       2,
                       domain::BlockPattern::spread()}};
  // This group holds both kinds of group member. The follows group after it uses the same two
  // kinds as its single before and after members, outside a list.
  school.simultaneous_groups = {{id('1'),
                                 "Together",
                                 {domain::GroupMember::requirement(id('4'), id('1')),
                                  domain::GroupMember::elective_block(id('8'))}}};
  school.follows_groups = {{id('2'), "After", domain::GroupMember::elective_block(id('8')),
                            domain::GroupMember::requirement(id('4'), id('2')), true}};
  school.teacher_slot_avoidances = {{id('3'), id('6'), domain::TeacherSlotAvoidanceLevel::Blocked}};
  school.departments = {{id('8'), "Sciences"}};
  school.class_group_slot_blocks = {{id('4'), id('7')}};
  school.roster_pins = {domain::RosterPin::session(id('4'), id('1'), id('6')),
                        domain::RosterPin::elective_block_slot(id('8'), id('6'))};
  // These values differ from the defaults, which are disabled with a minimum of 2, and 2 for
  // duties. A reader that dropped the objectives and fell back on defaults would fail the equality
  // check.
  school.rostering_objectives.min_daily_teaching_slots = {true, 3};
  school.rostering_objectives.solver_balance.duties = 4;
  school.complementary_activities = {
      {id('5'), "Tutoring", "TUT", "#00ff00", 2, false, {id('3')}, true, true}};
  school.turns = {{id('7'), "Morning", 0}, {id('6'), "Afternoon", 1}};
  return school;
}

// The six members that have no default, kept without the outer braces so that a test can append
// further members before object_of closes the object.
constexpr std::string_view kRequired =
    R"("id":"@9","name":"S","subjects":[],"teachers":[],"classGroups":[],"schedule":{"timeSlots":[]})";
// The other eleven members as they are written when absent from the input: ten empty lists and the
// objectives. With the six required ones they make the 17 elements named in the length errors. The
// text must keep the table's order, since outcomes are compared as written.
constexpr std::string_view kDefaultsAfterRequired =
    R"("rooms":[],"electives":[],"simultaneousGroups":[],"followsGroups":[],)"
    R"("teacherSlotAvoidances":[],"departments":[],"classGroupSlotBlocks":[],"rosterPins":[],)"
    R"("rosteringObjectives":{"compactTeacherDays":{"enabled":true},)"
    R"("compactGroupDays":{"enabled":true},"balanceTeacherLoad":{"enabled":true},)"
    R"("minDailyTeachingSlots":{"enabled":false,"minimum":2},)"
    R"("maxWeeklyInSchoolSlots":{"enabled":false,"maximum":25,"ignoreBreakGaps":false},)"
    R"("solverBalance":{"curriculum":2,"availabilityBlocks":2,"capsAndMinimums":2,"duties":2,)"
    R"("preferences":2}},"complementaryActivities":[],"turns":[])";

std::string object_of(std::string_view members) { return "{" + std::string(members) + "}"; }

// Five spellings of the same small school must all be written back as one text, so member order,
// array form and left-out defaults leave no trace in the output.
TEST(SchoolMementoRecord, ReadsTheSixRequiredMembersWithTenEmptyListsAndDefaultObjectives) {
  const std::string minimal = object_of(kRequired);
  const std::string written =
      object_of(std::string(kRequired) + "," + std::string(kDefaultsAfterRequired));
  // Keys match by exact spelling: "Name" and "Rooms" count as unknown and are skipped, which is
  // why the null under "Rooms" does no harm. The empty array for the schedule and the empty object
  // for the objectives both take their defaults.
  const std::string reversed =
      R"({"schedule":[],"classGroups":[],"teachers":[],"subjects":[],"name":"S","id":"@9",)"
      R"("Name":"ignored","version":3,"Rooms":null,"rosteringObjectives":{}})";
  // The array form goes by position and may stop once the required members are given: six elements
  // are enough and 17 is the full length.
  const ReadCase cases[] = {
      {minimal, written},
      {R"(["@9","S",[],[],[],{}])", written},
      {reversed, written},
      {written, written},
      {R"(["@9","S",[],[],[],[],[],[],[],[],[],[],[],[],[],[],[]])", written},
  };
  expect_outcomes(school_memento_record(), cases);
  // The event context is expected to accept the same texts with the same results. It differs for
  // some nested forms, which a later test covers.
  expect_outcomes(school_memento_record(), cases, json::Context::event());
}

// The texts are compared word for word, so a change to a reader's message or to a type name shown
// in it breaks this test.
TEST(SchoolMementoRecord, RejectsWithTheReadersTexts) {
  const std::string minimal = std::string(kRequired);
  const std::string null_rooms = object_of(minimal + R"(,"rooms":null)");
  const std::string null_objectives = object_of(minimal + R"(,"rosteringObjectives":null)");
  const std::string name_twice = object_of(minimal + R"(,"name":"S")");
  const std::string bad_turn =
      object_of(minimal + R"(,"turns":[{"id":"@1","name":"M","position":1.0}])");
  // When several members are missing, the first in table order is named, not the first by input
  // order. A list with a default may be absent but not null, and a repeated member is refused even
  // when both values are equal. Five elements and 18 elements get different length texts. The
  // turn's 1.0 is refused because a number with a decimal point is no integer here, and the nested
  // message comes out unchanged.
  const ReadCase cases[] = {
      {"{}", "error: missing field `id`"},
      {R"({"subjects":[],"teachers":[],"classGroups":[],"schedule":{}})",
       "error: missing field `id`"},
      {R"({"schedule":{},"classGroups":[],"subjects":[],"name":"S","id":"@9"})",
       "error: missing field `teachers`"},
      {null_rooms, "error: invalid type: null, expected a sequence"},
      {null_objectives, "error: invalid type: null, expected struct RosteringObjectives"},
      {name_twice, "error: duplicate field `name`"},
      {R"({"id":"@9","name":"S","subjects":[],"teachers":[],"classGroups":[],"schedule":null})",
       "error: invalid type: null, expected struct BellScheduleMemento"},
      {R"(["@9","S",[],[],[]])",
       "error: invalid length 5, expected struct SchoolMemento with 17 elements"},
      {R"(["@9","S",[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[]])",
       "error: invalid length 18, expected 17 elements in sequence"},
      {R"("school")", "error: invalid type: string \"school\", expected struct SchoolMemento"},
      {bad_turn, "error: invalid type: floating point `1.0`, expected i32"},
  };
  expect_outcomes(school_memento_record(), cases);
}

TEST(SchoolMementoRecord, TextReadingGivesThePositionAndRefusesTrailingText) {
  // The wrong type sits on the fifth line, where two spaces, the ten characters of the quoted key,
  // a colon and a space put the 1 at column 15. Class groups and schedule are missing as well, but
  // the type error is met first and is the one reported.
  const std::string file = "{\n  \"id\": \"" + with_ids("@9") +
                           "\",\n  \"name\": \"S\",\n  \"subjects\": [],\n  \"teachers\": 1\n}";
  auto read = read_record_text(file, school_memento_record());
  ASSERT_FALSE(read.has_value());
  EXPECT_EQ(read.error().description(),
            "invalid type: integer `1`, expected a sequence at line 5 column 15");

  // Whitespace around the record is accepted, while a comma or a second record after it is
  // refused.
  const std::string record = object_of(with_ids(kRequired));
  EXPECT_TRUE(read_record_text(" \n" + record + "\n\t ", school_memento_record()).has_value());
  EXPECT_FALSE(read_record_text(record + ",", school_memento_record()).has_value());
  EXPECT_FALSE(read_record_text(record + record, school_memento_record()).has_value());
}

TEST(SchoolMementoRecord, TakesTheEventFormsOfItsMemberRecordsOnlyOnTheEventRoad) {
  // The 14 replaced characters are exactly the empty timeSlots member. The offset found in
  // kRequired also fits the copy, as both hold the same text. The new slot gives its day as a map
  // with an empty object inside, and the follows group gives a kind by number and another member
  // as an array.
  const std::string text = object_of(
      std::string(kRequired).replace(kRequired.find(R"("timeSlots":[])"), 14,
                                     R"("timeSlots":[["@6",{"Friday":{}},"08:00","09:00"]])") +
      R"(,"followsGroups":[["@2","F",{"kind":1,"blockId":"@8"},["electiveBlock","@8"]]])");
  auto event = read_outcome(school_memento_record(), text, json::Context::event());
  EXPECT_NE(event.find(R"("dayOfWeek":"Friday")"), std::string::npos) << event;
  EXPECT_NE(event.find(R"("before":{"kind":"electiveBlock")"), std::string::npos) << event;
  // In the default context the read already stops at the day's empty object, so this message says
  // nothing about the group forms that come later in the text.
  EXPECT_EQ(read_outcome(school_memento_record(), text), "error: invalid type: map, expected unit");
}

// GoogleTest builds a new fixture object for each test, so the tests do not share a folder_ or see
// each other's files.
class SchoolMementoFileTest : public ::testing::Test {
 protected:
  testing::TemporaryFolder folder_;
  PosixFileSystem files_;
};

TEST_F(SchoolMementoFileTest, AWholeSchoolRoundTripsThroughItsFileByteForByte) {
  const domain::SchoolMemento school = full_school();
  const auto path = folder_.path() / "school.json";
  ASSERT_TRUE(write_record_atomic(files_, path, school_memento_record(), school).has_value());
  const std::string first = testing::contents_of(path);

  // The result has two layers: the outer one holds a read error, the inner one tells whether there
  // was a record at all. Both are asserted before the double dereference.
  auto back = read_record_file(files_, path, school_memento_record());
  ASSERT_TRUE(back.has_value()) << back.error().message();
  ASSERT_TRUE(back->has_value());
  EXPECT_EQ(**back, school);

  // Writing the value just read must give the same bytes, so reading and writing a file again
  // without edits leaves it unchanged.
  ASSERT_TRUE(write_record_atomic(files_, path, school_memento_record(), **back).has_value());
  EXPECT_EQ(testing::contents_of(path), first);

  // The school's members one level deep, a record inside one of its lists three levels.
  EXPECT_TRUE(first.starts_with("{\n  \"id\": \"" + with_ids("@9") +
                                "\",\n  \"name\": \"IES \\\"Río\\\" \\\\ Norte\\n\",\n"
                                "  \"subjects\": [\n    {\n      \"id\": \""))
      << first;
  EXPECT_NE(first.find("\n      \"color\": \"#a1b2c3\",\n      \"code\": \"MAT\",\n"),
            std::string::npos);
  EXPECT_NE(first.find("\n      \"code\": \"TUT\",\n      \"color\": \"#00ff00\",\n"),
            std::string::npos);
  // Twelve spaces are six levels of two: the school, the class group list, the group, its
  // requirement list, the requirement and the pattern.
  EXPECT_NE(first.find("\"blockPattern\": {\n            \"kind\": \"fixedBlocks\",\n"),
            std::string::npos);
  EXPECT_NE(first.find("\"rosterPins\": [\n    {\n      \"kind\": \"session\",\n"),
            std::string::npos);
  // Turn counts in ascending id order, whatever order they were given in.
  EXPECT_NE(first.find("\"onCallByTurn\": {\n        \"" + with_ids("@6") + "\": 3,\n        \"" +
                       with_ids("@7") + "\": 2\n      }"),
            std::string::npos);
  EXPECT_NE(first.find("\"startTime\": \"08:00\",\n        \"endTime\": \"08:55\""),
            std::string::npos);
  EXPECT_NE(first.find("\"rooms\": [\n"), std::string::npos);
  EXPECT_NE(first.find("\n  \"turns\": [\n"), std::string::npos);
  // Turns is the last member, and the file ends at the closing brace with no newline after it.
  EXPECT_TRUE(first.ends_with("\n  ]\n}"));
}

TEST_F(SchoolMementoFileTest, ASnapshotHoldsTheCompactFormAndReadsBack) {
  const domain::SchoolMemento school = full_school();
  const auto path = folder_.path() / "200.json.gz";
  ASSERT_TRUE(write_snapshot_atomic(files_, path, school_memento_record(), school).has_value());
  const std::string text = gzip_decompress(testing::contents_of(path)).value();
  EXPECT_EQ(text, testing::compact_text(school_memento_record(), school));
  // The first whitespace in the text must be the space inside the school's name, so none stands
  // between the tokens before it. The newline in the name is escaped and does not count. The
  // comparison above covers the rest of the text.
  EXPECT_EQ(text.find_first_of(" \t\n"), text.find(' ', text.find("IES")));

  auto back = read_snapshot_file(files_, path, school_memento_record());
  ASSERT_TRUE(back.has_value()) << back.error().message();
  ASSERT_TRUE(back->has_value());
  EXPECT_EQ(**back, school);
}

// The stored keys of the tables are the keys the domain's records list, in the same order.
template <class R>
std::vector<std::string> domain_keys() {
  // The pack expands inside braces, which keeps the fields in their declared order; the comparison
  // depends on that.
  return std::apply(
      [](const auto&... field) { return std::vector<std::string>{std::string(field.key)...}; },
      R::fields());
}
template <class R>
std::vector<std::string> table_keys(const json::RecordTable<R>& table) {
  std::vector<std::string> keys;
  for (const auto& field : table.fields()) keys.push_back(field.key);
  return keys;
}

// Order matters as much as spelling, because the array form is read by position and members are
// written in table order. A field added to a domain record but not to its table, or put in a
// different place, makes the two lists differ here.
TEST(SchoolMementoRecord, KeysFollowTheDomainRecords) {
  EXPECT_EQ(table_keys(school_memento_record()), domain_keys<domain::SchoolMemento>());
  EXPECT_EQ(table_keys(department_record()), domain_keys<domain::DepartmentMemento>());
  EXPECT_EQ(table_keys(subject_record()), domain_keys<domain::SubjectMemento>());
  EXPECT_EQ(table_keys(teacher_record()), domain_keys<domain::TeacherMemento>());
  EXPECT_EQ(table_keys(teacher_slot_avoidance_record()),
            domain_keys<domain::TeacherSlotAvoidanceMemento>());
  EXPECT_EQ(table_keys(turn_record()), domain_keys<domain::TurnMemento>());
  EXPECT_EQ(table_keys(complementary_activity_record()),
            domain_keys<domain::ComplementaryActivityMemento>());
  EXPECT_EQ(table_keys(class_group_record()), domain_keys<domain::ClassGroupMemento>());
  EXPECT_EQ(table_keys(weekly_requirement_record()),
            domain_keys<domain::WeeklySubjectRequirementMemento>());
  EXPECT_EQ(table_keys(room_record()), domain_keys<domain::RoomMemento>());
  EXPECT_EQ(table_keys(class_group_slot_block_record()),
            domain_keys<domain::ClassGroupSlotBlockMemento>());
  EXPECT_EQ(table_keys(bell_schedule_record()), domain_keys<domain::BellScheduleMemento>());
  EXPECT_EQ(table_keys(time_slot_record()), domain_keys<domain::TimeSlotMemento>());
  EXPECT_EQ(table_keys(elective_block_record()), domain_keys<domain::ElectiveBlockMemento>());
  EXPECT_EQ(table_keys(elective_assignment_record()),
            domain_keys<domain::ElectiveSubjectAssignmentMemento>());
  EXPECT_EQ(table_keys(simultaneous_group_record()),
            domain_keys<domain::SimultaneousGroupMemento>());
  EXPECT_EQ(table_keys(follows_group_record()), domain_keys<domain::FollowsGroupMemento>());
}

}  // namespace
}  // namespace tessaryn::persistence
