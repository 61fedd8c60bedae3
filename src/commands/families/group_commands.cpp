/*
 * Maps the commands for elective blocks, simultaneous groups and follows groups to methods of the
 * school service. The three kinds share one shape: a command that adds, others that change one
 * aspect each, and one that removes. Structured arguments such as subject assignments, members and
 * block patterns have readers of their own, so the service receives typed values and not raw JSON.
 * Readers are listed in the parameter order of the service method. Each entry here names its mode,
 * CommandMode::ordinary, and answers with payloads::school_view after a call that begins with
 * schoolId.
 */
#include "src/commands/families/command_families.hpp"
#include "src/commands/service_call.hpp"

namespace tessaryn::app {

const CommandFamily& group_commands() {
  // A function-local static is initialized once even when several threads make the first call, and
  // the reference returned below stays valid until the program ends.
  static const CommandFamily family = {
      {"add_elective_block", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // Adds a block with its subjects, its class groups and its weekly slots in one call. No
         // block pattern is taken here; that is given afterwards by
         // set_elective_block_block_pattern, which needs the id of a block that exists.
         answer_service_call(
             state, call, &application::SchoolService::add_elective_block, payloads::school_view,
             Required{"schoolId", arguments::entity_id}, Required{"name", arguments::text},
             Required{"subjectAssignments", arguments::elective_subject_assignments},
             Required{"participatingClassGroupIds", arguments::entity_ids},
             Required{"weeklySlotsRequired", arguments::i32});
       }},
      {"set_elective_block_subjects", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // Uses the same reader as the add command, so an assignment list has one JSON form for
         // both. A change to that reader affects the two together.
         answer_service_call(
             state, call, &application::SchoolService::set_elective_block_subjects,
             payloads::school_view, Required{"schoolId", arguments::entity_id},
             Required{"blockId", arguments::entity_id},
             Required{"subjectAssignments", arguments::elective_subject_assignments});
       }},
      {"rename_elective_block", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // The block is named by blockId, and the new text comes last under newName. Passing the
         // readers in another order would hand the text to a parameter that expects an id.
         answer_service_call(state, call, &application::SchoolService::rename_elective_block,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"blockId", arguments::entity_id},
                             Required{"newName", arguments::text});
       }},
      {"remove_elective_block", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // The block alone is named; its subjects and class groups are not part of the request.
         answer_service_call(state, call, &application::SchoolService::remove_elective_block,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"blockId", arguments::entity_id});
       }},
      {"set_elective_block_participants", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // Takes a list of class group ids under the same key as the add command, so a caller can
         // build both requests from the same data.
         answer_service_call(state, call,
                             &application::SchoolService::set_elective_block_participants,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"blockId", arguments::entity_id},
                             Required{"participatingClassGroupIds", arguments::entity_ids});
       }},
      {"set_elective_block_weekly_slots", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // The slots are read as a signed 32-bit integer. Neither this handler nor the one that
         // adds a block compares the number with the block pattern.
         answer_service_call(state, call,
                             &application::SchoolService::set_elective_block_weekly_slots,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"blockId", arguments::entity_id},
                             Required{"weeklySlotsRequired", arguments::i32});
       }},
      {"set_elective_block_block_pattern", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // The doubled word in the name is no slip to tidy up: the command sets the block pattern
         // of an elective block, and callers look it up by this exact string.
         answer_service_call(state, call,
                             &application::SchoolService::set_elective_block_block_pattern,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"blockId", arguments::entity_id},
                             Required{"blockPattern", arguments::block_pattern});
       }},
      {"set_elective_block_subject_teacher", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // A subject inside a block is addressed by two ids, the block and the subject. The
         // teacher may be left out, in which case the service receives an empty optional instead
         // of an id.
         answer_service_call(
             state, call, &application::SchoolService::set_elective_block_subject_teacher,
             payloads::school_view, Required{"schoolId", arguments::entity_id},
             Required{"blockId", arguments::entity_id}, Required{"subjectId", arguments::entity_id},
             Optional{"teacherId", arguments::entity_id});
       }},
      {"assign_co_teacher_to_elective_subject", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // The co-teacher is required here, unlike the teacher in the command above, so taking one
         // away has its own command. All four ids are read alike and depend on their order.
         answer_service_call(
             state, call, &application::SchoolService::assign_co_teacher_to_elective_subject,
             payloads::school_view, Required{"schoolId", arguments::entity_id},
             Required{"blockId", arguments::entity_id}, Required{"subjectId", arguments::entity_id},
             Required{"coTeacherId", arguments::entity_id});
       }},
      {"remove_co_teacher_from_elective_subject", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // No co-teacher id is taken: the block and the subject must be enough for the service to
         // tell whom to remove.
         answer_service_call(state, call,
                             &application::SchoolService::remove_co_teacher_from_elective_subject,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"blockId", arguments::entity_id},
                             Required{"subjectId", arguments::entity_id});
       }},
      {"add_simultaneous_group", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // The members are read as one structured list, so the group is created together with them
         // and not filled by later calls.
         answer_service_call(state, call, &application::SchoolService::add_simultaneous_group,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"name", arguments::text},
                             Required{"members", arguments::simultaneous_members});
       }},
      {"set_simultaneous_group_members", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // Shares the member reader with the add command. The name and the pattern are left out of
         // the request, as each has its own command.
         answer_service_call(state, call,
                             &application::SchoolService::set_simultaneous_group_members,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"groupId", arguments::entity_id},
                             Required{"members", arguments::simultaneous_members});
       }},
      {"rename_simultaneous_group", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // From here to the end groupId stands for a simultaneous group or a follows group,
         // depending on the command; the key does not tell which.
         answer_service_call(state, call, &application::SchoolService::rename_simultaneous_group,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"groupId", arguments::entity_id},
                             Required{"newName", arguments::text});
       }},
      {"set_simultaneous_group_pattern", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // Reads blockPattern with the same reader as elective blocks, so both kinds of group
         // accept the same JSON form.
         answer_service_call(state, call,
                             &application::SchoolService::set_simultaneous_group_pattern,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"groupId", arguments::entity_id},
                             Required{"blockPattern", arguments::block_pattern});
       }},
      {"remove_simultaneous_group", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::remove_simultaneous_group,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"groupId", arguments::entity_id});
       }},
      {"add_follows_group", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // The two sides of the order are separate arguments of the same type. Swapping before and
         // after would compile and reverse the order that the group asks for.
         answer_service_call(state, call, &application::SchoolService::add_follows_group,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"name", arguments::text},
                             Required{"before", arguments::follows_member},
                             Required{"after", arguments::follows_member},
                             Required{"allowBreak", arguments::boolean});
       }},
      {"set_follows_group_members", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // Both sides have to be sent even when one of them changes. allowBreak is not part of
         // this request, so a caller changes it through set_follows_group_allow_break.
         answer_service_call(state, call, &application::SchoolService::set_follows_group_members,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"groupId", arguments::entity_id},
                             Required{"before", arguments::follows_member},
                             Required{"after", arguments::follows_member});
       }},
      {"rename_follows_group", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::rename_follows_group,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"groupId", arguments::entity_id},
                             Required{"newName", arguments::text});
       }},
      {"set_follows_group_allow_break", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // The flag is required, so a call states the value it wants; there is no toggling, and
         // sending the same call twice asks for the same value.
         answer_service_call(
             state, call, &application::SchoolService::set_follows_group_allow_break,
             payloads::school_view, Required{"schoolId", arguments::entity_id},
             Required{"groupId", arguments::entity_id}, Required{"allowBreak", arguments::boolean});
       }},
      {"remove_follows_group", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         // Takes just the group id, so the request says nothing about the members named as before
         // and after.
         answer_service_call(state, call, &application::SchoolService::remove_follows_group,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"groupId", arguments::entity_id});
       }},
  };
  return family;
}

}  // namespace tessaryn::app
