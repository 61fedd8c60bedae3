#include "src/commands/families/command_families.hpp"

namespace tessaryn::app {

const CommandFamily& school_commands() {
  static const CommandFamily family = {};
  return family;
}

}  // namespace tessaryn::app
