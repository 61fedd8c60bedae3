#pragma once

#include <filesystem>

#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/school_version.hpp"

namespace tessaryn::persistence {

// Where the roster store keeps each file below its folder "rosters". Names are built from a
// parsed id in canonical text and a decimal version only.
class RosterFilePaths {
 public:
  explicit RosterFilePaths(std::filesystem::path rosters_folder)
      : root_(std::move(rosters_folder)) {}

  const std::filesystem::path& root() const { return root_; }

  std::filesystem::path latest(const domain::EntityId& school) const;   // <id>.json
  std::filesystem::path run_log(const domain::EntityId& school) const;  // <id>.results.jsonl
  std::filesystem::path versions_folder(const domain::EntityId& school) const;  // <id>
  // <id>/<version>.json, .genesis.json and .edits.jsonl
  std::filesystem::path version(const domain::EntityId& school,
                                domain::SchoolVersion version) const;
  std::filesystem::path genesis(const domain::EntityId& school,
                                domain::SchoolVersion version) const;
  std::filesystem::path edit_log(const domain::EntityId& school,
                                 domain::SchoolVersion version) const;

 private:
  std::filesystem::path root_;
};

}  // namespace tessaryn::persistence
