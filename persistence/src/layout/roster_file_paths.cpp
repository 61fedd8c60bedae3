/*
 * Turns a school id and, for some files, a version into paths below the rosters folder, without
 * touching the disk. Files kept once per school sit directly in the root, while files kept per
 * version sit in a subfolder named after the id.
 */
#include "persistence/src/layout/roster_file_paths.hpp"

#include <string>

namespace tessaryn::persistence {

std::filesystem::path RosterFilePaths::latest(const domain::EntityId& school) const {
  return root_ / (school.to_string() + ".json");
}

std::filesystem::path RosterFilePaths::run_log(const domain::EntityId& school) const {
  return root_ / (school.to_string() + ".results.jsonl");
}

std::filesystem::path RosterFilePaths::versions_folder(const domain::EntityId& school) const {
  return root_ / school.to_string();
}

std::filesystem::path RosterFilePaths::version(const domain::EntityId& school,
                                               domain::SchoolVersion version) const {
  return versions_folder(school) / (std::to_string(version) + ".json");
}

std::filesystem::path RosterFilePaths::genesis(const domain::EntityId& school,
                                               domain::SchoolVersion version) const {
  // Version 3 gives "3.genesis.json" beside "3.json"; both end in ".json", so a scan of the folder
  // by that ending alone would match both.
  return versions_folder(school) / (std::to_string(version) + ".genesis.json");
}

std::filesystem::path RosterFilePaths::edit_log(const domain::EntityId& school,
                                                domain::SchoolVersion version) const {
  return versions_folder(school) / (std::to_string(version) + ".edits.jsonl");
}

}  // namespace tessaryn::persistence
