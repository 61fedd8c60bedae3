#include "persistence/src/stores/file_school_event_store.hpp"

#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>
#include <string>

#include "persistence/src/files/log_file.hpp"
#include "persistence/src/records/record_files.hpp"
#include "persistence/src/records/school_memento_record.hpp"
#include "persistence/src/stores/committed_log.hpp"

namespace tessaryn::persistence {
namespace {

PersistenceError lift(const StoreError& error) { return PersistenceError::from_store_error(error); }

PersistenceError damaged_history(const domain::EntityId& school, const std::string& detail) {
  return PersistenceError::other("damaged history of school " + school.to_string() + ": " + detail);
}

}  // namespace

std::expected<void, StoreError> FileSchoolEventStore::prepare(
    FileSystem& files, const std::filesystem::path& data_directory) {
  const SchoolFilePaths paths(data_directory);
  if (auto made = files.create_directories(paths.schools_folder()); !made) return made;
  return files.create_directories(paths.history_folder());
}

std::expected<HeadFile, PersistenceError> FileSchoolEventStore::read_head(
    const domain::EntityId& school) {
  auto head = read_record_file(files_, paths_.head(school), head_file_record());
  if (!head) return std::unexpected(damaged_history(school, head.error().message()));
  if (*head) return **head;

  auto has_history = files_.exists(paths_.history(school));
  if (!has_history) return std::unexpected(lift(has_history.error()));
  if (*has_history) return std::unexpected(damaged_history(school, "no head file"));
  auto has_record = files_.exists(paths_.record(school));
  if (!has_record) return std::unexpected(lift(has_record.error()));
  if (*has_record) {
    return std::unexpected(PersistenceError::other("school " + school.to_string() +
                                                   " has a record but no history to load it from"));
  }
  return std::unexpected(PersistenceError::not_found());
}

std::expected<domain::School, PersistenceError> FileSchoolEventStore::rebuild_at_version(
    const domain::EntityId& school, domain::SchoolVersion target) {
  const std::filesystem::path folder = paths_.snapshots_folder(school);
  auto folder_exists = files_.exists(folder);
  if (!folder_exists) return std::unexpected(lift(folder_exists.error()));
  if (!*folder_exists) return std::unexpected(damaged_history(school, "no snapshot folder"));
  auto names = files_.list_directory(folder);
  if (!names) return std::unexpected(lift(names.error()));

  std::optional<domain::SchoolVersion> chosen;
  for (const std::string& name : *names) {
    const auto version = SchoolFilePaths::snapshot_version(name);
    if (version && *version <= target && (!chosen || *version > *chosen)) chosen = version;
  }
  if (!chosen) {
    return std::unexpected(
        damaged_history(school, "no snapshot at or below version " + std::to_string(target)));
  }

  auto memento =
      read_snapshot_file(files_, paths_.snapshot(school, *chosen), school_memento_record());
  if (!memento) return std::unexpected(damaged_history(school, memento.error().message()));
  if (!*memento) return std::unexpected(damaged_history(school, "snapshot vanished"));
  domain::School rebuilt = domain::School::from_memento(std::move(**memento));
  if (*chosen == target) return rebuilt;

  auto log = read_committed_log(files_, paths_.event_log(school), target);
  if (!log) return std::unexpected(damaged_history(school, log.error().message()));
  for (const EventEnvelope& envelope : log->envelopes) {
    // A change the domain rules refuse during replay leaves the school as the rules left it.
    if (envelope.version > *chosen) rebuilt.apply(envelope.event);
  }
  return rebuilt;
}

std::expected<LoadedSchool, PersistenceError> FileSchoolEventStore::load(
    const domain::EntityId& school) {
  auto head = read_head(school);
  if (!head) return std::unexpected(head.error());
  auto rebuilt = rebuild_at_version(school, head->version);
  if (!rebuilt) return std::unexpected(rebuilt.error());
  return LoadedSchool{.school = std::move(*rebuilt), .version = head->version};
}

std::expected<void, PersistenceError> FileSchoolEventStore::create(
    const domain::EntityId& school, const domain::SchoolMemento& initial) {
  const std::lock_guard lock(write_lock_);
  for (const std::filesystem::path& existing : {paths_.record(school), paths_.history(school)}) {
    auto found = files_.exists(existing);
    if (!found) return std::unexpected(lift(found.error()));
    if (*found) {
      return std::unexpected(
          PersistenceError::other("school " + school.to_string() + " already exists"));
    }
  }

  auto step = files_.create_directories(paths_.snapshots_folder(school));
  if (step) {
    step =
        write_snapshot_atomic(files_, paths_.snapshot(school, 0), school_memento_record(), initial);
  }
  if (step) step = files_.write_file(paths_.event_log(school), "");
  if (step)
    step = write_record_atomic(files_, paths_.record(school), school_memento_record(), initial);
  if (step) step = write_record_atomic(files_, paths_.head(school), head_file_record(), HeadFile{});
  if (!step) return std::unexpected(lift(step.error()));
  return {};
}

std::expected<void, PersistenceError> FileSchoolEventStore::drop_uncommitted_lines(
    const domain::EntityId& school, domain::SchoolVersion head) {
  const std::filesystem::path log_path = paths_.event_log(school);
  auto log = read_committed_log(files_, log_path, head);
  if (!log) return std::unexpected(damaged_history(school, log.error().message()));
  if (!log->has_uncommitted_tail()) return {};
  if (auto cut = files_.truncate_file(log_path, log->committed_size); !cut) {
    return std::unexpected(lift(cut.error()));
  }
  return {};
}

std::expected<void, PersistenceError> FileSchoolEventStore::append(
    const domain::EntityId& school, const EventEnvelope& envelope,
    const domain::SchoolMemento& after) {
  const std::lock_guard lock(write_lock_);
  auto head = read_head(school);
  if (!head) return std::unexpected(head.error());
  if (head->version == std::numeric_limits<domain::SchoolVersion>::max() ||
      envelope.version != head->version + 1) {
    return std::unexpected(PersistenceError::conflict(head->version + 1, envelope.version));
  }
  auto line = write_event_envelope(envelope);
  if (!line) return std::unexpected(PersistenceError::other("json: " + line.error().message));

  if (auto dropped = drop_uncommitted_lines(school, head->version); !dropped) return dropped;
  HeadFile next{.version = envelope.version, .last_snapshot_version = head->last_snapshot_version};
  auto step = append_json_line(files_, paths_.event_log(school), *line);
  if (step)
    step = write_record_atomic(files_, paths_.record(school), school_memento_record(), after);
  if (step && next.version % kSnapshotInterval == 0) {
    step = write_snapshot_atomic(files_, paths_.snapshot(school, next.version),
                                 school_memento_record(), after);
    next.last_snapshot_version = next.version;
  }
  // Written last: the change counts from here on.
  if (step) step = write_record_atomic(files_, paths_.head(school), head_file_record(), next);
  if (!step) return std::unexpected(lift(step.error()));
  return {};
}

}  // namespace tessaryn::persistence
