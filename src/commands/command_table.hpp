#pragma once

#include <span>
#include <string_view>

#include "src/commands/command_entry.hpp"

namespace tessaryn::app {

// The 116 commands the page may call, each name once.
std::span<const CommandEntry> command_table();

// The command of exactly this name (bytes compared, case included), or nullptr. Names are 8
// to 50 bytes long, so any other length is unknown without a comparison.
const CommandEntry* find_command(std::string_view name);

}  // namespace tessaryn::app
