#pragma once

#include <vector>

#include "src/commands/command_entry.hpp"

namespace tessaryn::app {

// The command families, each in the file of its own name.
const CommandFamily& optimizer_commands();
const CommandFamily& school_commands();
const CommandFamily& department_subject_teacher_commands();
const CommandFamily& complementary_commands();
const CommandFamily& turn_schedule_room_commands();
const CommandFamily& class_group_commands();
const CommandFamily& group_commands();
const CommandFamily& roster_commands();

// Every family, in table order.
std::vector<CommandFamily> command_families();

}  // namespace tessaryn::app
