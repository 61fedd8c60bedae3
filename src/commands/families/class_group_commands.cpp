/*
 * Binds the page's class group commands to SchoolService operations. Each entry pairs a name with
 * a handler that passes answer_service_call the operation, the view used for the answer and the
 * arguments to read. The arguments are listed in reading order, which must also suit the
 * operation's parameters: a key serves lookup and error texts and does not tie a value to a
 * parameter. Since most ids share the type EntityId, two swapped lines could still compile. Each
 * command starts with schoolId and answers with school_view.
 */
#include "src/commands/families/command_families.hpp"
#include "src/commands/service_call.hpp"

namespace tessaryn::app {

// Built once, on the first call, and then shared, so the returned reference stays valid. Entries
// set only the name and handler, which leaves admit null and makes them ordinary commands run on
// the calling thread. The lambdas capture nothing, as they must convert to plain function
// pointers; what they need comes through state and call.
const CommandFamily& class_group_commands() {
  static const CommandFamily family = {
      {"add_class_group",
       [](const AppState& state, Invocation& call) {
         // Reading stops at the first failure: with a valid schoolId, a number for name and text
         // for numberOfStudents, the rejection mentions name alone.
         answer_service_call(state, call, &application::SchoolService::add_class_group,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"name", arguments::text},
                             Required{"numberOfStudents", arguments::i32});
       }},
      {"rename_class_group",
       [](const AppState& state, Invocation& call) {
         // The key is newName, not the name of add_class_group. A call that sends name instead
         // gets "invalid args `newName` for command `rename_class_group`: command
         // rename_class_group missing required key newName".
         answer_service_call(state, call, &application::SchoolService::rename_class_group,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"classGroupId", arguments::entity_id},
                             Required{"newName", arguments::text});
       }},
      {"remove_class_group",
       [](const AppState& state, Invocation& call) {
         // The group is addressed by school and id, never by its name.
         answer_service_call(state, call, &application::SchoolService::remove_class_group,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"classGroupId", arguments::entity_id});
       }},
      {"set_class_group_size",
       [](const AppState& state, Invocation& call) {
         // Uses the same key and reader as add_class_group, so a count is accepted in the same
         // forms in both places. This handler adds no range check of its own.
         answer_service_call(state, call, &application::SchoolService::set_class_group_size,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"classGroupId", arguments::entity_id},
                             Required{"numberOfStudents", arguments::i32});
       }},
      {"set_class_group_preferred_room",
       [](const AppState& state, Invocation& call) {
         // roomId is the one optional argument in this family. Absent and null both reach the
         // operation as no room, so the page cannot tell the two apart; any other value must still
         // read as an id, or the call is rejected.
         answer_service_call(state, call,
                             &application::SchoolService::set_class_group_preferred_room,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"classGroupId", arguments::entity_id},
                             Optional{"roomId", arguments::entity_id});
       }},
      {"assign_weekly_subject_requirement",
       [](const AppState& state, Invocation& call) {
         // A requirement is addressed by class group and subject together; the commands below that
         // change one subject's entry use the same pair.
         answer_service_call(
             state, call, &application::SchoolService::assign_weekly_subject_requirement,
             payloads::school_view, Required{"schoolId", arguments::entity_id},
             Required{"classGroupId", arguments::entity_id},
             Required{"subjectId", arguments::entity_id}, Required{"weeklySlots", arguments::i32});
       }},
      {"remove_weekly_subject_requirement",
       [](const AppState& state, Invocation& call) {
         // The pair of ids is enough here, so weeklySlots is not asked for.
         answer_service_call(state, call,
                             &application::SchoolService::remove_weekly_subject_requirement,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"classGroupId", arguments::entity_id},
                             Required{"subjectId", arguments::entity_id});
       }},
      {"set_subject_requirement_block_pattern",
       [](const AppState& state, Invocation& call) {
         // The pattern is an object, such as {"kind": "spread"}, and is read after the three ids,
         // so a bad id is reported before a bad pattern.
         answer_service_call(state, call,
                             &application::SchoolService::set_subject_requirement_block_pattern,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"classGroupId", arguments::entity_id},
                             Required{"subjectId", arguments::entity_id},
                             Required{"blockPattern", arguments::block_pattern});
       }},
      {"assign_teacher_to_class_group",
       [](const AppState& state, Invocation& call) {
         // Four ids of one type in a row: exchanging subjectId and teacherId would pass the
         // compiler and both readers, so keep this order in step with the operation's parameters.
         answer_service_call(state, call,
                             &application::SchoolService::assign_teacher_to_class_group,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"classGroupId", arguments::entity_id},
                             Required{"subjectId", arguments::entity_id},
                             Required{"teacherId", arguments::entity_id});
       }},
      {"remove_teacher_from_class_group",
       [](const AppState& state, Invocation& call) {
         // Names the teacher but no subject; the next command does the reverse. The two have
         // different third keys and are not interchangeable.
         answer_service_call(state, call,
                             &application::SchoolService::remove_teacher_from_class_group,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"classGroupId", arguments::entity_id},
                             Required{"teacherId", arguments::entity_id});
       }},
      {"remove_teacher_from_class_group_subject",
       [](const AppState& state, Invocation& call) {
         // Names the subject but no teacher, so the caller need not know who is assigned.
         answer_service_call(state, call,
                             &application::SchoolService::remove_teacher_from_class_group_subject,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"classGroupId", arguments::entity_id},
                             Required{"subjectId", arguments::entity_id});
       }},
      {"assign_co_teacher_to_class_group",
       [](const AppState& state, Invocation& call) {
         // The key is coTeacherId, while assign_teacher_to_class_group reads teacherId; sending
         // the wrong one is rejected as a missing key.
         answer_service_call(state, call,
                             &application::SchoolService::assign_co_teacher_to_class_group,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"classGroupId", arguments::entity_id},
                             Required{"subjectId", arguments::entity_id},
                             Required{"coTeacherId", arguments::entity_id});
       }},
      {"remove_co_teacher_from_class_group",
       [](const AppState& state, Invocation& call) {
         // Takes no coTeacherId: class group and subject identify the assignment, as in the
         // removal by subject above.
         answer_service_call(state, call,
                             &application::SchoolService::remove_co_teacher_from_class_group,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"classGroupId", arguments::entity_id},
                             Required{"subjectId", arguments::entity_id});
       }},
      // Replaces each listed class group's requirements with the source's as they stand, weekly
      // slots, block pattern, teacher and co-teacher included, and adds it to the source's
      // elective blocks.
      {"copy_class_group_assignments",
       [](const AppState& state, Invocation& call) {
         // One source and a list of targets. The source is read first, so if both are malformed
         // the rejection names fromClassGroupId.
         answer_service_call(state, call, &application::SchoolService::copy_class_group_assignments,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"fromClassGroupId", arguments::entity_id},
                             Required{"toClassGroupIds", arguments::entity_ids});
       }},
      {"clear_class_assignments",
       [](const AppState& state, Invocation& call) {
         // The school is the whole scope. A classGroupId sent along is not read and does not
         // narrow the call.
         answer_service_call(state, call, &application::SchoolService::clear_class_assignments,
                             payloads::school_view, Required{"schoolId", arguments::entity_id});
       }},
      {"block_class_group_slot",
       [](const AppState& state, Invocation& call) {
         // Handles a single slot, given by its id rather than by day and time.
         answer_service_call(state, call, &application::SchoolService::block_class_group_slot,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"classGroupId", arguments::entity_id},
                             Required{"timeSlotId", arguments::entity_id});
       }},
      {"unblock_class_group_slot",
       [](const AppState& state, Invocation& call) {
         // Reads the same keys as block_class_group_slot; only the operation differs, so the two
         // entries should change together.
         answer_service_call(state, call, &application::SchoolService::unblock_class_group_slot,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"classGroupId", arguments::entity_id},
                             Required{"timeSlotId", arguments::entity_id});
       }},
      {"set_class_group_slot_blocks",
       [](const AppState& state, Invocation& call) {
         // One flag covers the whole list, so blocking some slots and unblocking others takes two
         // calls. The key is the plural timeSlotIds and expects a list even for one slot.
         answer_service_call(state, call, &application::SchoolService::set_class_group_slot_blocks,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"classGroupId", arguments::entity_id},
                             Required{"timeSlotIds", arguments::entity_ids},
                             Required{"blocked", arguments::boolean});
       }},
  };
  // Hands out the shared list by reference, without copying it.
  return family;
}

}  // namespace tessaryn::app
