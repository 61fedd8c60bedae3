/*
 * Exercises the turn, bell-schedule and room commands in one ordered script on the demo school,
 * each step expected to answer "ok". A turn and a room are added, renamed, used and removed, and
 * the weekend receives time slots that later steps find by day and start time. Those lookups
 * depend on the slots that the earlier steps added.
 */
#include "every_command_script.hpp"

namespace tessaryn::app::testing {
namespace {

// Slot 0 is put in Turno Y and then given a null turn, so that slot no longer refers to the turn
// when remove_turn runs.
TEST_F(EveryCommandTest, TurnBellScheduleAndRoomCommandsAnswerValidCallsThroughTheRealService) {
  // {turn*} expands to a whole JSON array, brackets included, so it stands without brackets of its
  // own. {slot@Sunday 10:00} comes from add_time_slot_to_days, whereas the copied Saturday slot
  // starts at 09:00.
  run_script(
      turn_schedule_room_commands(),
      {
          // What the steps need from other families.
          {"add_subject", R"({"schoolId":{demo},"name":"Asig Z"})"},
          // Turns, the bell schedule and rooms.
          {"add_turn", R"({"schoolId":{demo},"name":"Turno X"})"},
          {"rename_turn", R"({"schoolId":{demo},"turnId":{turn=Turno X},"newName":"Turno Y"})"},
          {"reorder_turns", R"({"schoolId":{demo},"orderedIds":{turn*}})"},
          {"set_time_slot_turn",
           R"({"schoolId":{demo},"timeSlotId":{slot#0},"turnId":{turn=Turno Y}})"},
          {"set_time_slots_turn", R"({"schoolId":{demo},"timeSlotIds":[{slot#0}],"turnId":null})"},
          {"add_time_slot",
           R"({"schoolId":{demo},"dayOfWeek":"Saturday","startTime":"09:00","endTime":"10:00","onCallTeachersRequired":0,"kind":"Class"})"},
          {"copy_day_time_slots",
           R"({"schoolId":{demo},"fromDay":"Saturday","toDays":["Sunday"]})"},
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
          {"remove_room", R"({"schoolId":{demo},"roomId":{room=Aula Y}})"},
      });
}

}  // namespace
}  // namespace tessaryn::app::testing
