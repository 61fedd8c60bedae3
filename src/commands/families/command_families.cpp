#include "src/commands/families/command_families.hpp"

namespace tessaryn::app {

std::vector<CommandFamily> command_families() {
  return {optimizer_commands(), school_commands(), pending_commands()};
}

}  // namespace tessaryn::app
