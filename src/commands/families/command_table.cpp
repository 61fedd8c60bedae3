/*
 * Joins the families into one table, built once on the first lookup and shared afterwards, and
 * finds commands in it by exact name.
 */
#include "src/commands/command_table.hpp"

#include <vector>

#include "src/commands/families/command_families.hpp"

namespace tessaryn::app {
namespace {

constexpr std::size_t kShortestName = 8;
// set_complementary_activity_counts_as_teaching_load has exactly 50 characters; a longer name
// would be in the table, yet find_command would answer null for it.
constexpr std::size_t kLongestName = 50;

std::vector<CommandEntry> all_commands() {
  std::vector<CommandEntry> table;
  for (const CommandFamily& family : command_families()) {
    table.insert(table.end(), family.begin(), family.end());
  }
  return table;
}

}  // namespace

std::span<const CommandEntry> command_table() {
  static const std::vector<CommandEntry> table = all_commands();
  return table;
}

const CommandEntry* find_command(std::string_view name) {
  if (name.size() < kShortestName || name.size() > kLongestName) return nullptr;
  for (const CommandEntry& entry : command_table()) {
    if (entry.name.size() == name.size() && entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace tessaryn::app
