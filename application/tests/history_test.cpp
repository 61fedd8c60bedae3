/*
 * Checks how recorded school events are turned into readable history, how that history is written
 * as JSON, and how a school is reverted to an earlier version. A table of cases pairs an event
 * with the change it must be described as; describe_events() gets the event together with the
 * school as it was before, because names and old values come from there. Later tests compare JSON
 * keys in order, then go through the service, where events, saved runs and reverts meet under the
 * same version numbers. Tests that need data build the sample school first and take their ids from
 * it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "application/src/history/event_detail.hpp"
#include "application/src/history/history_entry.hpp"
#include "application/tests/support/sample_school.hpp"
#include "application/tests/support/service_fixture.hpp"

namespace tessaryn::application {
namespace {

using domain::DayOfWeek;
using domain::EntityId;
using domain::RosterPin;
using domain::SchoolEvent;
using testing::expect_ok;
using testing::SampleSchool;
using K = HistoryChangeKind;
using V = HistoryValue;
using HistoryTest = testing::ServiceTest;

// One row of the table. The event and the expected change are functions, not values, because they
// need ids of the sample school, which is built inside the running test, long after the table has
// been registered.
struct DescribeCase {
  std::string name;
  std::function<SchoolEvent(const SampleSchool&)> event;
  std::function<HistoryChange(const SampleSchool&)> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DescribeCase. Without it a failure would print the raw bytes of the functions.
void PrintTo(const DescribeCase& c, std::ostream* out) { *out << c.name; }

EntityRef school_ref() { return {"school", "Sample"}; }
// A time slot has no name of its own, so its label is put together from the weekday and the two
// times, joined by an en dash.
EntityRef slot_ref() { return {"timeSlot", "Monday 08:00\u201308:55"}; }
// An id that the sample school does not contain. Where a name is looked up for it, the label falls
// back to # and the first six digits of the id, here #0a1b2c.
const EntityId kUnknown = *EntityId::parse("0a1b2c3d-0000-4000-8000-000000000000");

// Looks the color up in the sample, so the case that needs it does not depend on which color a new
// subject is given.
std::string by_subject_color(const SampleSchool& s) {
  for (const SubjectView& subject : s.view.subjects) {
    if (subject.id == s.subject) return subject.color;
  }
  return {};
}

// Sets the two members that all cases have and leaves the rest at their defaults. As changes are
// compared whole, a description that fills in a member the case does not mention fails too.
HistoryChange change(K kind, EntityRef entity) {
  return {.kind = kind, .entity = std::move(entity)};
}

// The table is built on the first call, which happens when the suite is instantiated. Its
// functions run later, inside the tests.
const std::vector<DescribeCase>& describe_cases() {
  using S = SampleSchool;
  static const std::vector<DescribeCase> cases = {
      {"Created",
       [](const S&) {
         // The teacher does not exist in the school before the event, so the label has to come
         // from the name carried by the event.
         return SchoolEvent{domain::TeacherAdded{kUnknown, "1", "Eva"}};
       },
       [](const S&) {
         return change(K::created, {"teacher", "Eva"});
       }},
      {"CreatedTimeSlot",
       [](const S&) {
         // The start has seconds on purpose: 08:05:30 must be labelled 08:05, cut to the minute.
         return SchoolEvent{domain::TimeSlotAdded{
             kUnknown, DayOfWeek::Friday, *domain::TimeOfDay::from_hms(8, 5, 30),
             *domain::TimeOfDay::from_hms(9, 0), 0, domain::SlotKind::Class}};
       },
       [](const S&) {
         return change(K::created, {"timeSlot", "Friday 08:05\u201309:00"});
       }},
      {"Renamed",
       [](const S& s) {
         return SchoolEvent{domain::SubjectRenamed{s.subject, "Algebra"}};
       },
       [](const S&) {
         // The entity is labelled with its old name, since the event is described against the
         // school before it. The new name appears in after alone.
         HistoryChange c = change(K::renamed, {"subject", "Maths"});
         c.before = V::text("Maths");
         c.after = V::text("Algebra");
         return c;
       }},
      {"RenamedMissing",
       [](const S&) {
         return SchoolEvent{domain::RoomRenamed{kUnknown, "Hall"}};
       },
       [](const S&) {
         // With no such room to look up, the fallback label serves both as the entity and as the
         // old name; the new name is still known from the event.
         HistoryChange c = change(K::renamed, {"room", "#0a1b2c"});
         c.before = V::text("#0a1b2c");
         c.after = V::text("Hall");
         return c;
       }},
      {"Removed", [](const S& s) { return SchoolEvent{domain::TimeSlotRemoved{s.slot}}; },
       [](const S&) { return change(K::removed, slot_ref()); }},
      {"RemovedAssignments",
       [](const S&) { return SchoolEvent{domain::ClassAssignmentsCleared{}}; },
       [](const S&) {
         // Clearing all assignments has no single entity to name, so the label stays empty and the
         // entity type carries the meaning.
         return change(K::removed, {"assignments", ""});
       }},
      {"Other",
       [](const S& s) {
         // This event has no more precise kind. It is described as other, and with the school as
         // its entity instead of the room.
         return SchoolEvent{domain::RoomSubjectsSet{s.room, {}}};
       },
       [](const S&) { return change(K::other, school_ref()); }},
      {"ValueSetText",
       [](const S& s) {
         return SchoolEvent{domain::SubjectCodeChanged{s.subject, "mt"}};
       },
       [](const S&) {
         // No before is expected here although the subject exists: a code change reports the new
         // value alone.
         HistoryChange c = change(K::value_set, {"subject", "Maths"});
         c.field = "code";
         c.after = V::text("mt");
         return c;
       }},
      {"ValueSetNumberWithBefore",
       [](const S& s) {
         return SchoolEvent{domain::TeacherTurnOnCallSet{s.teacher, s.turn, -2}};
       },
       [](const S&) {
         // The old number is read from the school and is 0 for this teacher and turn. A negative
         // new number is passed on as it is.
         HistoryChange c = change(K::value_set, {"teacher", "Ana Ruiz"});
         c.field = "onCall";
         c.before = V::number_value(0);
         c.after = V::number_value(-2);
         c.related = {{"turn", "Morning"}};
         return c;
       }},
      {"ValueSetColor",
       [](const S& s) {
         // The three channels become two hex digits each: 47 is 2f, 78 is 4e and 168 is a8, which
         // gives #2f4ea8.
         return SchoolEvent{domain::SubjectColorChanged{s.subject, {47, 78, 168}}};
       },
       [](const S& s) {
         HistoryChange c = change(K::value_set, {"subject", "Maths"});
         c.field = "color";
         c.before = V::color(by_subject_color(s));
         c.after = V::color("#2f4ea8");
         return c;
       }},
      {"ValueSetColorMissing",
       [](const S&) {
         return SchoolEvent{domain::SubjectColorChanged{kUnknown, {255, 0, 0}}};
       },
       [](const S&) {
         HistoryChange c = change(K::value_set, {"subject", "#0a1b2c"});
         c.field = "color";
         c.after = V::color("#ff0000");
         return c;
       }},
      {"ValueSetLevel",
       [](const S& s) {
         return SchoolEvent{domain::TeacherSlotAvoidanceSet{
             s.teacher, s.slot, domain::TeacherSlotAvoidanceLevel::Blocked}};
       },
       [](const S&) {
         // The level itself says what was set, so no field is named. The slot it applies to goes
         // into related.
         HistoryChange c = change(K::value_set, {"teacher", "Ana Ruiz"});
         c.after = V::level("blocked");
         c.related = {slot_ref()};
         return c;
       }},
      {"ValueSetLabelAndCleared",
       [](const S& s) {
         return SchoolEvent{domain::TimeSlotTurnSet{s.slot, std::nullopt}};
       },
       [](const S&) {
         // The slot had no turn and gets none, and both sides are shown as a dash. An absent turn
         // is thus a value to display, not a missing member.
         HistoryChange c = change(K::value_set, slot_ref());
         c.field = "turn";
         c.before = V::text("\u2014");
         c.after = V::text("\u2014");
         return c;
       }},
      {"ValueSetLabel",
       [](const S& s) {
         return SchoolEvent{domain::TeacherDepartmentSet{s.teacher, s.department}};
       },
       [](const S&) {
         HistoryChange c = change(K::value_set, {"teacher", "Ana Ruiz"});
         c.field = "department";
         // A label carries the entity type next to the name, which tells a reader of the history
         // that the value refers to a department and is not free text.
         c.after = V::label("Sciences", "department");
         return c;
       }},
      {"ValueSetPattern",
       [](const S& s) {
         return SchoolEvent{domain::SubjectRequirementBlockPatternSet{
             s.class_group, s.subject, domain::BlockPattern::fixed_blocks({2, 1, 1}, {1})}};
       },
       [](const S& s) {
         HistoryChange c = change(K::value_set, {"classGroup", "1A"});
         c.field = "blockPattern";
         c.before = V::pattern(s.view.class_groups[0].weekly_subject_requirements[0].block_pattern);
         // The event gives its second list as {1} and the expected pattern as {1, 0}. They must
         // compare equal, so a trailing zero makes no difference.
         c.after = V::pattern(domain::BlockPattern::fixed_blocks({2, 1, 1}, {1, 0}));
         c.related = {{"subject", "Maths"}};
         return c;
       }},
      {"Assigned",
       [](const S& s) {
         return SchoolEvent{
             domain::CoTeacherAssignedToClassGroup{s.class_group, s.subject, s.teacher2}};
       },
       [](const S&) {
         // The teacher is the entity of an assignment; class group and subject follow in related,
         // in this order.
         HistoryChange c = change(K::assigned, {"teacher", "Luis Gil"});
         c.related = {{"classGroup", "1A"}, {"subject", "Maths"}};
         return c;
       }},
      {"UnassignedCurrentTeacher",
       [](const S& s) {
         return SchoolEvent{
             domain::ElectiveBlockSubjectTeacherSet{s.block, s.subject2, std::nullopt}};
       },
       [](const S&) {
         // The event holds no teacher, as it clears one. The name of the person who loses the
         // subject comes from the school before the event.
         HistoryChange c = change(K::unassigned, {"teacher", "Luis Gil"});
         c.related = {{"electiveBlock", "Options"}, {"subject", "Art"}};
         return c;
       }},
      {"ClearedCoTeacherThatWasNone",
       [](const S& s) {
         return SchoolEvent{domain::ElectiveSubjectCoTeacherRemoved{s.block, s.subject2}};
       },
       [](const S&) {
         // There was no co-teacher to remove, so nobody can be named as unassigned. The change
         // falls back to a value that is set to a dash.
         HistoryChange c = change(K::value_set, {"electiveBlock", "Options"});
         c.field = "coTeacher";
         c.after = V::text("\u2014");
         c.related = {{"subject", "Art"}};
         return c;
       }},
      {"Pinned",
       [](const S& s) {
         return SchoolEvent{
             domain::RosterSlotsPinned{{RosterPin::session(s.class_group, s.subject, s.slot),
                                        RosterPin::elective_block_slot(s.block, s.slot2)}}};
       },
       [](const S&) {
         // The first pin decides the entity and supplies its subject and slot. The second pin adds
         // its slot to related, but its elective block is not named there; the count of 2 tells
         // that there is more than one pin.
         HistoryChange c = change(K::pinned, {"classGroup", "1A"});
         c.related = {{"subject", "Maths"}, slot_ref(), {"timeSlot", "Monday 09:00\u201309:55"}};
         c.count = 2;
         return c;
       }},
      {"UnpinnedNothing", [](const S&) { return SchoolEvent{domain::RosterSlotsUnpinned{{}}}; },
       [](const S&) { return change(K::other, school_ref()); }},
      {"Unpinned",
       [](const S& s) {
         return SchoolEvent{
             domain::RosterSlotUnpinned{RosterPin::elective_block_slot(s.block, s.slot)}};
       },
       [](const S&) {
         HistoryChange c = change(K::unpinned, {"electiveBlock", "Options"});
         c.related = {slot_ref()};
         // An event for a single pin still carries a count, so that it reads like the event for
         // several pins.
         c.count = 1;
         return c;
       }},
      {"Reordered",
       [](const S& s) {
         return SchoolEvent{domain::TurnsReordered{{s.turn2, s.turn}}};
       },
       [](const S&) {
         HistoryChange c = change(K::reordered, school_ref());
         // The count is the length of the new order, not the number of turns that moved.
         c.count = 2;
         return c;
       }},
      {"Bulk",
       [](const S& s) {
         return SchoolEvent{
             domain::TeacherSlotAvoidancesSet{s.teacher, {s.slot, s.slot2}, std::nullopt}};
       },
       [](const S&) {
         HistoryChange c = change(K::bulk, {"teacher", "Ana Ruiz"});
         // An event without a level removes the avoidances, which is shown as the level none. The
         // count is that of the two slots.
         c.after = V::level("none");
         c.count = 2;
         return c;
       }},
      {"BulkMembersAlwaysTwo",
       [](const S& s) {
         // Both sides are the same block, and the count is still 2: it does not count distinct
         // members.
         return SchoolEvent{
             domain::FollowsGroupMembersSet{s.follows, domain::GroupMember::elective_block(s.block),
                                            domain::GroupMember::elective_block(s.block)}};
       },
       [](const S&) {
         HistoryChange c = change(K::bulk, {"followsGroup", "Then"});
         c.field = "members";
         c.count = 2;
         return c;
       }},
      {"Restored",
       [](const S&) {
         // The version is 2^32 + 7 and is described as 7: the number shown keeps the low 32 bits.
         return SchoolEvent{domain::StateRestored{0x1'0000'0007ULL, {}}};
       },
       [](const S&) {
         HistoryChange c = change(K::restored, school_ref());
         c.field = "version";
         c.after = V::number_value(7);
         return c;
       }},
  };
  return cases;
}

// Joins the service fixture, which the sample school is built with, to the parameter of the table.
class DescribeEventTest : public testing::ServiceTest,
                          public ::testing::WithParamInterface<DescribeCase> {};

TEST_P(DescribeEventTest, DescribesAgainstTheSchoolBefore) {
  const SampleSchool sample = testing::build_sample_school(service());
  // The event under test is not stored. It is wrapped in an envelope by hand and described against
  // this state, so the envelope's version 42 need not follow the school's own version.
  const domain::School before = schools().load(sample.school)->school;
  const persistence::EventEnvelope envelope{.version = 42,
                                            .event_id = kUnknown,
                                            .at = testing::fixed_time(),
                                            .actor = "Datos de ejemplo",
                                            .event = GetParam().event(sample)};
  const HistoryEntry entry = describe_events(envelope, before);
  EXPECT_EQ(entry.change, GetParam().expected(sample));
  EXPECT_EQ(entry.version, 42u);
  EXPECT_EQ(entry.actor, "Datos de ejemplo");
  EXPECT_EQ(entry.type, envelope.event.tag());
  // An entry has no run at this stage; the service adds it when it describes a whole history.
  EXPECT_FALSE(entry.roster);
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Kinds, DescribeEventTest, ::testing::ValuesIn(describe_cases()),
                         [](const auto& info) { return info.param.name; });

// Returns the keys in the order in which they are stored, so one comparison checks their presence,
// their absence and their order.
std::vector<std::string> keys_of(const json::Value& object) {
  std::vector<std::string> keys;
  for (const json::Member& member : object.members()) keys.push_back(member.key);
  return keys;
}

TEST(HistoryEntryJsonTest, KeysInOrderWithAbsentMembersLeftOut) {
  HistoryEntry entry{.version = 3, .actor = "local", .type = "roomRenamed"};
  entry.change = {.kind = K::renamed, .entity = {"room", "A"}};
  // Optional members that were not set leave no key behind, not even one with a null. The detail
  // key is there although the entry has no detail set.
  EXPECT_EQ(keys_of(history_entry_json(entry)),
            (std::vector<std::string>{"version", "eventId", "at", "actor", "kind", "entity", "type",
                                      "detail"}));
  entry.change.field = "capacity";
  entry.change.before = V::label("Morning", "turn");
  entry.change.after = V::pattern(domain::BlockPattern::spread());
  entry.change.related = {{"subject", "Maths"}};
  entry.change.count = 1;
  // A default summary is enough: the key depends on whether a run is present, not on what it
  // contains.
  entry.roster = roster::RosterResultSummary{};
  const json::Value full = history_entry_json(entry);
  // The keys added by the optional members go between entity and type, so type and detail remain
  // the last two.
  EXPECT_EQ(keys_of(full), (std::vector<std::string>{
                               "version", "eventId", "at", "actor", "kind", "entity", "field",
                               "before", "after", "related", "count", "roster", "type", "detail"}));
  // A value made from a label has a third key for its entity type. It is spelled entity_type here
  // but entityType in an entity, and clients see both spellings.
  EXPECT_EQ(keys_of(*full.find("before")),
            (std::vector<std::string>{"kind", "value", "entity_type"}));
  EXPECT_EQ(keys_of(*full.find("entity")), (std::vector<std::string>{"entityType", "label"}));
  EXPECT_EQ(full.find("kind")->as_string(), "renamed");
}

// The school record inside a restore, as a value: every object's keys ascending.
TEST_F(HistoryTest, RecordValuesSortTheirKeysAtEveryDepth) {
  const SampleSchool sample = testing::build_sample_school(service());
  // These four calls put an entry into lists that are read below through their first element:
  // on-call turns, avoidances, blocked slots and pins. On an empty list at(0) would throw.
  expect_ok(service().set_teacher_turn_on_call(sample.school, sample.teacher, sample.turn, 1));
  expect_ok(service().set_teacher_slot_avoidance(sample.school, sample.teacher, sample.slot,
                                                 domain::TeacherSlotAvoidanceLevel::Soft));
  expect_ok(service().block_class_group_slot(sample.school, sample.class_group, sample.slot2));
  expect_ok(service().pin_roster_slot(sample.school,
                                      RosterPin::elective_block_slot(sample.block, sample.slot)));
  const domain::School school = schools().load(sample.school)->school;
  const json::Value detail =
      *school_event_to_json(SchoolEvent{domain::StateRestored{2, school.to_memento()}});
  // The event's own keys use underscores, while the keys inside the record use capitals. Both are
  // sorted.
  EXPECT_EQ(keys_of(detail), (std::vector<std::string>{"memento", "to_version", "type"}));
  // A reference into detail, which therefore has to outlive it.
  const json::Value& m = *detail.find("memento");
  // Returns a copy of the element, so what is looked up inside the result must be copied or used
  // within the same statement.
  const auto first = [&](std::string_view list) { return m.find(list)->elements().at(0); };
  const std::vector<std::pair<json::Value, std::vector<std::string>>> records = {
      {m,
       {"classGroupSlotBlocks", "classGroups", "complementaryActivities", "departments",
        "electives", "followsGroups", "id", "name", "rooms", "rosterPins", "rosteringObjectives",
        "schedule", "simultaneousGroups", "subjects", "teacherSlotAvoidances", "teachers",
        "turns"}},
      {first("subjects"), {"code", "color", "departmentId", "id", "name"}},
      {first("teachers"),
       {"departmentId", "fullName", "id", "idCard", "onCallByTurn", "weeklyOnCall"}},
      {first("classGroups"),
       {"id", "name", "numberOfStudents", "preferredRoomId", "weeklySubjectRequirements"}},
      {first("classGroups").find("weeklySubjectRequirements")->elements().at(0),
       {"blockPattern", "coTeacherId", "subjectId", "teacherId", "weeklySlotsRequired"}},
      {first("departments"), {"id", "name"}},
      {*m.find("schedule"), {"timeSlots"}},
      {m.find("schedule")->find("timeSlots")->elements().at(0),
       {"dayOfWeek", "endTime", "id", "kind", "onCallTeachersRequired", "startTime", "turnId"}},
      {first("rooms"), {"capacity", "id", "name", "subjectIds"}},
      {first("turns"), {"id", "name", "position"}},
      {first("electives"),
       {"blockPattern", "id", "name", "participatingClassGroupIds", "subjectAssignments",
        "weeklySlotsRequired"}},
      {first("electives").find("subjectAssignments")->elements().at(0),
       {"coTeacherId", "subjectId", "teacherId"}},
      {first("simultaneousGroups"), {"id", "members", "name"}},
      {first("simultaneousGroups").find("members")->elements().at(0),
       {"classGroupId", "kind", "subjectId"}},
      {first("followsGroups"), {"after", "allowBreak", "before", "id", "name"}},
      {*first("followsGroups").find("after"), {"blockId", "kind"}},
      {first("classGroupSlotBlocks"), {"classGroupId", "timeSlotId"}},
      {first("teacherSlotAvoidances"), {"level", "teacherId", "timeSlotId"}},
      {first("complementaryActivities"),
       {"allTeachers", "code", "color", "countsAsTeachingLoad", "id", "name", "teacherIds",
        "together", "weeklyHours"}},
      {first("rosterPins"), {"electiveBlockId", "kind", "timeSlotId"}},
      {*m.find("rosteringObjectives"),
       {"balanceTeacherLoad", "compactGroupDays", "compactTeacherDays", "maxWeeklyInSchoolSlots",
        "minDailyTeachingSlots", "solverBalance"}},
      {*m.find("rosteringObjectives")->find("maxWeeklyInSchoolSlots"),
       {"enabled", "ignoreBreakGaps", "maximum"}},
      {*m.find("rosteringObjectives")->find("solverBalance"),
       {"availabilityBlocks", "capsAndMinimums", "curriculum", "duties", "preferences"}},
  };
  for (const auto& [record, keys] : records) EXPECT_EQ(keys_of(record), keys);
  // Inside a record a time is written as hours and minutes; in an event of its own it has seconds
  // and a fraction, as the next test shows.
  EXPECT_EQ(m.find("schedule")->find("timeSlots")->elements().at(0).find("startTime")->as_string(),
            "08:00");
  EXPECT_TRUE(first("departments").find("name")->kind() == json::Kind::string);
}

TEST(EventDetailTest, EventTimesInFullFormAndTypeAmongTheKeys) {
  const SchoolEvent added{
      domain::TimeSlotAdded{kUnknown, DayOfWeek::Monday, *domain::TimeOfDay::from_hms(8, 0),
                            *domain::TimeOfDay::from_hms(8, 55), 0, domain::SlotKind::Class}};
  const json::Value detail = *school_event_to_json(added);
  // The type is sorted among the other keys, not put first. In this event it happens to come last.
  EXPECT_EQ(keys_of(detail), (std::vector<std::string>{"day_of_week", "end_time", "kind",
                                                       "on_call_teachers_required", "start_time",
                                                       "time_slot_id", "type"}));
  EXPECT_EQ(detail.find("start_time")->as_string(), "08:00:00.0");
  const json::Value hours =
      *school_event_to_json(SchoolEvent{domain::ComplementaryActivityWeeklyHoursSet{kUnknown, 2}});
  // Here the sorted type falls in the middle, between activity_id and weekly_hours.
  EXPECT_EQ(keys_of(hours), (std::vector<std::string>{"activity_id", "type", "weekly_hours"}));
  // An event without data still has its type, which is the one thing that tells it apart.
  EXPECT_EQ(keys_of(*school_event_to_json(SchoolEvent{domain::RosterPinsCleared{}})),
            std::vector<std::string>{"type"});
}

TEST_F(HistoryTest, HistoryIsDescribedNewestFirstWithItsRuns) {
  const SampleSchool sample = testing::build_sample_school(service());
  // Read before the runs are saved. Saving a run must not add a version, which the check on the
  // first history entry confirms.
  const domain::SchoolVersion head = version_of(sample.school);
  roster::RosterSolution result;
  result.metadata.status = roster::RosterStatus::Optimal;
  expect_ok(service().save_optimizer_result(sample.school, result));
  // A second run at the same version. The different objective shows which of the two the history
  // picks: the later one.
  result.metadata.objective_value = 5;
  expect_ok(service().save_optimizer_result(sample.school, result));

  const std::vector<HistoryEntry> history =
      expect_ok(service().describe_school_history(sample.school, std::nullopt, std::nullopt));
  // The plain event list is the reference: describing events must not drop, reorder or alter them.
  const std::vector<SchoolEventEntry> events =
      expect_ok(service().list_school_events(sample.school, std::nullopt, std::nullopt));
  ASSERT_EQ(history.size(), events.size());
  for (std::size_t i = 0; i < history.size(); ++i) {
    EXPECT_EQ(history[i].version, events[i].version);
    EXPECT_EQ(history[i].type, events[i].type);
    EXPECT_EQ(history[i].detail, events[i].detail);
  }
  EXPECT_EQ(history.front().version, head);
  ASSERT_TRUE(history.front().roster);
  EXPECT_EQ(history.front().roster->objective_value, 5);
  // A run belongs to the version it was made at and does not carry over to the entry before it.
  EXPECT_FALSE(history[1].roster);
  // The oldest event, version 1, is described against version 0.
  EXPECT_EQ(history.back().change, change(K::created, {"department", "Sciences"}));
  // A page in the middle starts from the state just before its oldest event.
  const std::vector<HistoryEntry> page =
      expect_ok(service().describe_school_history(sample.school, 4, 2));
  // The bound 4 is exclusive and the limit is 2, so the page holds versions 3 and 2, newest first.
  ASSERT_EQ(page.size(), 2u);
  EXPECT_EQ(page[0].change, change(K::created, {"subject", "Art"}));
  EXPECT_EQ(page[1].change, change(K::created, {"subject", "Maths"}));
  // Nothing lies below version 1: version 0 has no event, so the page is empty and not an error.
  EXPECT_TRUE(expect_ok(service().describe_school_history(sample.school, 1, std::nullopt)).empty());
}

TEST_F(HistoryTest, RevertRecordsTheEarlierStateAsANewVersion) {
  const EntityId id = new_school("V0");
  // The new school is at version 0, so after these five renames version n has the name Vn, which
  // makes the reverts below easy to follow.
  for (const char* name : {"V1", "V2", "V3", "V4", "V5"})
    expect_ok(service().rename_school(id, name));
  // A preview shows the state at version 2 without changing the school. The revert must return the
  // same view.
  const SchoolView at_two = expect_ok(service().preview_school_version(id, 2));
  EXPECT_EQ(expect_ok(service().revert_school_to(id, 2)), at_two);
  // Five renames and one revert give version 6: a revert goes on top of the history and does not
  // cut it back to 2.
  EXPECT_EQ(version_of(id), 6u);
  const persistence::EventEnvelope restored = last_event(id);
  ASSERT_NE(restored.event.get_if<domain::StateRestored>(), nullptr);
  EXPECT_EQ(restored.event.get_if<domain::StateRestored>()->to_version, 2u);
  EXPECT_EQ(expect_ok(service().list_school_events(id, std::nullopt, std::nullopt)).size(), 6u);

  // From version 6 a later name can be brought back too, because versions 3 to 5 are still in the
  // history.
  EXPECT_EQ(expect_ok(service().revert_school_to(id, 5)).name, "V5");
  EXPECT_EQ(version_of(id), 7u);
  // Version 7 is the current one, and reverting to it still records a version. It becomes 8, and
  // the revert to 0 that follows makes it 9.
  EXPECT_EQ(expect_ok(service().revert_school_to(id, 7)).name, "V5");
  EXPECT_EQ(expect_ok(service().revert_school_to(id, 0)).name, "V0");
  EXPECT_EQ(version_of(id), 9u);

  // Version 10 lies beyond the head at 9. The request is refused, and the version stays where it
  // was.
  EXPECT_EQ(service().revert_school_to(id, 10).error().kind(),
            ServiceError::Kind::invalid_argument);
  EXPECT_EQ(version_of(id), 9u);
  // Opened again before the last read, so the reverted name has to come from what was stored.
  open();
  EXPECT_EQ(expect_ok(service().get_school(id)).name, "V0");
}

}  // namespace
}  // namespace tessaryn::application
