#pragma once

#include "domain/src/values/school_version.hpp"
#include "json/src/record_table.hpp"

namespace tessaryn::persistence {

// The commit point of a school's history: the version of the last change whose append
// completed, and the newest snapshot an append wrote (kept for readers; loading scans the
// snapshot folder instead).
struct HeadFile {
  domain::SchoolVersion version = 0;
  domain::SchoolVersion last_snapshot_version = 0;

  friend bool operator==(const HeadFile&, const HeadFile&) = default;
};

// "version", "last_snapshot_version", both required unsigned 64-bit integers, written pretty
// in this order; other keys are skipped; also read as an array of the two numbers.
const json::RecordTable<HeadFile>& head_file_record();

}  // namespace tessaryn::persistence
