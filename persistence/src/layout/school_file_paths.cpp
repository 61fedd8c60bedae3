/*
 * Builds the paths of a school's record and history below the data directory, and reads a version
 * back out of a snapshot's file name. The record lies under schools, while the head, event log and
 * snapshots share one history folder per school. The functions only compute names and create
 * nothing on disk.
 */
#include "persistence/src/layout/school_file_paths.hpp"

#include <string>

#include "persistence/src/layout/decimal_name.hpp"

namespace tessaryn::persistence {
namespace {

// Used both to write and to parse snapshot names, so the two directions stay in step.
constexpr std::string_view kSnapshotExtension = ".json.gz";

}  // namespace

std::filesystem::path SchoolFilePaths::schools_folder() const { return root_ / "schools"; }

std::filesystem::path SchoolFilePaths::record(const domain::EntityId& school) const {
  return schools_folder() / (school.to_string() + ".json");
}

std::filesystem::path SchoolFilePaths::history_folder() const { return root_ / "history"; }

std::filesystem::path SchoolFilePaths::history(const domain::EntityId& school) const {
  return history_folder() / school.to_string();
}

std::filesystem::path SchoolFilePaths::head(const domain::EntityId& school) const {
  return history(school) / "head.json";
}

std::filesystem::path SchoolFilePaths::event_log(const domain::EntityId& school) const {
  return history(school) / "events.jsonl";
}

std::filesystem::path SchoolFilePaths::snapshots_folder(const domain::EntityId& school) const {
  return history(school) / "snapshots";
}

std::filesystem::path SchoolFilePaths::snapshot(const domain::EntityId& school,
                                                domain::SchoolVersion version) const {
  return snapshots_folder(school) / (std::to_string(version) + std::string(kSnapshotExtension));
}

std::optional<domain::SchoolVersion> SchoolFilePaths::snapshot_version(std::string_view file_name) {
  if (!file_name.ends_with(kSnapshotExtension)) return std::nullopt;
  // "12.json.gz" leaves "12" and gives 12; "012.json.gz" and a bare ".json.gz" give nothing.
  file_name.remove_suffix(kSnapshotExtension.size());
  return parse_canonical_decimal(file_name);
}

}  // namespace tessaryn::persistence
