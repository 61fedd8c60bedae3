/*
 * Binds the commands that list, create, copy, rename and delete schools, and those that look
 * through a school's versions or go back to one, to operations of the school service. Each handler
 * passes its operation, encoder and argument specs to answer_service_call, which reads the
 * payload, makes the call and answers it exactly once. Nothing is kept between calls here.
 */
#include "src/commands/families/command_families.hpp"
#include "src/commands/service_call.hpp"

namespace tessaryn::app {

const CommandFamily& school_commands() {
  static const CommandFamily family = {
      {"list_schools",
       [](const AppState& state, Invocation& call) {
         // Without specs no values are read, and the operation is called with the service alone.
         answer_service_call(state, call, &application::SchoolService::list_schools,
                             payloads::school_summaries);
       }},
      {"get_school",
       [](const AppState& state, Invocation& call) {
         // The school's key is "id" here and in the rename and delete commands, but "schoolId" in
         // the version and history commands; the page has to send the exact key.
         answer_service_call(state, call, &application::SchoolService::get_school,
                             payloads::school_view, Required{"id", arguments::entity_id});
       }},
      {"create_school",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::create_school,
                             payloads::school_summary, Required{"name", arguments::text});
       }},
      {"copy_school",
       [](const AppState& state, Invocation& call) {
         // The source comes before the new name, as the operation takes them by position. The
         // result uses the encoder of create_school, so the page can handle a copy like a new
         // school.
         answer_service_call(state, call, &application::SchoolService::copy_school,
                             payloads::school_summary, Required{"sourceId", arguments::entity_id},
                             Required{"newName", arguments::text});
       }},
      {"rename_school",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::rename_school,
                             payloads::school_view, Required{"id", arguments::entity_id},
                             Required{"newName", arguments::text});
       }},
      {"delete_school",
       [](const AppState& state, Invocation& call) {
         // A deleted school leaves nothing to encode: nullptr stands in for the encoder and the
         // page gets JSON null.
         answer_service_call(state, call, &application::SchoolService::delete_school, nullptr,
                             Required{"id", arguments::entity_id});
       }},
      {"preview_school_version",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::preview_school_version,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"version", arguments::u64});
       }},
      {"list_school_events",
       [](const AppState& state, Invocation& call) {
         // Both trailing arguments may be left out, yet each keeps its place in the call, so their
         // order here still has to match the operation's parameters.
         answer_service_call(
             state, call, &application::SchoolService::list_school_events,
             payloads::school_event_entries, Required{"schoolId", arguments::entity_id},
             Optional{"beforeVersion", arguments::u64}, Optional{"limit", arguments::usize});
       }},
      {"revert_school_to",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::revert_school_to,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"targetVersion", arguments::u64});
       }},
      {"describe_school_history",
       [](const AppState& state, Invocation& call) {
         // Takes the same two optional arguments as list_school_events, but encodes its entries in
         // a different form, so the two results are not interchangeable.
         answer_service_call(state, call, &application::SchoolService::describe_school_history,
                             payloads::history_entries, Required{"schoolId", arguments::entity_id},
                             Optional{"beforeVersion", arguments::u64},
                             Optional{"limit", arguments::usize});
       }},
  };
  return family;
}

}  // namespace tessaryn::app
