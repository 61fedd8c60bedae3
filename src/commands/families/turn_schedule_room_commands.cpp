/*
 * Binds the commands that edit a school's turns, time slots and rooms to operations of the school
 * service. Every handler here follows one path: answer_service_call reads the arguments in the
 * listed order, calls the operation and resolves with the school view, so the page can redraw from
 * the reply without a second call. A bad argument or a service error rejects the call instead. The
 * handlers add no checks of their own, so rules on names, times or capacities are not found here.
 */
#include "src/commands/families/command_families.hpp"
#include "src/commands/service_call.hpp"

namespace tessaryn::app {

const CommandFamily& turn_schedule_room_commands() {
  // Filled once, on the first call, and handed out by reference from then on.
  static const CommandFamily family = {
      {"add_turn",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::add_turn,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"name", arguments::text});
       }},
      {"rename_turn",
       [](const AppState& state, Invocation& call) {
         // The school and the turn go through the same reader, so swapping the two specs would
         // still compile and would look for the turn's id among the schools. The order must be
         // that of the operation's parameters.
         answer_service_call(state, call, &application::SchoolService::rename_turn,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"turnId", arguments::entity_id},
                             Required{"newName", arguments::text});
       }},
      {"remove_turn",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::remove_turn,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"turnId", arguments::entity_id});
       }},
      {"reorder_turns",
       [](const AppState& state, Invocation& call) {
         // The ids arrive as one list in the order the page wants; the list is passed on as read,
         // with no sorting or removal of duplicates in the handler.
         answer_service_call(state, call, &application::SchoolService::reorder_turns,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"orderedIds", arguments::entity_ids});
       }},
      {"set_time_slot_turn",
       [](const AppState& state, Invocation& call) {
         // The slot must be named but the turn may be left out, so the operation has to accept a
         // call without a turn.
         answer_service_call(state, call, &application::SchoolService::set_time_slot_turn,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"timeSlotId", arguments::entity_id},
                             Optional{"turnId", arguments::entity_id});
       }},
      {"set_time_slots_turn",
       [](const AppState& state, Invocation& call) {
         // The form for several slots: one list of slot ids and a single optional turn that goes
         // with the whole list.
         answer_service_call(state, call, &application::SchoolService::set_time_slots_turn,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"timeSlotIds", arguments::entity_ids},
                             Optional{"turnId", arguments::entity_id});
       }},
      {"add_time_slot",
       [](const AppState& state, Invocation& call) {
         // Start and end are both plain text to the reader, so nothing at this point would notice
         // if their two specs changed places. A text that is no time of day also gets past the
         // reader and is left to the operation.
         answer_service_call(state, call, &application::SchoolService::add_time_slot,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"dayOfWeek", arguments::day_of_week},
                             Required{"startTime", arguments::text},
                             Required{"endTime", arguments::text},
                             Required{"onCallTeachersRequired", arguments::i32},
                             Required{"kind", arguments::slot_kind});
       }},
      {"add_time_slot_to_days",
       [](const AppState& state, Invocation& call) {
         // Differs from add_time_slot in taking a list under "days" in place of the single
         // "dayOfWeek"; the times, the on-call number and the kind keep the same keys and readers.
         // One service call covers all the days, so the page gets one reply.
         answer_service_call(
             state, call, &application::SchoolService::add_time_slot_to_days, payloads::school_view,
             Required{"schoolId", arguments::entity_id}, Required{"days", arguments::days_of_week},
             Required{"startTime", arguments::text}, Required{"endTime", arguments::text},
             Required{"onCallTeachersRequired", arguments::i32},
             Required{"kind", arguments::slot_kind});
       }},
      {"copy_day_time_slots",
       [](const AppState& state, Invocation& call) {
         // One source day and a list of target days, each with its own reader: a single target
         // still has to be sent in the list form.
         answer_service_call(state, call, &application::SchoolService::copy_day_time_slots,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"fromDay", arguments::day_of_week},
                             Required{"toDays", arguments::days_of_week});
       }},
      {"remove_time_slot",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::remove_time_slot,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"timeSlotId", arguments::entity_id});
       }},
      {"set_time_slot_on_call_teachers_required",
       [](const AppState& state, Invocation& call) {
         // Uses the same key and reader for the number as the two commands that add slots, so the
         // page can send the value in one form throughout.
         answer_service_call(state, call,
                             &application::SchoolService::set_time_slot_on_call_teachers_required,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"timeSlotId", arguments::entity_id},
                             Required{"onCallTeachersRequired", arguments::i32});
       }},
      {"add_room",
       [](const AppState& state, Invocation& call) {
         // The subject list is required, so a room without subjects needs the key to be present as
         // well; leaving it out rejects the call before the service is reached.
         answer_service_call(
             state, call, &application::SchoolService::add_room, payloads::school_view,
             Required{"schoolId", arguments::entity_id}, Required{"name", arguments::text},
             Required{"capacity", arguments::i32}, Required{"subjectIds", arguments::entity_ids});
       }},
      {"rename_room",
       [](const AppState& state, Invocation& call) {
         // Room and school ids share a reader, as with turns, so only the order of the specs keeps
         // them apart.
         answer_service_call(state, call, &application::SchoolService::rename_room,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"roomId", arguments::entity_id},
                             Required{"newName", arguments::text});
       }},
      {"remove_room",
       [](const AppState& state, Invocation& call) {
         answer_service_call(state, call, &application::SchoolService::remove_room,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"roomId", arguments::entity_id});
       }},
      {"set_room_capacity",
       [](const AppState& state, Invocation& call) {
         // The number is handed over as read; neither this handler nor answer_service_call tests
         // it against a lower or upper bound.
         answer_service_call(state, call, &application::SchoolService::set_room_capacity,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"roomId", arguments::entity_id},
                             Required{"capacity", arguments::i32});
       }},
      {"set_room_subjects",
       [](const AppState& state, Invocation& call) {
         // Takes the full list under the same key as add_room, and the handler makes no comparison
         // with the subjects the room had before.
         answer_service_call(state, call, &application::SchoolService::set_room_subjects,
                             payloads::school_view, Required{"schoolId", arguments::entity_id},
                             Required{"roomId", arguments::entity_id},
                             Required{"subjectIds", arguments::entity_ids});
       }},
  };
  return family;
}

}  // namespace tessaryn::app
