#pragma once

#include <expected>
#include <filesystem>
#include <mutex>

#include "persistence/src/files/file_system.hpp"
#include "persistence/src/layout/school_file_paths.hpp"
#include "persistence/src/stores/head_file.hpp"
#include "persistence/src/stores/school_event_store.hpp"

namespace tessaryn::persistence {

// The school event store in the data directory: per school a current record, a head file, an
// append-only event log and gzip snapshots (0, then every multiple of 200).
//
// The head file is the commit point: an append writes it last, and only log lines at or below
// its version count. Lines above it, or a torn final line, are left by an append that failed;
// the next append cuts them off before adding its own line.
class FileSchoolEventStore final : public SchoolEventStore {
 public:
  static constexpr domain::SchoolVersion kSnapshotInterval = 200;

  // Creates the "schools" and "history" folders below the data directory when missing.
  static std::expected<void, StoreError> prepare(FileSystem& files,
                                                 const std::filesystem::path& data_directory);

  // `files` must outlive the store.
  FileSchoolEventStore(FileSystem& files, std::filesystem::path data_directory)
      : files_(files), paths_(std::move(data_directory)) {}
  FileSchoolEventStore(const FileSchoolEventStore&) = delete;
  FileSchoolEventStore& operator=(const FileSchoolEventStore&) = delete;

  std::expected<LoadedSchool, PersistenceError> load(const domain::EntityId& school) override;
  std::expected<void, PersistenceError> create(const domain::EntityId& school,
                                               const domain::SchoolMemento& initial) override;
  std::expected<void, PersistenceError> append(const domain::EntityId& school,
                                               const EventEnvelope& envelope,
                                               const domain::SchoolMemento& after) override;

 private:
  // NotFound when the school has neither record nor history; Other when it has a history
  // without a readable head.
  std::expected<HeadFile, PersistenceError> read_head(const domain::EntityId& school);
  std::expected<domain::School, PersistenceError> rebuild_at_version(const domain::EntityId& school,
                                                                     domain::SchoolVersion target);
  // Cuts the log back to its lines at or below the head's version.
  std::expected<void, PersistenceError> drop_uncommitted_lines(const domain::EntityId& school,
                                                               domain::SchoolVersion head);

  FileSystem& files_;
  SchoolFilePaths paths_;
  // Held by every writing operation for its whole run.
  std::mutex write_lock_;
};

}  // namespace tessaryn::persistence
