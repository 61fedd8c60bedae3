/*
 * Keeps each school as a log of numbered changes with snapshots, where the head file decides what
 * counts: a change belongs to the history once the head names its version. A load reads the head,
 * takes the newest readable snapshot not above the wanted version and replays the log lines after
 * it. An append renders its texts, cuts off lines above the head, then writes log, record, a
 * snapshot when one is due, and the head last. A school that has only a record gets a history at
 * version 0 on first use. Writes hold the write lock; reads take it only to make a missing
 * history.
 */
#include "persistence/src/stores/file_school_event_store.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "domain/src/memento/memento_integrity.hpp"
#include "domain/src/values/unicode_text.hpp"
#include "persistence/src/files/atomic_file.hpp"
#include "persistence/src/files/log_file.hpp"
#include "persistence/src/files/stored_record_limit.hpp"
#include "persistence/src/records/record_files.hpp"
#include "persistence/src/records/school_memento_record.hpp"
#include "persistence/src/stores/committed_log.hpp"

namespace tessaryn::persistence {
namespace {

// Gives every failure to read a history the same form and names the school, as the file layer's
// own message may speak only of a path or a line.
PersistenceError damaged_history(const domain::EntityId& school, const std::string& detail) {
  return PersistenceError::other("damaged history of school " + school.to_string() + ": " + detail);
}

// The snapshot versions in a folder listing that are not above `target`, newest first.
std::vector<domain::SchoolVersion> snapshots_up_to(const std::vector<std::string>& names,
                                                   domain::SchoolVersion target) {
  // Names that are not snapshot names give no version and are passed over. The sort is by number,
  // because a folder listing promises no order: with snapshots 0, 40 and 80 and target 60 the
  // result is 40, 0.
  std::vector<domain::SchoolVersion> versions;
  for (const std::string& name : names) {
    const auto version = SchoolFilePaths::snapshot_version(name);
    if (version && *version <= target) versions.push_back(*version);
  }
  std::ranges::sort(versions, std::greater<>());
  return versions;
}

// A folder below "history" for the remains of a school's history, not yet in use.
std::expected<std::filesystem::path, PersistenceError> free_name_beside(
    FileSystem& files, const std::filesystem::path& folder, const std::string& stem) {
  // Counts up from 1 to the first name not taken, so with 1 and 2 in use the answer ends in 3. The
  // name is checked but not reserved: the caller must hold the write lock until its rename, or
  // another operation of this store could take it.
  for (unsigned number = 1;; ++number) {
    std::filesystem::path candidate = folder.parent_path() / (stem + std::to_string(number));
    auto taken = lift(files.exists(candidate));
    if (!taken) return std::unexpected(taken.error());
    if (!*taken) return candidate;
  }
}

// The stored texts of a school record, rendered and checked before any file is touched, so
// that a record too large to store leaves the school as it was.
struct RecordTexts {
  std::string record;                   // pretty, for the current record
  std::optional<std::string> snapshot;  // compact, at a snapshot's version
};

// Without `with_snapshot` the snapshot text stays empty, so a caller may read it only under the
// same condition with which it asked for it.
std::expected<RecordTexts, StoreError> render_record_texts(const domain::SchoolMemento& memento,
                                                           bool with_snapshot) {
  RecordTexts texts;
  auto record = render_stored_record(school_memento_record(), memento, json::Writer::pretty());
  if (!record) return std::unexpected(record.error());
  texts.record = std::move(*record);
  if (with_snapshot) {
    auto snapshot = render_stored_record(school_memento_record(), memento, json::Writer::compact());
    if (!snapshot) return std::unexpected(snapshot.error());
    texts.snapshot = std::move(*snapshot);
  }
  return texts;
}

}  // namespace

// Makes only the two shared folders. A school's own folders come with init_history, when the
// school is created or its record first gets a history.
std::expected<std::unique_ptr<FileSchoolEventStore>, StoreError> FileSchoolEventStore::open(
    FileSystem& files, const std::filesystem::path& data_directory, std::ostream& diagnostics) {
  const SchoolFilePaths paths(data_directory);
  if (auto made = files.create_directories(paths.schools_folder()); !made) {
    return std::unexpected(made.error());
  }
  if (auto made = files.create_directories(paths.history_folder()); !made) {
    return std::unexpected(made.error());
  }
  return std::make_unique<FileSchoolEventStore>(files, data_directory, diagnostics);
}

// A missing head is an empty optional and no error, since a record without a history and a create
// that was cut off both look like that. A head that exists but cannot be read is damage, and is
// never taken for a missing one.
std::expected<std::optional<HeadFile>, PersistenceError> FileSchoolEventStore::read_head(
    const domain::EntityId& school) {
  auto head = read_record_file(files_, paths_.head(school), head_file_record());
  if (!head) return std::unexpected(damaged_history(school, head.error().message()));
  return *head;
}

// Looks at the folder and the log but not at the head, so the answer has its meaning only where
// the caller also knows that the head is missing.
std::expected<FileSchoolEventStore::HeadlessHistory, PersistenceError>
FileSchoolEventStore::headless_history(const domain::EntityId& school) {
  auto folder = lift(files_.exists(paths_.history(school)));
  if (!folder) return std::unexpected(folder.error());
  if (!*folder) return HeadlessHistory::absent;
  // A create writes an empty log, and changes are appended only once the head exists.
  auto log = lift(files_.read_file(paths_.event_log(school)));
  if (!log) return std::unexpected(log.error());
  // A missing log counts as unfinished too: init_history writes the first snapshot before the log
  // and may have stopped between them. Any content at all, even a torn line, counts as changes, so
  // that such a log is not deleted.
  if (!*log || (*log)->empty()) return HeadlessHistory::unfinished;
  return HeadlessHistory::holds_changes;
}

// Must run before init_history, which would write an empty log over the old one. The rename keeps
// the changes on disk under a free name and clears the school's history path for a new start. The
// caller holds the write lock.
std::expected<void, PersistenceError> FileSchoolEventStore::set_aside_history(
    const domain::EntityId& school) {
  const std::filesystem::path folder = paths_.history(school);
  auto aside = free_name_beside(files_, folder, school.to_string() + ".set-aside-");
  if (!aside) return std::unexpected(aside.error());
  if (auto moved = lift(files_.rename_replacing(folder, *aside)); !moved) return moved;
  report("tessaryn-persistence: school " + school.to_string() +
         " had a history without a head file; it was set aside as " + aside->string());
  return {};
}

// Needs the write lock and a history path without changes in it, because the log is overwritten
// with nothing. Snapshot 0 gives every later rebuild a base to fall back on. If a create stops
// before the record is written, the school does not exist and can be created again; if it stops
// between record and head, the next load finds the record and migrates it.
std::expected<void, PersistenceError> FileSchoolEventStore::init_history(
    const domain::EntityId& school, const domain::SchoolMemento& memento) {
  auto texts = lift(render_record_texts(memento, true));
  if (!texts) return std::unexpected(texts.error());
  auto step = files_.create_directories(paths_.snapshots_folder(school));
  if (step) step = replace_file_atomic_gzip(files_, paths_.snapshot(school, 0), *texts->snapshot);
  if (step) step = files_.write_file(paths_.event_log(school), "");
  if (step) step = replace_file_atomic(files_, paths_.record(school), texts->record);
  // Written last: the history exists from here on.
  if (step) step = write_record_atomic(files_, paths_.head(school), head_file_record(), HeadFile{});
  return lift(step);
}

std::expected<void, PersistenceError> FileSchoolEventStore::migrate_record(
    const domain::EntityId& school) {
  // The record is read before the old remains are touched: if it is missing or unreadable, there
  // is nothing to start a new history from and everything stays in place.
  auto record = lift(read_record_file(files_, paths_.record(school), school_memento_record()));
  if (!record) return std::unexpected(record.error());
  if (!*record) return std::unexpected(PersistenceError::not_found());

  auto remains = headless_history(school);
  if (!remains) return std::unexpected(remains.error());
  // Remains with changes are kept aside, as they may hold what the record lacks. Unfinished ones
  // hold no change, and whatever they contain is written anew from the record, so they are
  // removed.
  if (*remains == HeadlessHistory::holds_changes) {
    if (auto moved = set_aside_history(school); !moved) return moved;
  } else if (*remains == HeadlessHistory::unfinished) {
    if (auto removed = lift(files_.remove_all(paths_.history(school))); !removed) return removed;
  }
  return init_history(school, **record);
}

std::expected<HeadFile, PersistenceError> FileSchoolEventStore::ensure_history(
    const domain::EntityId& school) {
  // The first look takes no lock, so a load of a school with a history does not wait for a running
  // write. An append already holds the lock and calls the locked step directly.
  auto head = read_head(school);
  if (!head) return std::unexpected(head.error());
  if (*head) return **head;
  // Another operation may make the history meanwhile: the locked step reads the head again.
  concurrency::MutexLock lock(write_lock_);
  return ensure_history_locked(school);
}

std::expected<HeadFile, PersistenceError> FileSchoolEventStore::ensure_history_locked(
    const domain::EntityId& school) {
  auto head = read_head(school);
  if (!head) return std::unexpected(head.error());
  if (*head) return **head;

  auto has_record = lift(files_.exists(paths_.record(school)));
  if (!has_record) return std::unexpected(has_record.error());
  // Neither head nor record is left to start from. A log with changes then means damage, which
  // must not pass for an unknown school; an empty or absent history is what a cut-off create or a
  // school that never existed leaves, and is answered as not found.
  if (!*has_record) {
    auto remains = headless_history(school);
    if (!remains) return std::unexpected(remains.error());
    if (*remains == HeadlessHistory::holds_changes) {
      return std::unexpected(damaged_history(school, "its head file is missing"));
    }
    return std::unexpected(PersistenceError::not_found());
  }
  if (auto migrated = migrate_record(school); !migrated) return std::unexpected(migrated.error());
  // init_history has just written this same default head, so it is returned without being read
  // back.
  return HeadFile{};
}

// Expects `target` to be at most `head`, which load_at checks. For target 57 with snapshots 0 and
// 40 it loads 40 and replays versions 41 to 57.
std::expected<domain::School, PersistenceError> FileSchoolEventStore::rebuild_at_version(
    const domain::EntityId& school, domain::SchoolVersion target, domain::SchoolVersion head) {
  const std::filesystem::path folder = paths_.snapshots_folder(school);
  auto folder_exists = lift(files_.exists(folder));
  if (!folder_exists) return std::unexpected(folder_exists.error());
  if (!*folder_exists) return std::unexpected(damaged_history(school, "no snapshot folder"));
  auto names = lift(files_.list_directory(folder));
  if (!names) return std::unexpected(names.error());

  // Only an unreadable snapshot leads on to the next older one, at the price of a longer replay.
  for (const domain::SchoolVersion version : snapshots_up_to(*names, target)) {
    auto memento =
        read_snapshot_file(files_, paths_.snapshot(school, version), school_memento_record());
    if (!memento || !*memento) {
      // Any older snapshot and the log's later lines give the same school.
      report("tessaryn-persistence: school " + school.to_string() + " snapshot " +
             std::to_string(version) + " cannot be read (" +
             (memento ? std::string("it vanished") : memento.error().message()) +
             "); loading from an older snapshot and the log");
      continue;
    }
    // Broken references or the like are reported but do not stop the load. The check has to come
    // before the next step, which moves the memento away.
    if (auto issues = domain::check_memento_integrity(**memento)) {
      report(domain::integrity_report_line(school, *issues));
    }
    domain::School rebuilt = domain::School::from_memento(std::move(**memento));
    // A snapshot of exactly the wanted version needs no replay, so the log is not opened and
    // damage in it does not matter here.
    if (version == target) return rebuilt;

    // An older version reads the log from its start: from the end it would parse every line
    // above the version to pass it.
    std::expected<std::vector<EventEnvelope>, StoreError> envelopes;
    // At the head the replay may start at the newest restore: with snapshot 40, a restore at 55
    // and target 57, only 55 to 57 are applied, as the restore replaces all that 41 to 54 did.
    if (target == head) {
      envelopes = read_committed_tail(files_, paths_.event_log(school), target, version,
                                      /*from_newest_restore=*/true);
    } else if (auto log = read_committed_log(files_, paths_.event_log(school), target, version)) {
      envelopes = std::move(log->envelopes);
    } else {
      envelopes = std::unexpected(log.error());
    }
    // A damaged log ends the rebuild instead of trying an older snapshot, which would still depend
    // on the same log.
    if (!envelopes) return std::unexpected(damaged_history(school, envelopes.error().message()));
    for (const EventEnvelope& envelope : *envelopes) {
      // A change the domain rules refuse during replay leaves the school as the rules left it.
      rebuilt.apply(envelope.event);
    }
    return rebuilt;
  }
  return std::unexpected(
      damaged_history(school, "no usable snapshot at or below version " + std::to_string(target)));
}

// Lists from the current records, one file per school, and replays a history only where a record
// cannot be read. It must not hold the write lock, because that fallback goes through load, which
// may take it.
std::expected<std::vector<domain::SchoolMemento>, PersistenceError>
FileSchoolEventStore::list_schools() {
  const std::filesystem::path folder = paths_.schools_folder();
  auto folder_exists = lift(files_.exists(folder));
  if (!folder_exists) return std::unexpected(folder_exists.error());
  if (!*folder_exists) return std::vector<domain::SchoolMemento>{};
  auto names = lift(files_.list_directory(folder));
  if (!names) return std::unexpected(names.error());

  struct Listed {
    std::string sort_key;
    domain::SchoolMemento record;
  };
  std::vector<Listed> listed;
  for (const std::string& name : *names) {
    if (std::filesystem::path(name).extension() != ".json") continue;
    const std::filesystem::path path = folder / name;
    auto record = read_record_file(files_, path, school_memento_record());
    if (!record) {
      // One damaged record must not hide every other school, nor its own when its history
      // still loads.
      auto from_history = load_listed_history(std::filesystem::path(name).stem().string());
      report("tessaryn-persistence: school record " + path.string() + " cannot be read (" +
             record.error().message() + "); " +
             (from_history ? "it is listed from its history" : "it is not listed"));
      if (!from_history) continue;
      // From here on the school taken from its history goes the same way as one read from its
      // record.
      record = std::optional(std::move(*from_history));
    }
    if (!*record) continue;  // removed since the folder was listed
    std::string key = domain::to_lower_full((*record)->name);
    listed.push_back({std::move(key), std::move(**record)});
  }
  // The keys are lower case and made once per school. Names that differ only in case, such as
  // "Oak" and "OAK", compare equal, and the stable sort leaves them in the order of the listing.
  std::ranges::stable_sort(listed, std::less<>(), &Listed::sort_key);

  std::vector<domain::SchoolMemento> records;
  records.reserve(listed.size());
  for (Listed& entry : listed) records.push_back(std::move(entry.record));
  return records;
}

std::optional<domain::SchoolMemento> FileSchoolEventStore::load_listed_history(
    const std::string& id_text) {
  const auto id = domain::EntityId::parse(id_text);
  // The text must be exactly how the id is written out. If parse accepted another spelling, load
  // would open the school under its usual file name and that school could be listed twice.
  if (!id || id->to_string() != id_text) return std::nullopt;
  auto loaded = load(*id);
  // The reason is dropped here because list_schools reports the record's own error. Without a head
  // file this load fails as well, since it would have to start from the same unreadable record.
  if (!loaded) return std::nullopt;
  return loaded->school.to_memento();
}

std::expected<LoadedSchool, PersistenceError> FileSchoolEventStore::load(
    const domain::EntityId& school) {
  auto head = ensure_history(school);
  if (!head) return std::unexpected(head.error());
  // The version read once serves as target, head and result, so a change committed during the load
  // does not mix into it: the school returned is the one of the version returned.
  auto rebuilt = rebuild_at_version(school, head->version, head->version);
  if (!rebuilt) return std::unexpected(rebuilt.error());
  return LoadedSchool{.school = std::move(*rebuilt), .version = head->version};
}

std::expected<LoadedSchool, PersistenceError> FileSchoolEventStore::load_at(
    const domain::EntityId& school, domain::SchoolVersion version) {
  auto head = ensure_history(school);
  if (!head) return std::unexpected(head.error());
  // Lines above the head may exist in the log but are not committed, so they cannot be asked for.
  // With the head at 12, version 13 is refused, and 12 gives the same school as load.
  if (version > head->version) {
    return std::unexpected(PersistenceError::other(
        "school " + school.to_string() + " has no version " + std::to_string(version) +
        ": its history ends at version " + std::to_string(head->version)));
  }
  auto rebuilt = rebuild_at_version(school, version, head->version);
  if (!rebuilt) return std::unexpected(rebuilt.error());
  return LoadedSchool{.school = std::move(*rebuilt), .version = version};
}

std::expected<void, PersistenceError> FileSchoolEventStore::create(
    const domain::EntityId& school, const domain::SchoolMemento& initial) {
  concurrency::MutexLock lock(write_lock_);
  auto has_record = lift(files_.exists(paths_.record(school)));
  if (!has_record) return std::unexpected(has_record.error());
  auto head = read_head(school);
  auto remains = headless_history(school);
  if (!remains) return std::unexpected(remains.error());
  // A head that cannot be read counts as an existing school, as does a log with changes but no
  // record, so a create never writes over a damaged history. The test for the error stands before
  // the look at the value. The lock keeps two creates of one id from both passing.
  if (*has_record || !head || *head || *remains == HeadlessHistory::holds_changes) {
    return std::unexpected(
        PersistenceError::other("school " + school.to_string() + " already exists"));
  }
  if (*remains == HeadlessHistory::unfinished) {
    if (auto removed = lift(files_.remove_all(paths_.history(school))); !removed) return removed;
  }
  return init_history(school, initial);
}

std::expected<void, PersistenceError> FileSchoolEventStore::drop_uncommitted_lines(
    const domain::EntityId& school, domain::SchoolVersion head) {
  const std::filesystem::path log_path = paths_.event_log(school);
  // The head's own line is checked; the ones before it were checked when they were appended.
  auto end = find_committed_end(files_, log_path, head);
  if (!end) return std::unexpected(damaged_history(school, end.error().message()));
  if (end->committed_size == end->file_size) return {};
  if (auto cut = lift(files_.truncate_file(log_path, end->committed_size)); !cut) return cut;
  return {};
}

std::expected<void, PersistenceError> FileSchoolEventStore::append(
    const domain::EntityId& school, const EventEnvelope& envelope,
    const domain::SchoolMemento& after) {
  concurrency::MutexLock lock(write_lock_);
  auto head = ensure_history_locked(school);
  if (!head) return std::unexpected(head.error());
  // The first test keeps the sum from running past the largest version. Otherwise only the direct
  // successor is taken: at head 7 a change numbered 8 fits, while 7, from a caller that is behind,
  // or 9 gives a conflict.
  if (head->version == std::numeric_limits<domain::SchoolVersion>::max() ||
      envelope.version != head->version + 1) {
    return std::unexpected(PersistenceError::conflict(head->version + 1, envelope.version));
  }
  auto line = lift(json_step(write_event_envelope(envelope)));
  if (!line) return std::unexpected(line.error());
  if (auto fits = lift(check_stored_record_size(*line)); !fits) return fits;
  // Snapshots fall on multiples of the interval. With an interval of 10, versions 10 and 20 would
  // take one, and a load would replay at most nine changes after the newest snapshot if that one
  // is readable.
  const bool takes_snapshot = envelope.version % kSnapshotInterval == 0;
  auto texts = lift(render_record_texts(after, takes_snapshot));
  if (!texts) return std::unexpected(texts.error());

  // The first step that changes the log comes only after all texts are rendered and checked, so a
  // refused change has touched no log line.
  if (auto dropped = drop_uncommitted_lines(school, head->version); !dropped) return dropped;
  HeadFile next{.version = envelope.version, .last_snapshot_version = head->last_snapshot_version};
  auto step = append_json_line(files_, paths_.event_log(school), *line);
  if (step) step = replace_file_atomic(files_, paths_.record(school), texts->record);
  // If the process stops after the snapshot and before the head, the snapshot lies above the head.
  // Loads pass over it, since snapshots_up_to drops versions above the target, and the next append
  // of that version replaces it.
  if (step && takes_snapshot) {
    step =
        replace_file_atomic_gzip(files_, paths_.snapshot(school, next.version), *texts->snapshot);
    next.last_snapshot_version = next.version;
  }
  // Written last: the change counts from here on.
  if (step) step = write_record_atomic(files_, paths_.head(school), head_file_record(), next);
  return lift(step);
}

std::expected<std::vector<EventEnvelope>, PersistenceError> FileSchoolEventStore::list_events(
    const domain::EntityId& school, std::optional<domain::SchoolVersion> before,
    std::optional<std::uint64_t> limit) {
  auto head = ensure_history(school);
  if (!head) return std::unexpected(head.error());
  // The page's versions: the newest below `before`, at most `limit` of them.
  domain::SchoolVersion newest = head->version;
  // A `before` of 0 must not be reduced by one; it gives version 0, so the page is empty. With
  // head 100, `before` 41 and limit 10 the newest is 40 and the oldest left out is 30, which gives
  // 31 to 40. A limit not below the newest leaves out nothing, and the cast is reached only for a
  // limit that is smaller.
  if (before) newest = std::min(newest, *before == 0 ? 0 : *before - 1);
  const domain::SchoolVersion oldest_left_out =
      limit && *limit < newest ? newest - static_cast<domain::SchoolVersion>(*limit) : 0;
  auto envelopes = read_committed_tail(files_, paths_.event_log(school), newest, oldest_left_out);
  if (!envelopes) return std::unexpected(damaged_history(school, envelopes.error().message()));
  // The log is read oldest first, and the page is handed out newest first.
  std::ranges::reverse(*envelopes);
  return std::move(*envelopes);
}

std::expected<void, PersistenceError> FileSchoolEventStore::delete_school(
    const domain::EntityId& school) {
  concurrency::MutexLock lock(write_lock_);
  const std::filesystem::path history = paths_.history(school);
  // The history goes out of the way first: a delete cut off later leaves either the record
  // alone, which loads afresh at version 0, or nothing but this folder, which the next
  // delete removes.
  const std::filesystem::path removing = history.parent_path() / (school.to_string() + ".removing");
  // Remains of an earlier cut-off delete must go first, so that the name is free for the rename
  // below. They go even if the answer is then not found.
  if (auto cleared = lift(files_.remove_all(removing)); !cleared) return cleared;
  auto has_record = lift(files_.exists(paths_.record(school)));
  if (!has_record) return std::unexpected(has_record.error());
  auto has_history = lift(files_.exists(history));
  if (!has_history) return std::unexpected(has_history.error());
  if (!*has_record && !*has_history) return std::unexpected(PersistenceError::not_found());

  if (*has_history) {
    // One rename takes the whole history from its path in a single step, while removing it file by
    // file could stop with a head left over a partly removed log.
    if (auto moved = lift(files_.rename_replacing(history, removing)); !moved) return moved;
  }
  if (*has_record) {
    if (auto removed = lift(files_.remove_file(paths_.record(school))); !removed) return removed;
  }
  if (auto removed = lift(files_.remove_all(removing)); !removed) return removed;
  return {};
}

// Has a lock of its own because loads report without holding the write lock and may do so at the
// same time, and set_aside_history reports while holding it. Each line goes out whole.
void FileSchoolEventStore::report(const std::string& line) {
  concurrency::MutexLock lock(diagnostics_lock_);
  diagnostics_ << line << '\n';
}

}  // namespace tessaryn::persistence
