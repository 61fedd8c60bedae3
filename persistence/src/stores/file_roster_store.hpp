#pragma once

#include <expected>
#include <filesystem>
#include <memory>

#include "concurrency/src/thread_safety.hpp"
#include "persistence/src/files/file_system.hpp"
#include "persistence/src/layout/roster_file_paths.hpp"
#include "persistence/src/stores/roster_store.hpp"

namespace tessaryn::persistence {

// The roster store in the folder "rosters" of the data directory. Per school: "<id>.json" (the
// latest roster), "<id>.results.jsonl" (the run log) and, in the folder "<id>", per saved
// version "<v>.json" (with its edits applied), "<v>.genesis.json" (its first form) and
// "<v>.edits.jsonl" (its edit log).
//
// A saved version is its first form and its edit log when it has a first form, else its
// "<v>.json" as stored. Every write keeps one of these whole at each step: save_version and
// delete_version take the first form away before the log and the roster, and append_edit makes
// a first form only for a version without edits, so no edit is ever applied twice.
class FileRosterStore final : public RosterStore {
 public:
  // Creates `rosters_folder` with every missing parent and makes the store over it. `files`
  // must outlive the store.
  static std::expected<std::unique_ptr<FileRosterStore>, StoreError> open(
      FileSystem& files, const std::filesystem::path& rosters_folder);

  FileRosterStore(FileSystem& files, std::filesystem::path rosters_folder)
      : files_(files), paths_(std::move(rosters_folder)) {}
  FileRosterStore(const FileRosterStore&) = delete;
  FileRosterStore& operator=(const FileRosterStore&) = delete;

  std::expected<void, PersistenceError> save_latest(const domain::EntityId& school,
                                                    const roster::RosterSolution& roster) override;
  std::expected<std::optional<roster::RosterSolution>, PersistenceError> load_latest(
      const domain::EntityId& school) override;
  std::expected<void, PersistenceError> delete_school(const domain::EntityId& school) override;
  std::expected<void, PersistenceError> save_version(const domain::EntityId& school,
                                                     domain::SchoolVersion version,
                                                     const roster::RosterSolution& roster) override;
  std::expected<void, PersistenceError> delete_version(const domain::EntityId& school,
                                                       domain::SchoolVersion version) override;
  std::expected<void, PersistenceError> delete_latest(const domain::EntityId& school) override;
  std::expected<std::optional<roster::RosterSolution>, PersistenceError> load_version(
      const domain::EntityId& school, domain::SchoolVersion version) override;
  std::expected<bool, PersistenceError> has_version(const domain::EntityId& school,
                                                    domain::SchoolVersion version) override;
  std::expected<std::optional<roster::RosterSolution>, PersistenceError> load_genesis(
      const domain::EntityId& school, domain::SchoolVersion version) override;
  std::expected<void, PersistenceError> append_edit(const domain::EntityId& school,
                                                    domain::SchoolVersion version,
                                                    const roster::RosterEditEnvelope& envelope,
                                                    const roster::RosterSolution& after) override;
  std::expected<std::vector<roster::RosterEditEnvelope>, PersistenceError> list_edits(
      const domain::EntityId& school, domain::SchoolVersion version) override;
  std::expected<void, PersistenceError> append_result(
      const domain::EntityId& school, const roster::RosterResultSummary& summary) override;
  std::expected<std::vector<roster::RosterResultSummary>, PersistenceError> list_results(
      const domain::EntityId& school) override;

 private:
  // Set at construction and only read after.
  FileSystem& files_;
  const RosterFilePaths paths_;
  // Held by every writing operation for its whole run: it guards the store's files rather
  // than a member.
  concurrency::Mutex write_lock_;
};

}  // namespace tessaryn::persistence
