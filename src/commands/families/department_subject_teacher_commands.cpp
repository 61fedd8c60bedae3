/*
 * Maps the commands for departments, subjects and teachers to methods of the school service. A
 * handler holds no logic of its own: it names the service method, the reply builder and the
 * argument readers, and answer_service_call does the rest. The readers follow the parameter order
 * of the service method, while the quoted keys are the names the caller sends, so a key can be
 * told apart from a parameter but must not change alone. Every command here starts with schoolId
 * and answers with payloads::school_view.
 */
#include "src/commands/families/command_families.hpp"
#include "src/commands/service_call.hpp"

namespace tessaryn::app {

const CommandFamily& department_subject_teacher_commands() {
  // Initialized once, on the first call. The table in command_table.cpp copies these entries, so
  // nothing changed here later would reach a lookup.
  static const CommandFamily family = {
      {"add_department",
       [](const AppState& state, Invocation& call) {
         // The service method is passed as a member pointer, from which its parameter types are
         // known; a reader of another type in the list would not fit the call.
         answer_service_call(state, call, &application::SchoolService::add_department,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"name", arguments::text});
       }},
      {"rename_department",
       [](const AppState& state, Invocation& call) {
         // The new text travels under the key newName here, while rename_complementary_activity
         // uses name; the two keys are not interchangeable.
         answer_service_call(state, call, &application::SchoolService::rename_department,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"departmentId", arguments::entity_id},
                             Required{"newName", arguments::text});
       }},
      {"remove_department",
       [](const AppState& state, Invocation& call) {
         // Both ids use the same reader, so their order is not checked by the compiler: the school
         // comes first, then the item inside it.
         answer_service_call(state, call, &application::SchoolService::remove_department,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"departmentId", arguments::entity_id});
       }},
      {"add_subject",
       [](const AppState& state, Invocation& call) {
         // Takes a name alone; a caller that also has a code, color or department uses
         // create_subject.
         answer_service_call(state, call, &application::SchoolService::add_subject,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"name", arguments::text});
       }},
      {"create_subject",
       [](const AppState& state, Invocation& call) {
         // Any of the last three arguments can be left out, and each is passed separately. A call
         // with a name and a color, for example, reaches the service with an empty code, the
         // color, and an empty department. Code and color are both optional texts, so swapping
         // their readers would still compile.
         answer_service_call(state, call, &application::SchoolService::create_subject,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"name", arguments::text}, Optional{"code", arguments::text},
                             Optional{"color", arguments::text},
                             Optional{"departmentId", arguments::entity_id});
       }},
      {"rename_subject",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::rename_subject,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"subjectId", arguments::entity_id},
                             Required{"newName", arguments::text});
       }},
      {"remove_subject",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::remove_subject,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"subjectId", arguments::entity_id});
       }},
      {"set_subject_color",
       [](const AppState& state, Invocation& call) {
         // Unlike in create_subject, the color must be given, as must the code in the command
         // after this one.
         answer_service_call(state, call, &application::SchoolService::set_subject_color,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"subjectId", arguments::entity_id},
                             Required{"color", arguments::text});
       }},
      {"set_subject_code",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::set_subject_code,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"subjectId", arguments::entity_id},
                             Required{"code", arguments::text});
       }},
      {"set_subject_department",
       [](const AppState& state, Invocation& call) {
         // The department is optional although it is the value being set, so a call can name a
         // subject and no department. The service then receives an empty optional in its place.
         answer_service_call(state, call, &application::SchoolService::set_subject_department,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"subjectId", arguments::entity_id},
                             Optional{"departmentId", arguments::entity_id});
       }},
      {"add_teacher",
       [](const AppState& state, Invocation& call) {
         // idCard and fullName are both plain texts, so only their order here keeps the card
         // number from being passed as the name.
         answer_service_call(state, call, &application::SchoolService::add_teacher,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"idCard", arguments::text},
                             Required{"fullName", arguments::text});
       }},
      {"rename_teacher",
       [](const AppState& state, Invocation& call) {
         // The teacher is found by id, not by card number or old name, so neither has to be sent
         // with a rename.
         answer_service_call(state, call, &application::SchoolService::rename_teacher,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"teacherId", arguments::entity_id},
                             Required{"newName", arguments::text});
       }},
      {"remove_teacher",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::remove_teacher,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"teacherId", arguments::entity_id});
       }},
      {"set_teacher_id_card",
       [](const AppState& state, Invocation& call) {
         // The card number can be changed without touching the teacher's id, which is what the
         // other teacher commands refer to.
         answer_service_call(state, call, &application::SchoolService::set_teacher_id_card,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"teacherId", arguments::entity_id},
                             Required{"idCard", arguments::text});
       }},
      {"set_teacher_department",
       [](const AppState& state, Invocation& call) {
         // As with a subject, the department may be left out, and the service is then called
         // without one.
         answer_service_call(state, call, &application::SchoolService::set_teacher_department,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"teacherId", arguments::entity_id},
                             Optional{"departmentId", arguments::entity_id});
       }},
      {"set_teacher_turn_on_call",
       [](const AppState& state, Invocation& call) {
         // The count belongs to a pair of teacher and turn, so a teacher with two turns needs two
         // calls. Three ids in a row share one reader and must stay in this order. The count is a
         // signed 32-bit integer, and no range is applied to it here.
         answer_service_call(state, call, &application::SchoolService::set_teacher_turn_on_call,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"teacherId", arguments::entity_id},
                             Required{"turnId", arguments::entity_id},
                             Required{"count", arguments::i32});
       }},
      {"set_teacher_slot_avoidance",
       [](const AppState& state, Invocation& call) {
         // A single slot takes a required level, read by its own reader rather than as free text.
         // Taking a level away again is a separate command, since this one cannot be sent without
         // a level.
         answer_service_call(state, call, &application::SchoolService::set_teacher_slot_avoidance,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"teacherId", arguments::entity_id},
                             Required{"timeSlotId", arguments::entity_id},
                             Required{"level", arguments::avoidance_level});
       }},
      {"clear_teacher_slot_avoidance",
       [](const AppState& state, Invocation& call) {
         // Needs no level: the teacher and the time slot are enough to say which entry is meant.
         answer_service_call(state, call, &application::SchoolService::clear_teacher_slot_avoidance,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"teacherId", arguments::entity_id},
                             Required{"timeSlotId", arguments::entity_id});
       }},
      {"set_teacher_slot_avoidances",
       [](const AppState& state, Invocation& call) {
         // The form for several slots at once: one level goes with the whole list, so slots that
         // need different levels need separate calls. The level is optional here, unlike in
         // set_teacher_slot_avoidance, and its absence is passed on to the service.
         answer_service_call(state, call, &application::SchoolService::set_teacher_slot_avoidances,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"teacherId", arguments::entity_id},
                             Required{"timeSlotIds", arguments::entity_ids},
                             Optional{"level", arguments::avoidance_level});
       }},
  };
  return family;
}

}  // namespace tessaryn::app
