/*
 * Keeps rosters as JSON files per school: one latest roster, saved versions with an edit log each,
 * and a log of run results. Each write takes the write lock for its whole run and renders its new
 * text before it replaces or extends a file, while the loads and lists read without the lock.
 * Writes of several steps carry one result through them, so a step runs only if the one before it
 * succeeded and the first failure is what the caller gets. A version must be saved before it can
 * be edited; append_edit then keeps its first form, its log and its roster file in step.
 */
#include "persistence/src/stores/file_roster_store.hpp"

#include <string>
#include <utility>

#include "persistence/src/files/atomic_file.hpp"
#include "persistence/src/files/log_file.hpp"
#include "persistence/src/files/stored_record_limit.hpp"
#include "persistence/src/files/text_file.hpp"
#include "persistence/src/records/record_files.hpp"

namespace tessaryn::persistence {
namespace {

using roster::RosterSolution;

// An empty optional means that there is no such file, which the loads pass on as a plain answer
// rather than an error. The lift call turns the file layer's StoreError into the PersistenceError
// of the store's interface.
std::expected<std::optional<RosterSolution>, PersistenceError> read_roster_file(
    FileSystem& files, const std::filesystem::path& path) {
  return lift(read_record_file(files, path, RosterSolution::table()));
}

}  // namespace

std::expected<std::unique_ptr<FileRosterStore>, StoreError> FileRosterStore::open(
    FileSystem& files, const std::filesystem::path& rosters_folder) {
  if (auto made = files.create_directories(rosters_folder); !made) {
    return std::unexpected(made.error());
  }
  return std::make_unique<FileRosterStore>(files, rosters_folder);
}

std::expected<void, PersistenceError> FileRosterStore::save_latest(const domain::EntityId& school,
                                                                   const RosterSolution& roster) {
  concurrency::MutexLock lock(write_lock_);
  // The folder is made again although open made it, so a save still works when the folder was
  // removed while the store was in use.
  if (auto made = lift(files_.create_directories(paths_.root())); !made) return made;
  auto text = lift(json_step(RosterSolution::write_json_pretty(roster)));
  if (!text) return std::unexpected(text.error());
  return lift(replace_file_atomic(files_, paths_.latest(school), *text));
}

std::expected<std::optional<RosterSolution>, PersistenceError> FileRosterStore::load_latest(
    const domain::EntityId& school) {
  return read_roster_file(files_, paths_.latest(school));
}

std::expected<void, PersistenceError> FileRosterStore::delete_school(
    const domain::EntityId& school) {
  concurrency::MutexLock lock(write_lock_);
  // The latest roster goes first, then the run log, then the folder with every saved version. A
  // failure stops the chain, so what comes later stays on disk and a repeated call can remove it.
  auto step = files_.remove_file(paths_.latest(school));
  if (step) step = files_.remove_file(paths_.run_log(school));
  if (step) step = files_.remove_all(paths_.versions_folder(school));
  return lift(step);
}

std::expected<void, PersistenceError> FileRosterStore::save_version(const domain::EntityId& school,
                                                                    domain::SchoolVersion version,
                                                                    const RosterSolution& roster) {
  concurrency::MutexLock lock(write_lock_);
  auto text = lift(json_step(RosterSolution::write_json_pretty(roster)));
  if (!text) return std::unexpected(text.error());
  // The size is checked before the first removal below. A roster too large to store therefore
  // leaves an earlier save of the same version, with its first form and edits, as it was.
  if (auto fits = lift(check_stored_record_size(*text)); !fits) return fits;
  // Without its first form the version is its roster file as stored, edits included; without
  // the edit log as well it is ready to take the new roster, first as roster, then as first form.
  auto step = files_.create_directories(paths_.versions_folder(school));
  if (step) step = files_.remove_file(paths_.genesis(school, version));
  if (step) step = files_.remove_file(paths_.edit_log(school, version));
  if (step) step = replace_file_atomic(files_, paths_.version(school, version), *text);
  if (step) step = replace_file_atomic(files_, paths_.genesis(school, version), *text);
  return lift(step);
}

std::expected<void, PersistenceError> FileRosterStore::delete_version(
    const domain::EntityId& school, domain::SchoolVersion version) {
  concurrency::MutexLock lock(write_lock_);
  // The first form goes first: until the roster file goes, the version reads as it stood.
  auto step = files_.remove_file(paths_.genesis(school, version));
  if (step) step = files_.remove_file(paths_.edit_log(school, version));
  // The roster file goes last because has_version and append_edit look for it alone: until this
  // step succeeds the version still counts as present, and the delete can be called again.
  if (step) step = files_.remove_file(paths_.version(school, version));
  return lift(step);
}

std::expected<void, PersistenceError> FileRosterStore::delete_latest(
    const domain::EntityId& school) {
  concurrency::MutexLock lock(write_lock_);
  return lift(files_.remove_file(paths_.latest(school)));
}

std::expected<std::optional<RosterSolution>, PersistenceError> FileRosterStore::load_version(
    const domain::EntityId& school, domain::SchoolVersion version) {
  return read_roster_file(files_, paths_.version(school, version));
}

std::expected<bool, PersistenceError> FileRosterStore::has_version(const domain::EntityId& school,
                                                                   domain::SchoolVersion version) {
  return lift(files_.exists(paths_.version(school, version)));
}

std::expected<std::optional<RosterSolution>, PersistenceError> FileRosterStore::load_genesis(
    const domain::EntityId& school, domain::SchoolVersion version) {
  return read_roster_file(files_, paths_.genesis(school, version));
}

std::expected<void, PersistenceError> FileRosterStore::append_edit(
    const domain::EntityId& school, domain::SchoolVersion version,
    const roster::RosterEditEnvelope& envelope, const RosterSolution& after) {
  concurrency::MutexLock lock(write_lock_);
  const std::filesystem::path roster_path = paths_.version(school, version);
  const std::filesystem::path genesis_path = paths_.genesis(school, version);
  const std::filesystem::path log_path = paths_.edit_log(school, version);

  // The roster is read as text, not parsed, since it is needed only as proof that the version
  // exists and as the exact content of a first form. Its presence also means that the version's
  // folder exists, so no folder is made here.
  auto current = lift(read_text_file(files_, roster_path));
  if (!current) return std::unexpected(current.error());
  if (!*current) return std::unexpected(PersistenceError::not_found());
  auto stored_edits = lift(count_nonblank_lines(files_, log_path));
  if (!stored_edits) return std::unexpected(stored_edits.error());
  // Edits are numbered from 1 without gaps, and the log's line count is the number of the last
  // one. With two edits stored only number 3 is taken; 2 or 4 gives a conflict that names 3 as
  // expected. The count holds until the append because the write lock is kept.
  if (envelope.seq != *stored_edits + 1) {
    return std::unexpected(PersistenceError::conflict(*stored_edits + 1, envelope.seq));
  }
  auto line = lift(json_step(roster::RosterEditEnvelope::write_json(envelope)));
  if (!line) return std::unexpected(line.error());
  auto text = lift(json_step(RosterSolution::write_json_pretty(after)));
  if (!text) return std::unexpected(text.error());
  // Both texts must fit before either is written, else the log could gain an edit whose resulting
  // roster cannot be stored.
  for (const std::string* stored : {&*line, &*text}) {
    if (auto fits = lift(check_stored_record_size(*stored)); !fits) return fits;
  }

  auto has_genesis = lift(files_.exists(genesis_path));
  if (!has_genesis) return std::unexpected(has_genesis.error());
  // The roster file holds the first form only while there are no edits; with edits and no
  // first form (a save_version cut off) the version goes on as its roster file.
  if (!*has_genesis && *stored_edits == 0) {
    if (auto kept = lift(replace_file_atomic(files_, genesis_path, **current)); !kept) return kept;
  }
  // The log is written before the roster file. Where a first form exists, a failure between the
  // two loses nothing, as the first form and the log already give the edited roster. It also means
  // that a failed call may have stored its edit, and the same number then meets a conflict.
  auto step = append_json_line(files_, log_path, *line);
  if (step) step = replace_file_atomic(files_, roster_path, *text);
  return lift(step);
}

std::expected<std::vector<roster::RosterEditEnvelope>, PersistenceError>
FileRosterStore::list_edits(const domain::EntityId& school, domain::SchoolVersion version) {
  return lift(read_json_lines(files_, paths_.edit_log(school, version),
                              roster::RosterEditEnvelope::table()));
}

std::expected<void, PersistenceError> FileRosterStore::append_result(
    const domain::EntityId& school, const roster::RosterResultSummary& summary) {
  concurrency::MutexLock lock(write_lock_);
  auto line = lift(json_step(roster::RosterResultSummary::write_json(summary)));
  if (!line) return std::unexpected(line.error());
  // Unlike append_edit, nothing before this has shown that the folder exists, so it is made here.
  // A run can be logged for a school that has no saved roster.
  auto step = files_.create_directories(paths_.root());
  if (step) step = append_json_line(files_, paths_.run_log(school), *line);
  return lift(step);
}

std::expected<std::vector<roster::RosterResultSummary>, PersistenceError>
FileRosterStore::list_results(const domain::EntityId& school) {
  return lift(
      read_json_lines(files_, paths_.run_log(school), roster::RosterResultSummary::table()));
}

}  // namespace tessaryn::persistence
