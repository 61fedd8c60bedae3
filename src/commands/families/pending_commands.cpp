/*
 * Binds each listed command name to answer_unavailable, so a call to one of them is rejected with
 * a text that carries the name, before any argument is read or any service operation runs.
 */
#include "src/commands/families/command_families.hpp"
#include "src/commands/families/unavailable_command.hpp"

namespace tessaryn::app {

// Commands whose operations or argument readers are not wired up yet.
const CommandFamily& pending_commands() {
  // Built on the first call only; later calls get a reference to the same table, which lives until
  // the program ends.
  static const CommandFamily family = {
      {"add_elective_block", CommandMode::ordinary, answer_unavailable},
      {"set_elective_block_subjects", CommandMode::ordinary, answer_unavailable},
      {"add_simultaneous_group", CommandMode::ordinary, answer_unavailable},
      {"set_simultaneous_group_members", CommandMode::ordinary, answer_unavailable},
      {"add_follows_group", CommandMode::ordinary, answer_unavailable},
      {"set_follows_group_members", CommandMode::ordinary, answer_unavailable},
      {"validate_roster", CommandMode::ordinary, answer_unavailable},
      {"apply_roster_edit", CommandMode::ordinary, answer_unavailable},
      {"preview_roster_edit", CommandMode::ordinary, answer_unavailable},
  };
  return family;
}

}  // namespace tessaryn::app
