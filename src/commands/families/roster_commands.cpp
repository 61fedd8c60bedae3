/*
 * Binds roster command names to operations of the school service. Each handler picks an operation,
 * an encoder for its result and the arguments to read; answer_service_call then reads them, calls
 * the operation and answers the reply. The handlers keep no state of their own: the service and
 * the running optimizer come from AppState, the payload and the reply from the Invocation.
 * Applying and previewing a roster edit take one more step, a check that turns the call down while
 * a run is on for the same school.
 */
#include "src/commands/families/command_families.hpp"
#include "src/commands/service_call.hpp"
#include "src/state/run_slot.hpp"

namespace tessaryn::app {
namespace {

// Travels inside a ServiceError, so the page gets it through service_error_object, unlike a bad
// argument, which is rejected as plain text.
constexpr std::string_view kEditDuringRun =
    "the optimizer is running for this school; edit its rosters once the run has ended";

// A run stores its roster at the version it started from, over the roster there and its hand
// edits: while the optimizer runs for a school, the hand-edit `operation` is refused for it
// rather than undone without a word when the run ends. It runs once the arguments have read.
template <class Operation>
auto refused_during_run(const AppState& state, Operation operation) {
  // Has the shape answer_service_call expects of an operation, the service first and then the
  // argument values, so it can stand in for a member function pointer. It holds `state` by
  // reference and must not outlive it; the handlers below use it up within one call. The return
  // type is spelled out because one branch returns std::unexpected and the other the operation's
  // own result, and deduction fails on two different types.
  return [&state, operation](const application::SchoolService& service,
                             const domain::EntityId& school, const auto&... rest)
             -> decltype(std::invoke(operation, service, school, rest...)) {
    // The local shared_ptr keeps the audience alive while its description is read, even if the run
    // ends meanwhile.
    const std::shared_ptr<RunAudience> run = state.running_optimizer->audience();
    // The null test comes first, since without a run there is no description to read. With a run
    // on school A, an edit of A is refused while an edit of school B goes on to the service.
    if (run != nullptr && run->description().school == school) {
      return std::unexpected(
          application::ServiceError::invalid_argument(std::string(kEditDuringRun)));
    }
    // std::invoke is what lets a member function pointer be called on `service`; the remaining
    // values follow in the order they were read.
    return std::invoke(operation, service, school, rest...);
  };
}

}  // namespace

const CommandFamily& roster_commands() {
  // Built on first use and shared by all later calls, so a handler must take whatever belongs to
  // one call from its two parameters.
  static const CommandFamily family = {
      {"set_rostering_objectives",
       [](const AppState& state, Invocation& call) {
         // The values reach the operation by position, so the specs must stand in the order of its
         // parameters: the school first, then the objectives. The quoted names serve only to find
         // the values in the payload.
         answer_service_call(state, call, &application::SchoolService::set_rostering_objectives,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"objectives", arguments::rostering_objectives});
       }},
      {"validate_roster",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::validate_roster,
                             payloads::validation_report,
                             Required{"schoolId", arguments::entity_id});
       }},
      {"pin_roster_slot",
       [](const AppState& state, Invocation& call) {
         // Takes one pin under "pin"; the command for several takes them under "pins" with a
         // reader of its own.
         answer_service_call(state, call, &application::SchoolService::pin_roster_slot,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"pin", arguments::roster_pin});
       }},
      {"pin_roster_slots",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::pin_roster_slots,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"pins", arguments::roster_pins});
       }},
      {"unpin_roster_slot",
       [](const AppState& state, Invocation& call) {
         // Uses the same key and reader as pin_roster_slot, so the value that set a pin also fits
         // the call that lifts it.
         answer_service_call(state, call, &application::SchoolService::unpin_roster_slot,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"pin", arguments::roster_pin});
       }},
      {"unpin_roster_slots",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::unpin_roster_slots,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"pins", arguments::roster_pins});
       }},
      {"clear_roster_pins",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::clear_roster_pins,
                             payloads::school_view, Required{"schoolId", arguments::entity_id});
       }},
      {"get_saved_roster",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::get_saved_roster,
                             payloads::optional_roster_solution,
                             Required{"schoolId", arguments::entity_id});
       }},
      {"get_roster_at_version",
       [](const AppState& state, Invocation& call) {
         // Shares its encoder with get_saved_roster and open_roster_version, so the page can read
         // all three results with the same code.
         answer_service_call(state, call, &application::SchoolService::get_roster_at_version,
                             payloads::optional_roster_solution,
                             Required{"schoolId", arguments::entity_id},
                             Required{"version", arguments::u64});
       }},
      {"list_roster_results",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::list_roster_results,
                             payloads::roster_result_entries,
                             Required{"schoolId", arguments::entity_id});
       }},
      {"open_roster_version",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::open_roster_version,
                             payloads::optional_roster_solution,
                             Required{"schoolId", arguments::entity_id},
                             Required{"version", arguments::u64});
       }},
      {"delete_roster_version",
       [](const AppState& state, Invocation& call) {
         // The operation yields no value, so the page gets JSON null and the encoder is never
         // called; nullptr merely fills its place. Should the operation start to return a value,
         // this line would stop compiling until it names a real encoder.
         answer_service_call(state, call, &application::SchoolService::delete_roster_version,
                             nullptr, Required{"schoolId", arguments::entity_id},
                             Required{"version", arguments::u64});
       }},
      {"clear_saved_roster",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::clear_saved_roster, nullptr,
                             Required{"schoolId", arguments::entity_id});
       }},
      {"apply_roster_edit",
       [](const AppState& state, Invocation& call) {
         // The arguments are read before the wrapper runs, so a malformed edit sent during a run
         // is rejected for its argument, not with the message about the optimizer.
         answer_service_call(
             state, call, refused_during_run(state, &application::SchoolService::apply_roster_edit),
             payloads::roster_edit_outcome, Required{"schoolId", arguments::entity_id},
             Required{"version", arguments::u64}, Required{"edit", arguments::roster_edit_command});
       }},
      {"preview_roster_edit",
       [](const AppState& state, Invocation& call) {
         // Goes through the same check as applying an edit. The two results have different
         // encoders, which is why the wrapper takes its return type from the operation it holds.
         answer_service_call(
             state, call, refused_during_run(state, &application::SchoolService::preview_roster_edit),
             payloads::validation_issues, Required{"schoolId", arguments::entity_id},
             Required{"version", arguments::u64}, Required{"edit", arguments::roster_edit_command});
       }},
      {"apply_roster_repair",
       [](const AppState& state, Invocation& call) {
         // Answers with the whole school view, where apply_roster_edit answers with the outcome of
         // the edit.
         answer_service_call(state, call, &application::SchoolService::apply_roster_repair,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"repair", arguments::roster_repair});
       }},
  };
  return family;
}

}  // namespace tessaryn::app
