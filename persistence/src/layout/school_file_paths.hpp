#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/school_version.hpp"

namespace tessaryn::persistence {

// Where the school event store keeps each file below the data directory. Every name is built
// from a parsed id, written in its canonical text, and a decimal version, never from text a
// caller passed in, so no name can leave its folder.
class SchoolFilePaths {
 public:
  explicit SchoolFilePaths(std::filesystem::path data_directory)
      : root_(std::move(data_directory)) {}

  const std::filesystem::path& root() const { return root_; }

  std::filesystem::path schools_folder() const;                           // schools
  std::filesystem::path record(const domain::EntityId& school) const;     // schools/<id>.json
  std::filesystem::path history_folder() const;                           // history
  std::filesystem::path history(const domain::EntityId& school) const;    // history/<id>
  std::filesystem::path head(const domain::EntityId& school) const;       // .../head.json
  std::filesystem::path event_log(const domain::EntityId& school) const;  // .../events.jsonl
  std::filesystem::path snapshots_folder(const domain::EntityId& school) const;  // .../snapshots
  // .../snapshots/<version>.json.gz
  std::filesystem::path snapshot(const domain::EntityId& school,
                                 domain::SchoolVersion version) const;

  // The version a snapshot file name stands for: "<canonical decimal>.json.gz" only.
  static std::optional<domain::SchoolVersion> snapshot_version(std::string_view file_name);

 private:
  std::filesystem::path root_;
};

}  // namespace tessaryn::persistence
