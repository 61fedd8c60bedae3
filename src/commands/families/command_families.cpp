/*
 * Gathers the families into one list by value; each family is copied, and this order becomes the
 * order of the command table.
 */
#include "src/commands/families/command_families.hpp"

namespace tessaryn::app {

std::vector<CommandFamily> command_families() {
  return {optimizer_commands(),
          school_commands(),
          department_subject_teacher_commands(),
          complementary_commands(),
          turn_schedule_room_commands(),
          class_group_commands(),
          group_commands(),
          roster_commands()};
}

}  // namespace tessaryn::app
