#include "src/commands/families/command_families.hpp"
#include "src/commands/families/unavailable_command.hpp"

namespace tessaryn::app {

const CommandFamily& optimizer_commands() {
  static const CommandFamily family = {
      {"run_optimizer", CommandMode::long_running, answer_unavailable},
      {"stop_optimizer", CommandMode::ordinary, answer_unavailable},
      {"explore_roster_alternatives", CommandMode::long_running, answer_unavailable},
      {"export_roster_pdfs", CommandMode::long_running, answer_unavailable},
      {"reveal_path", CommandMode::ordinary, answer_unavailable},
  };
  return family;
}

}  // namespace tessaryn::app
