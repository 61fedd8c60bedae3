/*
 * Hands out distinct names by numbering repeats: claiming "A" three times gives "A", "A (2)" and
 * "A (3)".
 */
#include "exporters/src/files/used_names.hpp"

namespace tessaryn::exporters {

std::string UsedNames::claim(std::string_view name) {
  std::string candidate(name);
  for (unsigned number = 2; taken_.contains(candidate); ++number) {
    candidate = std::string(name) + " (" + std::to_string(number) + ")";
  }
  taken_.insert(candidate);
  return candidate;
}

}  // namespace tessaryn::exporters
