/*
 * Reads a stored school in three steps, each relying on the one before: the record is read, its
 * memento is checked for integrity, and the school is rebuilt from it. A failed step prints a
 * message led by the path and returns none.
 */
#include "bench/school_file.hpp"

#include <cstdio>
#include <utility>

#include "domain/src/memento/memento_integrity.hpp"
#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/src/records/record_files.hpp"
#include "persistence/src/records/school_memento_record.hpp"

namespace tessaryn::bench {

std::optional<domain::School> read_school_file(const char* path) {
  persistence::PosixFileSystem files;
  auto memento = persistence::read_record_file(files, path, persistence::school_memento_record());
  if (!memento) {
    std::fprintf(stderr, "%s: %s\n", path, memento.error().message().c_str());
    return std::nullopt;
  }
  // The outer result carries a read error and the inner one is empty for a missing file, so the
  // memento itself is `**memento`.
  if (!*memento) {
    std::fprintf(stderr, "%s: no such file\n", path);
    return std::nullopt;
  }
  if (const auto issues = domain::check_memento_integrity(**memento)) {
    std::fprintf(stderr, "%s: %s\n", path,
                 domain::integrity_report_line((*memento)->id, *issues).c_str());
    return std::nullopt;
  }
  return domain::School::from_memento(std::move(**memento));
}

}  // namespace tessaryn::bench
