/*
 * Plays a fixed script of command calls against the started application, one after another, and
 * compares each outcome with the expected one. Before a call, placeholders in its payload are
 * replaced with ids and values read from the service at that moment, so later steps can refer to
 * what earlier ones created or renamed. The steps share the same stored schools, which makes their
 * order part of the test. At the end the names called are held against the command table, so a
 * command without a step fails the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "application/src/demo/demo_ids.hpp"
#include "application/src/service/school_service.hpp"
#include "domain/src/stored/stored_choices.hpp"
#include "exporters/src/schedule/export_labels.hpp"
#include "src/commands/command_table.hpp"
#include "started_app.hpp"

namespace tessaryn::app::testing {
namespace {

// One call of the script: its payload, with placeholders for what the school holds at that
// point, and the outcome: "ok", or the kind of the service error it is refused with.
struct Step {
  std::string command;
  std::string payload;
  // Compared word for word with what outcome_of returns, so a step that expects a refusal gives
  // the error's kind, such as "domain", and the others leave this out.
  std::string outcome = "ok";
};

// Puts the id between quotes without escaping, which holds as long as its text has no quote or
// backslash. Free text such as paths and labels goes through json_string_text instead.
std::string quoted(const domain::EntityId& id) { return "\"" + id.to_string() + "\""; }

// Turns the script's payload templates into JSON. resolve finds the placeholders and copies the
// text around them, value_of chooses the source for each kind, and pick searches the lists whose
// entities have an id. A placeholder that finds nothing is normally reported as a test failure and
// becomes null, so the payload remains JSON and the script goes on.
class EveryCommandTest : public StartedAppTest {
 protected:
  const domain::EntityId demo = application::demo_school_id();

  // Placeholders: {demo}, {version} (the demo's head), {folder}, {labels}; {K#N} (the N-th
  // entity of kind K in the demo's view), {K=NAME} (the one of that name), {K*} (every id of
  // the kind), {slot@DAY HH:MM}, {slotref#N} (the N-th slot as the page names it) and
  // {req#C.R} (the subject of class group C's requirement R).
  std::string resolve(const std::string& payload) {
    // Lives for one payload only: the placeholders of a step share one reading of the school, and
    // the next step reads it afresh and so sees what this one changed.
    std::optional<application::SchoolView> view;
    // Matches a lower-case kind, then optionally an operator and an argument that runs to the next
    // closing brace. The braces of the JSON itself are left alone, because a quote or a closing
    // brace follows them and not a letter. {turn*} gives "turn", "*" and an empty argument;
    // {slot@Saturday 09:00} gives "slot", "@" and "Saturday 09:00".
    static const std::regex placeholder(R"(\{([a-z]+)(?:([#=@*])([^}]*))?\})");
    std::string out;
    auto begin = std::sregex_iterator(payload.begin(), payload.end(), placeholder);
    // Where the text not yet copied begins. In {"id":{demo}} the placeholder stands at position 6
    // and is 6 long: the first 6 characters are copied, then the quoted id, and this becomes 12,
    // which leaves the last brace for the return.
    std::size_t copied = 0;
    for (auto match = begin; match != std::sregex_iterator(); ++match) {
      out += payload.substr(copied, match->position() - copied);
      out += value_of(view, (*match)[1], (*match)[2], (*match)[3]);
      copied = match->position() + match->length();
    }
    return out + payload.substr(copied);
  }

 private:
  // Finds entities by the operator: "*" gives all ids as a JSON array, "#" the one at a position
  // counted from 0, and "=" the first whose name is exactly the argument. name_of is passed in
  // because teachers keep their name in another member than the rest.
  template <class List>
  std::string pick(const List& list, const std::string& op, const std::string& arg, auto name_of) {
    if (op == "*") {
      std::string all = "[";
      // The text is longer than the opening bracket once an id has been added, so the comma goes
      // only between ids, and an empty list gives [].
      for (const auto& item : list) all += (all.size() > 1 ? "," : "") + quoted(item.id);
      return all + "]";
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The position is compared as text, so "0" finds the first entity while "00" or a number
      // past the end finds none and falls through to the failure below.
      if ((op == "#" && std::to_string(i) == arg) || (op == "=" && name_of(list[i]) == arg)) {
        return quoted(list[i].id);
      }
    }
    ADD_FAILURE() << "no entity " << op << arg;
    return "null";
  }

  // `view` is read from the service on the first placeholder that needs it.
  std::string value_of(std::optional<application::SchoolView>& loaded, const std::string& kind,
                       const std::string& op, const std::string& arg) {
    auto name = [](const auto& item) { return item.name; };
    if (kind == "demo") return quoted(demo);
    if (kind == "version") {
      // A bare number without quotes, as the version fields expect. It is read from the event list
      // at each use and not from the view; the call has to succeed and return at least one event,
      // since neither is checked before front().
      return std::to_string(
          state().service->list_school_events(demo, std::nullopt, 1).value().front().version);
    }
    if (kind == "folder") return json_string_text(folder().string());
    if (kind == "labels") {
      const exporters::ExportLabels labels = exporters::spanish_export_labels();
      std::string text = "[";
      // Each key entry holds a pointer to a member of the labels, so the array has one text per
      // entry, in the order of that table. Its payload therefore depends on that order and not on
      // the names of the labels.
      for (const auto& label : exporters::kExportLabelKeys) {
        text += (text.size() > 1 ? "," : "") + json_string_text(labels.*label.member);
      }
      return text + "]";
    }
    // Searches all stored schools and not the demo's view, which is how steps reach schools the
    // script made itself. The operator is not looked at; the argument must be the present name, so
    // after the rename step the school is found as "Otro 2" and no longer as "Otro".
    if (kind == "school") {
      const auto schools = state().service->list_schools().value();
      for (const auto& school : schools) {
        if (school.name == arg) return quoted(school.id);
      }
      ADD_FAILURE() << "no school " << arg;
      return "null";
    }
    // The kinds above return before this point and cost no reading of the school. The kinds below
    // share the view once it is loaded, so two placeholders in one payload cannot see different
    // states.
    if (!loaded) loaded = state().service->get_school(demo).value();
    const application::SchoolView& view = *loaded;
    if (kind == "department") return pick(view.departments, op, arg, name);
    if (kind == "turn") return pick(view.turns, op, arg, name);
    if (kind == "subject") return pick(view.subjects, op, arg, name);
    if (kind == "teacher") {
      return pick(view.teachers, op, arg, [](const auto& t) { return t.full_name; });
    }
    if (kind == "class") return pick(view.class_groups, op, arg, name);
    if (kind == "room") return pick(view.rooms, op, arg, name);
    if (kind == "block") return pick(view.electives, op, arg, name);
    if (kind == "simultaneous") return pick(view.simultaneous_groups, op, arg, name);
    if (kind == "follows") return pick(view.follows_groups, op, arg, name);
    if (kind == "activity") return pick(view.complementary_activities, op, arg, name);
    // Both kinds find a slot in the same way and differ only in what they write: slot gives its
    // id, for commands that take a timeSlotId, and slotref an object with day, start and end, as
    // the roster edits take it.
    if (kind == "slot" || kind == "slotref") {
      auto day_name = [](domain::DayOfWeek day) {
        return std::string(domain::day_of_week_names().name_of(day));
      };
      for (std::size_t i = 0; i < view.bell_schedule.size(); ++i) {
        const auto& slot = view.bell_schedule[i];
        // With "#" the argument is a position from 0. With any other operator it must equal the
        // day name, a space and the start time, so "Saturday 09:00" finds the slot that the
        // add_time_slot step created, and only while the start is written in just that way.
        const bool found = op == "#" ? std::to_string(i) == arg
                                     : day_name(slot.day_of_week) + " " + slot.start_time == arg;
        if (!found) continue;
        if (kind == "slot") return quoted(slot.id);
        return R"({"dayOfWeek":")" + day_name(slot.day_of_week) + R"(","start":")" +
               slot.start_time + R"(","end":")" + slot.end_time + "\"}";
      }
      ADD_FAILURE() << "no slot " << arg;
      return "null";
    }
    if (kind == "req") {
      // Splits at the dot, both numbers counting from 0: for "0.1" the dot is at 1, which gives
      // class group 0 and its requirement 1. Text that is not a number or a position out of range
      // throws, and the exception fails the test instead of yielding null.
      const std::size_t dot = arg.find('.');
      const auto& group = view.class_groups.at(std::stoul(arg.substr(0, dot)));
      return quoted(
          group.weekly_subject_requirements.at(std::stoul(arg.substr(dot + 1))).subject_id);
    }
    // Reached by a kind that none of the branches knows, for example a misspelled one, so a
    // mistake in the script is reported here and not only through the refusal that may follow.
    ADD_FAILURE() << "unknown placeholder " << kind;
    return "null";
  }
};

// The outcome of a reply: "ok", or the kind of the error object it rejects with, or the
// rejection text itself.
std::string outcome_of(const Reply& reply) {
  // A resolved reply counts as "ok" whatever its JSON holds; the script checks that commands are
  // accepted, not what they return.
  if (reply.outcome == Reply::Outcome::resolved) return "ok";
  // A rejection may also be plain text that does not parse, or JSON without a kind. Its full text
  // is then the outcome, which matches no expected kind and shows up in the failure message.
  auto value = json::parse(reply.json);
  if (value && value->kind() == json::Kind::object) {
    if (const json::Value* kind = value->find("kind")) return kind->as_string();
  }
  return reply.json;
}

// Some payloads write the same sort of argument in different shapes on purpose of coverage:
// subject assignments and the "after" member of a follows group appear both as objects and as
// arrays, and one simultaneous member puts its kind last. Keep these variants when changing a
// step, since they are accepted forms that no other step here exercises.
TEST_F(EveryCommandTest, EachCommandAnswersAValidCallThroughTheRealService) {
  // Shared by the four steps that pin and unpin, so that each unpin names what the pin before it
  // set. The placeholders are still unresolved here and are filled in anew for each step.
  const std::string session_pin =
      R"({"kind":"session","classGroupId":{class#0},"subjectId":{req#0.0},"timeSlotId":{slot#0}})";
  // A step may use only what the steps above it have left. "Asig X" becomes "Asig Z" and serves
  // rooms, classes and blocks until it is removed near the end of its group; "Copia" takes the
  // clearing commands, so the demo keeps its assignments and rosters; "Vacío" stays empty for the
  // optimizer and the alternatives. Renaming a simultaneous group takes whichever stands first,
  // and the steps after it use the new name. Emptying that group's members is the one call
  // expected to be refused.
  const std::vector<Step> script = {
      // Schools and history.
      {"list_schools", "{}"},
      {"get_school", R"({"id":{demo}})"},
      {"create_school", R"({"name":"Otro"})"},
      {"create_school", R"({"name":"Vacío"})"},
      {"copy_school", R"({"sourceId":{demo},"newName":"Copia"})"},
      {"rename_school", R"({"id":{school=Otro},"newName":"Otro 2"})"},
      {"delete_school", R"({"id":{school=Otro 2}})"},
      {"preview_school_version", R"({"schoolId":{demo},"version":1})"},
      {"list_school_events", R"({"schoolId":{demo},"limit":5})"},
      {"describe_school_history", R"({"schoolId":{demo},"beforeVersion":{version},"limit":5})"},
      {"revert_school_to", R"({"schoolId":{demo},"targetVersion":{version}})"},
      // Departments, subjects, teachers.
      {"add_department", R"({"schoolId":{demo},"name":"Dep X"})"},
      {"rename_department",
       R"({"schoolId":{demo},"departmentId":{department=Dep X},"newName":"Dep Y"})"},
      {"add_subject", R"({"schoolId":{demo},"name":"Asig X"})"},
      {"create_subject",
       R"({"schoolId":{demo},"name":"Asig Y","code":"AY","color":"#123456","departmentId":{department=Dep Y}})"},
      {"rename_subject", R"({"schoolId":{demo},"subjectId":{subject=Asig X},"newName":"Asig Z"})"},
      {"set_subject_code", R"({"schoolId":{demo},"subjectId":{subject=Asig Z},"code":"AZ"})"},
      {"set_subject_color",
       R"({"schoolId":{demo},"subjectId":{subject=Asig Z},"color":"#654321"})"},
      {"set_subject_department",
       R"({"schoolId":{demo},"subjectId":{subject=Asig Z},"departmentId":{department=Dep Y}})"},
      {"add_teacher", R"({"schoolId":{demo},"idCard":"X0001","fullName":"Profe X"})"},
      {"rename_teacher",
       R"({"schoolId":{demo},"teacherId":{teacher=Profe X},"newName":"Profe Y"})"},
      {"set_teacher_id_card",
       R"({"schoolId":{demo},"teacherId":{teacher=Profe Y},"idCard":"X0002"})"},
      {"set_teacher_department",
       R"({"schoolId":{demo},"teacherId":{teacher=Profe Y},"departmentId":null})"},
      {"set_teacher_turn_on_call",
       R"({"schoolId":{demo},"teacherId":{teacher=Profe Y},"turnId":{turn#0},"count":1})"},
      {"set_teacher_slot_avoidance",
       R"({"schoolId":{demo},"teacherId":{teacher=Profe Y},"timeSlotId":{slot#0},"level":"Soft"})"},
      {"set_teacher_slot_avoidances",
       R"({"schoolId":{demo},"teacherId":{teacher=Profe Y},"timeSlotIds":[{slot#1}],"level":"Strong"})"},
      {"clear_teacher_slot_avoidance",
       R"({"schoolId":{demo},"teacherId":{teacher=Profe Y},"timeSlotId":{slot#0}})"},
      // Turns, the bell schedule and rooms.
      {"add_turn", R"({"schoolId":{demo},"name":"Turno X"})"},
      {"rename_turn", R"({"schoolId":{demo},"turnId":{turn=Turno X},"newName":"Turno Y"})"},
      {"reorder_turns", R"({"schoolId":{demo},"orderedIds":{turn*}})"},
      {"set_time_slot_turn",
       R"({"schoolId":{demo},"timeSlotId":{slot#0},"turnId":{turn=Turno Y}})"},
      {"set_time_slots_turn", R"({"schoolId":{demo},"timeSlotIds":[{slot#0}],"turnId":null})"},
      {"add_time_slot",
       R"({"schoolId":{demo},"dayOfWeek":"Saturday","startTime":"09:00","endTime":"10:00","onCallTeachersRequired":0,"kind":"Class"})"},
      {"copy_day_time_slots", R"({"schoolId":{demo},"fromDay":"Saturday","toDays":["Sunday"]})"},
      {"add_time_slot_to_days",
       R"({"schoolId":{demo},"days":["Saturday","Sunday"],"startTime":"10:00","endTime":"11:00","onCallTeachersRequired":0,"kind":"Break"})"},
      {"set_time_slot_on_call_teachers_required",
       R"({"schoolId":{demo},"timeSlotId":{slot@Saturday 09:00},"onCallTeachersRequired":1})"},
      {"remove_time_slot", R"({"schoolId":{demo},"timeSlotId":{slot@Sunday 10:00}})"},
      {"remove_turn", R"({"schoolId":{demo},"turnId":{turn=Turno Y}})"},
      {"add_room", R"({"schoolId":{demo},"name":"Aula X","capacity":30,"subjectIds":[]})"},
      {"rename_room", R"({"schoolId":{demo},"roomId":{room=Aula X},"newName":"Aula Y"})"},
      {"set_room_capacity", R"({"schoolId":{demo},"roomId":{room=Aula Y},"capacity":25})"},
      {"set_room_subjects",
       R"({"schoolId":{demo},"roomId":{room=Aula Y},"subjectIds":[{subject=Asig Z}]})"},
      // Class groups, requirements and assignments.
      {"add_class_group", R"({"schoolId":{demo},"name":"Grupo X","numberOfStudents":20})"},
      {"rename_class_group",
       R"({"schoolId":{demo},"classGroupId":{class=Grupo X},"newName":"Grupo Y"})"},
      {"set_class_group_size",
       R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"numberOfStudents":22})"},
      {"set_class_group_preferred_room",
       R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"roomId":{room=Aula 01}})"},
      {"assign_weekly_subject_requirement",
       R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"subjectId":{subject=Asig Z},"weeklySlots":2})"},
      {"set_subject_requirement_block_pattern",
       R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"subjectId":{subject=Asig Z},"blockPattern":{"kind":"fixedBlocks","blocks":[2]}})"},
      {"assign_teacher_to_class_group",
       R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"subjectId":{subject=Asig Z},"teacherId":{teacher=Profe Y}})"},
      {"assign_co_teacher_to_class_group",
       R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"subjectId":{subject=Asig Z},"coTeacherId":{teacher#0}})"},
      {"remove_co_teacher_from_class_group",
       R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"subjectId":{subject=Asig Z}})"},
      {"remove_teacher_from_class_group",
       R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"teacherId":{teacher=Profe Y}})"},
      {"remove_teacher_from_class_group_subject",
       R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"subjectId":{subject=Asig Z}})"},
      {"block_class_group_slot",
       R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"timeSlotId":{slot#0}})"},
      {"unblock_class_group_slot",
       R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"timeSlotId":{slot#0}})"},
      {"set_class_group_slot_blocks",
       R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"timeSlotIds":[{slot#1}],"blocked":true})"},
      {"copy_class_group_assignments",
       R"({"schoolId":{demo},"fromClassGroupId":{class#0},"toClassGroupIds":[{class=Grupo Y}]})"},
      {"clear_class_assignments", R"({"schoolId":{school=Copia}})"},
      {"remove_weekly_subject_requirement",
       R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"subjectId":{subject=Asig Z}})"},
      {"remove_class_group", R"({"schoolId":{demo},"classGroupId":{class=Grupo Y}})"},
      // Complementary activities.
      {"add_complementary_activity", R"({"schoolId":{demo},"name":"Act X"})"},
      {"create_complementary_activity",
       R"({"schoolId":{demo},"name":"Act Y","code":"AY","color":"#111111","weeklyHours":1,"allTeachers":true,"teacherIds":[],"together":false,"countsAsTeachingLoad":false})"},
      {"rename_complementary_activity",
       R"({"schoolId":{demo},"activityId":{activity=Act X},"name":"Act Z"})"},
      {"set_complementary_activity_code",
       R"({"schoolId":{demo},"activityId":{activity=Act Z},"code":"AZ"})"},
      {"set_complementary_activity_color",
       R"({"schoolId":{demo},"activityId":{activity=Act Z},"color":"#222222"})"},
      {"set_complementary_activity_weekly_hours",
       R"({"schoolId":{demo},"activityId":{activity=Act Z},"weeklyHours":2})"},
      {"set_complementary_activity_participants",
       R"({"schoolId":{demo},"activityId":{activity=Act Z},"allTeachers":false,"teacherIds":[{teacher=Profe Y}]})"},
      {"set_complementary_activity_scheduling",
       R"({"schoolId":{demo},"activityId":{activity=Act Z},"together":true})"},
      {"set_complementary_activity_counts_as_teaching_load",
       R"({"schoolId":{demo},"activityId":{activity=Act Z},"countsAsTeachingLoad":true})"},
      {"remove_complementary_activity", R"({"schoolId":{demo},"activityId":{activity=Act Y}})"},
      // Elective blocks, simultaneous and follows groups.
      {"add_elective_block",
       R"({"schoolId":{demo},"name":"Bloque X","subjectAssignments":[{"subjectId":{subject=Asig Z},"teacherId":{teacher=Profe Y}}],"participatingClassGroupIds":[{class#0}],"weeklySlotsRequired":1})"},
      {"rename_elective_block",
       R"({"schoolId":{demo},"blockId":{block=Bloque X},"newName":"Bloque Y"})"},
      {"set_elective_block_subjects",
       R"({"schoolId":{demo},"blockId":{block=Bloque Y},"subjectAssignments":[[{subject=Asig Z},{teacher=Profe Y}],{"subjectId":{subject=Asig Y},"teacherId":{teacher=Lucía Ferrer (Matemáticas)},"coTeacherId":null}]})"},
      {"set_elective_block_participants",
       R"({"schoolId":{demo},"blockId":{block=Bloque Y},"participatingClassGroupIds":[{class#0},{class#1}]})"},
      {"set_elective_block_weekly_slots",
       R"({"schoolId":{demo},"blockId":{block=Bloque Y},"weeklySlotsRequired":2})"},
      {"set_elective_block_block_pattern",
       R"({"schoolId":{demo},"blockId":{block=Bloque Y},"blockPattern":{"kind":"spread"}})"},
      {"set_elective_block_subject_teacher",
       R"({"schoolId":{demo},"blockId":{block=Bloque Y},"subjectId":{subject=Asig Y},"teacherId":{teacher=Javier Soler (Matemáticas)}})"},
      {"assign_co_teacher_to_elective_subject",
       R"({"schoolId":{demo},"blockId":{block=Bloque Y},"subjectId":{subject=Asig Z},"coTeacherId":{teacher=Clara Molina (Matemáticas)}})"},
      {"remove_co_teacher_from_elective_subject",
       R"({"schoolId":{demo},"blockId":{block=Bloque Y},"subjectId":{subject=Asig Z}})"},
      {"add_simultaneous_group",
       R"({"schoolId":{demo},"name":"Simul X","members":[{"kind":"electiveBlock","blockId":{block=Bloque Y}},{"blockId":{block#0},"kind":"electiveBlock"}]})"},
      {"rename_simultaneous_group",
       R"({"schoolId":{demo},"groupId":{simultaneous#0},"newName":"Simul Y"})"},
      {"set_simultaneous_group_members",
       R"({"schoolId":{demo},"groupId":{simultaneous=Simul Y},"members":[]})", "domain"},
      {"set_simultaneous_group_pattern",
       R"({"schoolId":{demo},"groupId":{simultaneous=Simul Y},"blockPattern":{"kind":"spread"}})"},
      {"remove_simultaneous_group", R"({"schoolId":{demo},"groupId":{simultaneous=Simul Y}})"},
      {"add_follows_group",
       R"({"schoolId":{demo},"name":"Sigue X","before":{"kind":"requirement","classGroupId":{class#0},"subjectId":{req#0.0}},"after":["requirement",{class#0},{req#0.1}],"allowBreak":false})"},
      {"rename_follows_group",
       R"({"schoolId":{demo},"groupId":{follows=Sigue X},"newName":"Sigue Y"})"},
      {"set_follows_group_members",
       R"({"schoolId":{demo},"groupId":{follows=Sigue Y},"before":{"kind":"requirement","classGroupId":{class#0},"subjectId":{req#0.1}},"after":{"kind":"requirement","classGroupId":{class#0},"subjectId":{req#0.0}}})"},
      {"set_follows_group_allow_break",
       R"({"schoolId":{demo},"groupId":{follows=Sigue Y},"allowBreak":true})"},
      {"remove_follows_group", R"({"schoolId":{demo},"groupId":{follows=Sigue Y}})"},
      {"remove_elective_block", R"({"schoolId":{demo},"blockId":{block=Bloque Y}})"},
      {"remove_room", R"({"schoolId":{demo},"roomId":{room=Aula Y}})"},
      {"remove_subject", R"({"schoolId":{demo},"subjectId":{subject=Asig Z}})"},
      {"remove_teacher", R"({"schoolId":{demo},"teacherId":{teacher=Profe Y}})"},
      {"remove_department", R"({"schoolId":{demo},"departmentId":{department=Dep Y}})"},
      // Objectives, validation, pins and repairs.
      {"set_rostering_objectives",
       R"({"schoolId":{demo},"objectives":{"minDailyTeachingSlots":{"enabled":true,"minimum":12}}})"},
      {"validate_roster", R"({"schoolId":{demo}})"},
      {"pin_roster_slot", R"({"schoolId":{demo},"pin":)" + session_pin + "}"},
      {"unpin_roster_slot", R"({"schoolId":{demo},"pin":)" + session_pin + "}"},
      {"pin_roster_slots", R"({"schoolId":{demo},"pins":[)" + session_pin + "]}"},
      {"unpin_roster_slots", R"({"schoolId":{demo},"pins":[)" + session_pin + "]}"},
      {"clear_roster_pins", R"({"schoolId":{demo}})"},
      {"apply_roster_repair",
       R"({"schoolId":{demo},"repair":{"kind":"raiseWeeklyCap","teacher":"Ana","extra":4294967295}})"},
      // Stored rosters and hand edits (the demo's runs are versions 3, 8 and 12).
      {"get_saved_roster", R"({"schoolId":{demo}})"},
      {"list_roster_results", R"({"schoolId":{demo}})"},
      {"get_roster_at_version", R"({"schoolId":{demo},"version":12})"},
      {"open_roster_version", R"({"schoolId":{demo},"version":8})"},
      {"preview_roster_edit",
       R"({"schoolId":{demo},"version":12,"edit":{"kind":"assignOnCall","slot":{slotref#0},"teacherId":{teacher#0}}})"},
      {"apply_roster_edit",
       R"({"schoolId":{demo},"version":12,"edit":{"kind":"assignOnCall","slot":{slotref#0},"teacherId":{teacher#0}}})"},
      {"delete_roster_version", R"({"schoolId":{demo},"version":3})"},
      {"clear_saved_roster", R"({"schoolId":{school=Copia}})"},
      // The long-running commands and the file manager.
      {"export_roster_pdfs", R"({"schoolId":{demo},"outputDir":{folder},"labels":{labels}})"},
      {"reveal_path", R"({"path":{folder}})"},
      {"run_optimizer",
       R"({"schoolId":{school=Vacío},"maxSeconds":0,"onProgress":{"channel":1},"onActivity":{"channel":2}})"},
      {"stop_optimizer", "{}"},
      {"explore_roster_alternatives", R"({"schoolId":{school=Vacío},"maxSeconds":0})"},
  };

  // A set, because some commands have more than one step, such as create_school, and it is the
  // names that are compared in the end.
  std::set<std::string> called;
  for (const Step& step : script) {
    // Resolved right before the call and not for the whole script at the start, since many of the
    // names and ids do not exist until earlier steps have run.
    const std::string payload = resolve(step.payload);
    // Waits for the reply before the next step begins, so its placeholders are read from the
    // finished state. Each call gets channels of its own.
    const Reply reply = start(step.command, payload, std::make_shared<RecordingChannels>()).get();
    // Does not stop the test: the remaining steps still run, so after one failure those that build
    // on it may fail too, and the first one reported is the place to look.
    EXPECT_EQ(outcome_of(reply), step.outcome) << step.command << " " << payload << "\n"
                                               << reply.json;
    // Recorded whatever the outcome, so a failed or refused step still counts as called and is not
    // reported a second time as missing.
    called.insert(step.command);
  }
  std::set<std::string> every_name;
  for (const CommandEntry& entry : command_table()) every_name.insert(std::string(entry.name));
  std::vector<std::string> uncalled;
  // Needs both ranges sorted, which the sets provide. What remains are names in the table that no
  // step used, and comparing them with an empty list prints them in the failure.
  std::ranges::set_difference(every_name, called, std::back_inserter(uncalled));
  EXPECT_EQ(uncalled, std::vector<std::string>{});
  // Catches what the difference cannot: a command that vanished from the table, or two entries
  // under one name. Adding a command takes both a step in the script and a new number here.
  EXPECT_EQ(every_name.size(), 114u);
}

}  // namespace
}  // namespace tessaryn::app::testing
