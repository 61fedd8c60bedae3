#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "concurrency/src/thread_safety.hpp"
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
//
// A school with a record but no head file (stored before histories existed) gets a history at
// version 0 from its record on first use, under the store lock. What an earlier history left
// without its head is set aside beside it first ("<id>.set-aside-<n>"), never overwritten.
class FileSchoolEventStore final : public SchoolEventStore {
 public:
  static constexpr domain::SchoolVersion kSnapshotInterval = 200;

  // Creates the "schools" and "history" folders below the data directory when missing and
  // makes the store. `files` and `diagnostics` (where a damaged or inconsistent snapshot is
  // reported, a line each time a load meets it) must outlive the store.
  static std::expected<std::unique_ptr<FileSchoolEventStore>, StoreError> open(
      FileSystem& files, const std::filesystem::path& data_directory, std::ostream& diagnostics);

  FileSchoolEventStore(FileSystem& files, std::filesystem::path data_directory,
                       std::ostream& diagnostics)
      : files_(files), paths_(std::move(data_directory)), diagnostics_(diagnostics) {}
  FileSchoolEventStore(const FileSchoolEventStore&) = delete;
  FileSchoolEventStore& operator=(const FileSchoolEventStore&) = delete;

  std::expected<std::vector<domain::SchoolMemento>, PersistenceError> list_schools() override;
  std::expected<LoadedSchool, PersistenceError> load(const domain::EntityId& school) override;
  std::expected<LoadedSchool, PersistenceError> load_at(const domain::EntityId& school,
                                                        domain::SchoolVersion version) override;
  std::expected<void, PersistenceError> create(const domain::EntityId& school,
                                               const domain::SchoolMemento& initial) override;
  std::expected<void, PersistenceError> append(const domain::EntityId& school,
                                               const EventEnvelope& envelope,
                                               const domain::SchoolMemento& after) override;
  std::expected<std::vector<EventEnvelope>, PersistenceError> list_events(
      const domain::EntityId& school, std::optional<domain::SchoolVersion> before,
      std::optional<std::uint64_t> limit) override;
  std::expected<void, PersistenceError> delete_school(const domain::EntityId& school) override;

 private:
  // What a school's history folder holds when it has no head file.
  enum class HeadlessHistory {
    absent,         // no folder
    unfinished,     // what a create that stopped before its head left: no change in the log
    holds_changes,  // a log with changes whose head is lost
  };

  // The head, giving a school that has only its record a history at version 0 first. NotFound
  // only when the school has neither record nor history; a history with changes but no head
  // is damaged. Takes the lock only when the head is missing.
  std::expected<HeadFile, PersistenceError> ensure_history(const domain::EntityId& school)
      EXCLUDES(write_lock_);
  // The same for an operation that holds the lock.
  std::expected<HeadFile, PersistenceError> ensure_history_locked(const domain::EntityId& school)
      REQUIRES(write_lock_);
  // The history at version 0 of a school that has a record and no head.
  std::expected<void, PersistenceError> migrate_record(const domain::EntityId& school)
      REQUIRES(write_lock_);
  std::expected<void, PersistenceError> init_history(const domain::EntityId& school,
                                                     const domain::SchoolMemento& memento)
      REQUIRES(write_lock_);
  std::expected<std::optional<HeadFile>, PersistenceError> read_head(
      const domain::EntityId& school);
  std::expected<HeadlessHistory, PersistenceError> headless_history(const domain::EntityId& school)
      REQUIRES(write_lock_);
  // Moves a headless history that holds changes out of the way under a free name.
  std::expected<void, PersistenceError> set_aside_history(const domain::EntityId& school)
      REQUIRES(write_lock_);
  // The school at `target` from the newest snapshot at or below it and the log's lines after
  // it; at the head those are read from the log's end.
  std::expected<domain::School, PersistenceError> rebuild_at_version(const domain::EntityId& school,
                                                                     domain::SchoolVersion target,
                                                                     domain::SchoolVersion head);
  // The current record of the school named `id_text` (a record file's name without ".json")
  // rebuilt from its history; none when the name is no id or the history does not load.
  std::optional<domain::SchoolMemento> load_listed_history(const std::string& id_text);
  // Cuts the log back to its lines at or below the head's version.
  std::expected<void, PersistenceError> drop_uncommitted_lines(const domain::EntityId& school,
                                                               domain::SchoolVersion head)
      REQUIRES(write_lock_);
  // Writes `line` and a line feed to the diagnostics, whole, from any operation.
  void report(const std::string& line) EXCLUDES(diagnostics_lock_);

  // Set at construction and only read after.
  FileSystem& files_;
  const SchoolFilePaths paths_;
  // Held by every writing operation for its whole run, and by a migration: it guards the
  // store's files rather than a member.
  concurrency::Mutex write_lock_;
  // Reads report on it too, at once.
  concurrency::Mutex diagnostics_lock_;
  std::ostream& diagnostics_ GUARDED_BY(diagnostics_lock_);
};

}  // namespace tessaryn::persistence
