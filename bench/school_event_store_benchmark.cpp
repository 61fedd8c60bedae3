// School event store: the time to load a school whose record is about 1 MB at several heads,
// to read the newest page of its history, and to append one change there. Histories are written
// straight to the files the store would have written, so that setting up 10,000 versions takes
// seconds, not the minutes that 10,000 durable appends take.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "bench/school_rename.hpp"
#include "domain/src/memento/school_memento.hpp"
#include "domain/src/school/school.hpp"
#include "domain/src/values/time_of_day.hpp"
#include "domain/src/values/timestamp.hpp"
#include "json/src/writer.hpp"
#include "persistence/src/events/event_envelope.hpp"
#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/src/records/record_files.hpp"
#include "persistence/src/records/school_memento_record.hpp"
#include "persistence/src/stores/file_school_event_store.hpp"
#include "persistence/src/stores/head_file.hpp"

namespace tessaryn::bench {
namespace {

using domain::SchoolVersion;
using persistence::FileSchoolEventStore;

constexpr std::size_t kRecordBytes = 1 << 20;

const domain::EntityId kSchool =
    domain::EntityId::parse("5a0c0b1e-0000-4000-8000-00000000be9c").value();

// A school of teachers whose compact record is about 1 MB.
domain::SchoolMemento large_record() {
  domain::SchoolMemento memento = domain::School(kSchool, "School 0").to_memento();
  std::size_t bytes = 0;
  for (std::uint64_t number = 1; bytes < kRecordBytes; ++number) {
    domain::TeacherMemento teacher;
    teacher.id = domain::EntityId::new_v4();
    teacher.id_card = "ID" + std::to_string(number);
    teacher.full_name = "Teacher " + std::to_string(number) + " with a rather long full name";
    memento.teachers.push_back(teacher);
    if (number % 512 == 0) {
      bytes = persistence::render_record(persistence::school_memento_record(), memento,
                                         json::Writer::compact())
                  .value()
                  .size();
    }
  }
  return memento;
}

// A data directory holding the school at `head`: snapshot 0 and the newest multiple of 200, a
// log of renames (its first `restores` changes restores of the whole record instead), the
// record and the head, as the store writes them.
class StoredHistory {
 public:
  explicit StoredHistory(SchoolVersion head, SchoolVersion restores = 0) {
    root_ = std::filesystem::temp_directory_path() /
            ("tessaryn-bench-history-" + std::to_string(head) + "-" + std::to_string(restores) +
             "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    auto store = FileSchoolEventStore::open(files_, root_, diagnostics_).value();
    const persistence::SchoolFilePaths paths(root_);
    const domain::SchoolMemento record = large_record();
    if (!store->create(kSchool, record)) std::abort();
    std::string log;
    for (SchoolVersion version = 1; version <= head; ++version) {
      persistence::EventEnvelope change = rename_at(version);
      if (version <= restores)
        change.event = {domain::StateRestored{.to_version = 0, .memento = record}};
      log += persistence::write_event_envelope(change).value() + "\n";
      // Only the newest snapshot is written: a load reads no other one.
      if (version % FileSchoolEventStore::kSnapshotInterval == 0 &&
          head - version < FileSchoolEventStore::kSnapshotInterval) {
        domain::SchoolMemento snapshot = record;
        snapshot.name = "School " + std::to_string(version);
        if (!persistence::write_snapshot_atomic(files_, paths.snapshot(kSchool, version),
                                                persistence::school_memento_record(), snapshot)) {
          std::abort();
        }
      }
    }
    if (!files_.write_file(paths.event_log(kSchool), log)) std::abort();
    const persistence::HeadFile head_file{
        .version = head,
        .last_snapshot_version = head - head % FileSchoolEventStore::kSnapshotInterval};
    if (!persistence::write_record_atomic(files_, paths.head(kSchool),
                                          persistence::head_file_record(), head_file)) {
      std::abort();
    }
    head_ = head;
  }
  ~StoredHistory() { std::filesystem::remove_all(root_); }

  SchoolVersion head() const { return head_; }
  persistence::PosixFileSystem& files() { return files_; }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  persistence::PosixFileSystem files_;
  std::ostringstream diagnostics_;
  SchoolVersion head_ = 0;
};

StoredHistory& history_at(SchoolVersion head, SchoolVersion restores) {
  static std::map<std::pair<SchoolVersion, SchoolVersion>, std::unique_ptr<StoredHistory>>
      histories;
  auto& history = histories[{head, restores}];
  if (!history) history = std::make_unique<StoredHistory>(head, restores);
  return *history;
}

void BM_LoadAtHead(benchmark::State& state) {
  StoredHistory& history = history_at(static_cast<SchoolVersion>(state.range(0)),
                                      static_cast<SchoolVersion>(state.range(1)));
  FileSchoolEventStore store(history.files(), history.root(), std::cerr);
  for (auto _ : state) {
    auto loaded = store.load(kSchool);
    if (!loaded || loaded->version != history.head()) {
      state.SkipWithError("load failed");
      break;
    }
    benchmark::DoNotOptimize(loaded);
  }
}
// 199: snapshot 0 and 199 replayed changes; 10,000: its own snapshot, no log read;
// 10,199: snapshot 10,000 and 199 changes replayed, the log's first 40 lines (40 MB) restores
// or renames.
BENCHMARK(BM_LoadAtHead)
    ->Args({199, 0})
    ->Args({10'000, 0})
    ->Args({10'199, 0})
    ->Args({10'199, 40})
    ->Unit(benchmark::kMillisecond);

// The history page's first read: the newest 50 changes.
void BM_ListNewestEvents(benchmark::State& state) {
  StoredHistory& history = history_at(static_cast<SchoolVersion>(state.range(0)),
                                      static_cast<SchoolVersion>(state.range(1)));
  FileSchoolEventStore store(history.files(), history.root(), std::cerr);
  for (auto _ : state) {
    auto page = store.list_events(kSchool, {}, 50);
    if (!page || page->size() != 50) {
      state.SkipWithError("list failed");
      break;
    }
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_ListNewestEvents)
    ->Args({10'199, 0})
    ->Args({10'199, 40})
    ->Unit(benchmark::kMillisecond);

void BM_AppendAtHead(benchmark::State& state) {
  StoredHistory history(static_cast<SchoolVersion>(state.range(0)));
  FileSchoolEventStore store(history.files(), history.root(), std::cerr);
  domain::SchoolMemento after = large_record();
  SchoolVersion version = history.head();
  for (auto _ : state) {
    ++version;  // 50 iterations from heads 1, 10,001 or 100,000 reach no snapshot version
    state.PauseTiming();
    after.name = "School " + std::to_string(version);
    state.ResumeTiming();
    if (!store.append(kSchool, rename_at(version), after)) {
      state.SkipWithError("append failed");
      break;
    }
  }
}
// An append reads only the log's end, so the head's size does not show.
BENCHMARK(BM_AppendAtHead)
    ->Arg(1)
    ->Arg(10'001)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace
}  // namespace tessaryn::bench

BENCHMARK_MAIN();
