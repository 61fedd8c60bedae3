#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <vector>

#include "domain/src/values/school_version.hpp"
#include "persistence/src/errors/store_error.hpp"
#include "persistence/src/events/event_envelope.hpp"
#include "persistence/src/files/file_system.hpp"

namespace tessaryn::persistence {

// The part of a school's event log that the head file commits to: its first `head` lines,
// which must hold versions 1 to `head` in order (the last of them may lack its line feed).
// What follows them (lines of appends that failed before writing the head, a torn final line)
// is never read.
struct CommittedLog {
  // The envelopes of the versions after `parse_after` up to the head.
  std::vector<EventEnvelope> envelopes;
  std::size_t committed_size = 0;  // bytes up to the end of line `head` and its line feed
  std::size_t file_size = 0;
};

// Where the committed part of the log ends, and the size of the whole log, for an append.
struct CommittedEnd {
  std::uint64_t committed_size = 0;
  std::uint64_t file_size = 0;
};

// The same end as read_committed_log gives, found from the log's end: lines above the head can
// only stand there, so an append reads the same few lines at any version. A log whose end does
// not show the head's line is read whole, for read_committed_log's error.
std::expected<CommittedEnd, StoreError> find_committed_end(FileSystem& files,
                                                           const std::filesystem::path& log,
                                                           domain::SchoolVersion head);

// Only the lines after the first `parse_after` are parsed, so that a load from a snapshot and
// an append pay for the lines they use, not for the whole history. Io or Json for a file that
// cannot be read or a parsed line that cannot be; Io naming the log when it holds fewer lines
// than the head or a parsed line out of sequence.
std::expected<CommittedLog, StoreError> read_committed_log(FileSystem& files,
                                                           const std::filesystem::path& log,
                                                           domain::SchoolVersion head,
                                                           domain::SchoolVersion parse_after = 0);

// The envelopes of versions `after` + 1 to `last` (at most the head), oldest first, read from
// the log's end: a load at the head and a page of the history read the lines they use, not the
// whole history before them (a restore's line holds a whole school). Lines above `last` are
// read past. With `from_newest_restore` they begin at the newest restore among them, for a
// replay (the restore sets the whole school). A log whose end does not hold those versions in
// order is read whole, and answers as read_committed_log does.
std::expected<std::vector<EventEnvelope>, StoreError> read_committed_tail(
    FileSystem& files, const std::filesystem::path& log, domain::SchoolVersion last,
    domain::SchoolVersion after, bool from_newest_restore = false);

}  // namespace tessaryn::persistence
