/*
 * Runs the roster commands in one script: objectives, validation, pins, a repair, and then the
 * stored rosters with a hand edit. The same session is pinned and unpinned twice, first through
 * the single commands and then through the list ones. The steps use the demo's stored versions, so
 * a version must not be deleted before the steps that read it.
 */
#include "every_command_script.hpp"

namespace tessaryn::app::testing {
namespace {

TEST_F(EveryCommandTest, RosterCommandsAnswerValidCallsThroughTheRealService) {
  // The placeholders stay unresolved here; run_script resolves them after the text has been joined
  // into a step's payload.
  const std::string session_pin =
      R"({"kind":"session","classGroupId":{class#0},"subjectId":{req#0.0},"timeSlotId":{slot#0}})";
  // clear_saved_roster works on Copia, which leaves the demo's own rosters alone. The repair's
  // extra value, 4294967295, is the largest unsigned 32-bit number.
  run_script(
      roster_commands(),
      {
          // What the steps need from other families.
          {"copy_school", R"({"sourceId":{demo},"newName":"Copia"})"},
          // Objectives, validation, pins and repairs; stored rosters and hand edits (the demo's
          // runs are versions 3, 8 and 12).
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
      });
}

}  // namespace
}  // namespace tessaryn::app::testing
