#include "src/commands/families/command_families.hpp"
#include "src/commands/service_call.hpp"

namespace tessaryn::app {

const CommandFamily& roster_commands() {
  static const CommandFamily family = {
      {"set_rostering_objectives", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::set_rostering_objectives,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"objectives", arguments::rostering_objectives});
       }},
      {"validate_roster", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::validate_roster,
                             payloads::validation_report,
                             Required{"schoolId", arguments::entity_id});
       }},
      {"pin_roster_slot", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::pin_roster_slot,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"pin", arguments::roster_pin});
       }},
      {"pin_roster_slots", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::pin_roster_slots,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"pins", arguments::roster_pins});
       }},
      {"unpin_roster_slot", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::unpin_roster_slot,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"pin", arguments::roster_pin});
       }},
      {"unpin_roster_slots", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::unpin_roster_slots,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"pins", arguments::roster_pins});
       }},
      {"clear_roster_pins", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::clear_roster_pins,
                             payloads::school_view, Required{"schoolId", arguments::entity_id});
       }},
      {"get_saved_roster", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::get_saved_roster,
                             payloads::optional_roster_solution,
                             Required{"schoolId", arguments::entity_id});
       }},
      {"get_roster_at_version", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::get_roster_at_version,
                             payloads::optional_roster_solution,
                             Required{"schoolId", arguments::entity_id},
                             Required{"version", arguments::u64});
       }},
      {"list_roster_results", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::list_roster_results,
                             payloads::roster_result_entries,
                             Required{"schoolId", arguments::entity_id});
       }},
      {"open_roster_version", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::open_roster_version,
                             payloads::optional_roster_solution,
                             Required{"schoolId", arguments::entity_id},
                             Required{"version", arguments::u64});
       }},
      {"delete_roster_version", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::delete_roster_version,
                             nullptr, Required{"schoolId", arguments::entity_id},
                             Required{"version", arguments::u64});
       }},
      {"clear_saved_roster", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::clear_saved_roster, nullptr,
                             Required{"schoolId", arguments::entity_id});
       }},
      {"apply_roster_edit", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(
             state, call, &application::SchoolService::apply_roster_edit,
             payloads::roster_edit_outcome, Required{"schoolId", arguments::entity_id},
             Required{"version", arguments::u64}, Required{"edit", arguments::roster_edit_command});
       }},
      {"preview_roster_edit", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(
             state, call, &application::SchoolService::preview_roster_edit,
             payloads::validation_issues, Required{"schoolId", arguments::entity_id},
             Required{"version", arguments::u64}, Required{"edit", arguments::roster_edit_command});
       }},
      {"apply_roster_repair", CommandMode::ordinary,
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::apply_roster_repair,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"repair", arguments::roster_repair});
       }},
  };
  return family;
}

}  // namespace tessaryn::app
