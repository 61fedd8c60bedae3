/*
 * Writes a whole school, or just its summaries, as JSON. Small functions each write one complete
 * object into a writer they are given, and a shared helper applies them to every list of the view.
 * Parts that are also stored, such as block patterns, pins and objectives, go through the
 * persistence records. The public functions create the writer and take its text at the end.
 */
#include "src/payloads/school_view_payload.hpp"

#include "domain/src/stored/stored_choices.hpp"
#include "persistence/src/records/block_pattern_record.hpp"
#include "persistence/src/records/group_member_records.hpp"
#include "persistence/src/records/roster_pin_record.hpp"
#include "persistence/src/records/rostering_objectives_record.hpp"
#include "src/payloads/ipc_text.hpp"

namespace tessaryn::app::payloads {
namespace {

using domain::EntityId;

// Ids are always written in their text form. This variant is for ids that must be present; one
// that may be missing goes through put_optional_id.
void put_id(json::Writer& writer, std::string_view key, const EntityId& value) {
  writer.key(key).string(value.to_string());
}

// An absent id is written as null.
void put_optional_id(json::Writer& writer, std::string_view key,
                     const std::optional<EntityId>& value) {
  writer.key(key);
  if (value) {
    writer.string(value->to_string());
  } else {
    writer.null();
  }
}

// Writes the ids in the order given, and [] when there are none, so the key is present in either
// case.
void put_ids(json::Writer& writer, std::string_view key, std::span<const EntityId> values) {
  writer.key(key).begin_array();
  for (const EntityId& value : values) writer.string(value.to_string());
  writer.end_array();
}

// Writes "key": [each element written by `write`].
template <class T, class W>
void array(json::Writer& writer, std::string_view key, const std::vector<T>& list, W write) {
  // The elements are written in list order, and an empty list gives []. Each call of write must
  // produce exactly one value, since the commas and brackets are left to the writer.
  writer.key(key).begin_array();
  for (const T& element : list) write(writer, element);
  writer.end_array();
}

// Writes a value without a key, so the caller has to write the key first. Requirements and
// elective blocks both use it, which keeps the two in one form.
void block_pattern(json::Writer& writer, const domain::BlockPattern& pattern) {
  persistence::block_pattern_record().write(writer, pattern);
}

void department(json::Writer& w, const application::DepartmentView& d) {
  w.begin_object();
  put_id(w, "id", d.id);
  w.key("name").string(d.name);
  w.end_object();
}

void turn(json::Writer& w, const application::TurnView& t) {
  w.begin_object();
  put_id(w, "id", t.id);
  w.key("name").string(t.name);
  w.key("position").integer(t.position);
  w.end_object();
}

void subject(json::Writer& w, const application::SubjectView& s) {
  w.begin_object();
  put_id(w, "id", s.id);
  w.key("name").string(s.name);
  w.key("code").string(s.code);
  w.key("color").string(s.color);
  put_optional_id(w, "departmentId", s.department_id);
  w.end_object();
}

// The on-call duty appears twice: as a weekly figure and as an object that maps turn ids to
// counts.
void teacher(json::Writer& w, const application::TeacherView& t) {
  w.begin_object();
  put_id(w, "id", t.id);
  w.key("idCard").string(t.id_card);
  w.key("fullName").string(t.full_name);
  put_optional_id(w, "departmentId", t.department_id);
  w.key("weeklyOnCall").integer(t.weekly_on_call);
  // The map is in id order, which is the order of the ids' texts.
  w.key("onCallByTurn").begin_object();
  // Each turn id becomes a key, so a teacher with a count of 2 in one turn gives {"<turn id>": 2},
  // and one without entries gives {}.
  for (const auto& [turn_id, count] : t.on_call_by_turn) w.key(turn_id.to_string()).integer(count);
  w.end_object();
  w.end_object();
}

// A requirement has no id of its own; it is written inside its class group and names its subject.
// Either teacher may be null.
void requirement(json::Writer& w, const domain::WeeklySubjectRequirement& r) {
  w.begin_object();
  put_id(w, "subjectId", r.subject_id);
  w.key("weeklySlotsRequired").integer(r.weekly_slots_required);
  w.key("blockPattern");
  block_pattern(w, r.block_pattern);
  put_optional_id(w, "teacherId", r.teacher_id);
  put_optional_id(w, "coTeacherId", r.co_teacher_id);
  w.end_object();
}

// The requirements are nested in the class group, not listed at the top level of the school.
void class_group(json::Writer& w, const application::ClassGroupView& c) {
  w.begin_object();
  put_id(w, "id", c.id);
  w.key("name").string(c.name);
  w.key("numberOfStudents").integer(c.number_of_students);
  put_optional_id(w, "preferredRoomId", c.preferred_room_id);
  array(w, "weeklySubjectRequirements", c.weekly_subject_requirements, requirement);
  w.end_object();
}

void room(json::Writer& w, const application::RoomView& r) {
  w.begin_object();
  put_id(w, "id", r.id);
  w.key("name").string(r.name);
  w.key("capacity").integer(r.capacity);
  put_ids(w, "subjectIds", r.subject_ids);
  w.end_object();
}

void time_slot(json::Writer& w, const application::TimeSlotView& s) {
  w.begin_object();
  put_id(w, "id", s.id);
  // Day and kind are written by name, and the times as the strings the view already holds.
  w.key("dayOfWeek").string(domain::name_of(s.day_of_week));
  w.key("startTime").string(s.start_time);
  w.key("endTime").string(s.end_time);
  w.key("onCallTeachersRequired").integer(s.on_call_teachers_required);
  w.key("kind").string(domain::name_of(s.kind));
  put_optional_id(w, "turnId", s.turn_id);
  w.end_object();
}

// Writes the same three keys that the elective subject assignment argument is read with, with null
// for a missing teacher.
void elective_assignment(json::Writer& w, const application::ElectiveSubjectAssignmentDto& a) {
  w.begin_object();
  put_id(w, "subjectId", a.subject_id);
  put_optional_id(w, "teacherId", a.teacher_id);
  put_optional_id(w, "coTeacherId", a.co_teacher_id);
  w.end_object();
}

// The subjects with their teachers come as objects, while the participating class groups are just
// ids to be looked up in "classGroups".
void elective(json::Writer& w, const application::ElectiveBlockView& e) {
  w.begin_object();
  put_id(w, "id", e.id);
  w.key("name").string(e.name);
  array(w, "subjectAssignments", e.subject_assignments, elective_assignment);
  put_ids(w, "participatingClassGroupIds", e.participating_class_group_ids);
  w.key("weeklySlotsRequired").integer(e.weekly_slots_required);
  w.key("blockPattern");
  block_pattern(w, e.block_pattern);
  w.end_object();
}

void simultaneous_group(json::Writer& w, const application::SimultaneousGroupView& g) {
  w.begin_object();
  put_id(w, "id", g.id);
  w.key("name").string(g.name);
  // The lambda adapts the record's write method to the function shape that the list helper
  // expects.
  array(w, "members", g.members, [](json::Writer& writer, const domain::SimultaneousMember& m) {
    persistence::simultaneous_member_record().write(writer, m);
  });
  w.end_object();
}

// The two members are single values, not lists, and their keys give the order: "before" comes
// ahead of "after". Both are written through the same record.
void follows_group(json::Writer& w, const application::FollowsGroupView& g) {
  const auto& members = persistence::follows_member_record();
  w.begin_object();
  put_id(w, "id", g.id);
  w.key("name").string(g.name);
  w.key("before");
  members.write(w, g.before);
  w.key("after");
  members.write(w, g.after);
  w.key("allowBreak").boolean(g.allow_break);
  w.end_object();
}

// An avoidance has no id here; it is given by its teacher, its time slot and the level.
void avoidance(json::Writer& w, const application::TeacherSlotAvoidanceView& a) {
  w.begin_object();
  put_id(w, "teacherId", a.teacher_id);
  put_id(w, "timeSlotId", a.time_slot_id);
  w.key("level");
  domain::avoidance_level_names().write(w, a.level);
  w.end_object();
}

void slot_block(json::Writer& w, const application::ClassGroupSlotBlockView& b) {
  w.begin_object();
  put_id(w, "classGroupId", b.class_group_id);
  put_id(w, "timeSlotId", b.time_slot_id);
  w.end_object();
}

// The participants are a tagged object. as_specific gives null when no teachers are singled out,
// and then "kind" is "all" with no "teacherIds". A specific choice with an empty list still writes
// "teacherIds": [], so the two cases stay distinct.
void participants(json::Writer& w, const domain::ComplementaryParticipants& p) {
  w.begin_object();
  if (const auto* specific = p.as_specific()) {
    w.key("kind").string("specific");
    put_ids(w, "teacherIds", specific->teacher_ids);
  } else {
    w.key("kind").string("all");
  }
  w.end_object();
}

void complementary_activity(json::Writer& w, const application::ComplementaryActivityView& a) {
  w.begin_object();
  put_id(w, "id", a.id);
  w.key("name").string(a.name);
  w.key("code").string(a.code);
  w.key("color").string(a.color);
  w.key("weeklyHours").integer(a.weekly_hours);
  w.key("participants");
  participants(w, a.participants);
  w.key("scheduling");
  // The name table writes the value for the key just before it, as it does for the avoidance
  // level.
  domain::complementary_scheduling_names().write(w, a.scheduling);
  w.key("countsAsTeachingLoad").boolean(a.counts_as_teaching_load);
  w.end_object();
}

// Shared by the single summary and the list, so both give a school in the same form.
void summary(json::Writer& w, const application::SchoolSummary& s) {
  w.begin_object();
  put_id(w, "id", s.id);
  w.key("name").string(s.name);
  w.end_object();
}

}  // namespace

// Writes the school into the caller's writer and does not finish it, so the view can also be
// placed inside a larger reply. The writer must be at a point where a value may follow. Every list
// is written even when empty, so the set of top-level keys is fixed.
void write_school_view(json::Writer& w, const application::SchoolView& view) {
  w.begin_object();
  put_id(w, "id", view.id);
  w.key("name").string(view.name);
  array(w, "departments", view.departments, department);
  array(w, "turns", view.turns, turn);
  array(w, "subjects", view.subjects, subject);
  array(w, "teachers", view.teachers, teacher);
  array(w, "classGroups", view.class_groups, class_group);
  array(w, "rooms", view.rooms, room);
  array(w, "bellSchedule", view.bell_schedule, time_slot);
  array(w, "electives", view.electives, elective);
  array(w, "simultaneousGroups", view.simultaneous_groups, simultaneous_group);
  array(w, "followsGroups", view.follows_groups, follows_group);
  array(w, "teacherSlotAvoidances", view.teacher_slot_avoidances, avoidance);
  array(w, "classGroupSlotBlocks", view.class_group_slot_blocks, slot_block);
  array(w, "rosterPins", view.roster_pins, [](json::Writer& writer, const domain::RosterPin& pin) {
    persistence::roster_pin_record().write(writer, pin);
  });
  // The objectives are a single record, not a list, so the key is written here and the record
  // supplies the value.
  w.key("rosteringObjectives");
  persistence::rostering_objectives_record().write(w, view.rostering_objectives);
  array(w, "complementaryActivities", view.complementary_activities, complementary_activity);
  w.end_object();
}

// The view as a text of its own, for a reply that holds nothing else.
std::string school_view(const application::SchoolView& view) {
  json::Writer writer = json::Writer::ipc();
  write_school_view(writer, view);
  return ipc_text(std::move(writer));
}

std::string school_summary(const application::SchoolSummary& s) {
  json::Writer writer = json::Writer::ipc();
  summary(writer, s);
  return ipc_text(std::move(writer));
}

// Keeps the order of the span; no schools gives [].
std::string school_summaries(std::span<const application::SchoolSummary> summaries) {
  json::Writer writer = json::Writer::ipc();
  writer.begin_array();
  for (const auto& s : summaries) summary(writer, s);
  writer.end_array();
  return ipc_text(std::move(writer));
}

}  // namespace tessaryn::app::payloads
