// The memory a load takes when a snapshot has been replaced by a gzip bomb: a school at
// version 200 whose snapshot 200 inflates to GIB gibibytes of zeros, loaded from snapshot 0
// and the log instead. Prints the peak resident memory before and after the load.
//
//   tessaryn_snapshot_bomb_memory [GIB]      (3 unless told)

#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "bench/school_rename.hpp"
#include "domain/src/school/school.hpp"
#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/src/stores/file_school_event_store.hpp"

namespace {

using namespace tessaryn;
using bench::rename_at;

const domain::EntityId kSchool =
    domain::EntityId::parse("5a0c0b1e-0000-4000-8000-00000000b0b0").value();

// One gzip member of `bytes` zeros, deflated piece by piece.
std::string gzip_bomb(std::uint64_t bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) std::abort();
  static const std::string zeros(std::size_t{1} << 20, '\0');
  std::string out;
  char buffer[1 << 16];
  for (std::uint64_t left = bytes;;) {
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size()));
    left -= piece;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    stream.avail_in = static_cast<uInt>(piece);
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int code = Z_OK;
    do {
      stream.next_out = reinterpret_cast<Bytef*>(buffer);
      stream.avail_out = sizeof buffer;
      code = deflate(&stream, flush);
      out.append(buffer, sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0);
    if (flush == Z_FINISH) {
      if (code != Z_STREAM_END) std::abort();
      break;
    }
  }
  deflateEnd(&stream);
  return out;
}

long peak_resident_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t gib = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 3;
  const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                     ("tessaryn-bench-bomb-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  persistence::PosixFileSystem files;
  std::ostringstream diagnostics;
  auto store = persistence::FileSchoolEventStore::open(files, root, diagnostics).value();
  if (!store->create(kSchool, domain::School(kSchool, "School 0").to_memento())) std::abort();
  for (domain::SchoolVersion version = 1; version <= 200; ++version) {
    const domain::School after(kSchool, "School " + std::to_string(version));
    if (!store->append(kSchool, rename_at(version), after.to_memento())) std::abort();
  }
  {
    const std::string bomb = gzip_bomb(gib << 30);
    std::cout << "bomb: " << (gib << 30) << " bytes of content in " << bomb.size()
              << " compressed bytes\n";
    if (!files.write_file(persistence::SchoolFilePaths(root).snapshot(kSchool, 200), bomb)) {
      std::abort();
    }
  }
  const long before = peak_resident_kib();
  // A process's peak counts only from here: the bomb's making is over and its memory free.
  std::cout << "peak resident before the load: " << before / 1024 << " MiB\n";
  const auto loaded = store->load(kSchool);
  std::cout << "load: "
            << (loaded ? "version " + std::to_string(loaded->version) + ", " + loaded->school.name()
                       : loaded.error().message())
            << "\n"
            << diagnostics.str() << "peak resident after the load: " << peak_resident_kib() / 1024
            << " MiB\n";
  std::filesystem::remove_all(root);
  return loaded ? 0 : 1;
}
