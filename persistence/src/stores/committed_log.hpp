#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <vector>

#include "domain/src/values/school_version.hpp"
#include "persistence/src/errors/store_error.hpp"
#include "persistence/src/events/event_envelope.hpp"
#include "persistence/src/files/file_system.hpp"

namespace tessaryn::persistence {

// The part of a school's event log that the head file commits to: its first `head` lines,
// which must hold versions 1 to `head` in order. What follows them (lines of appends that
// failed before writing the head, a torn final line) is never read.
struct CommittedLog {
  // The envelopes of the versions after `parse_after` up to the head.
  std::vector<EventEnvelope> envelopes;
  std::size_t committed_size = 0;  // bytes up to and including the line feed of line `head`
  std::size_t file_size = 0;

  bool has_uncommitted_tail() const { return committed_size < file_size; }
};

// Only the lines after the first `parse_after` are parsed, so that a load from a snapshot and
// an append pay for the lines they use, not for the whole history. Io or Json for a file that
// cannot be read or a parsed line that cannot be; Io naming the log when it holds fewer lines
// than the head or a parsed line out of sequence.
std::expected<CommittedLog, StoreError> read_committed_log(FileSystem& files,
                                                           const std::filesystem::path& log,
                                                           domain::SchoolVersion head,
                                                           domain::SchoolVersion parse_after = 0);

}  // namespace tessaryn::persistence
