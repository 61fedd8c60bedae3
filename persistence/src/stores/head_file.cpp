/*
 * Ties the JSON form of a head file to its struct's fields through one shared table.
 */
#include "persistence/src/stores/head_file.hpp"

#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/value_readers.hpp"

namespace tessaryn::persistence {

const json::RecordTable<HeadFile>& head_file_record() {
  // Built once on the first call, even with concurrent callers, so the returned reference stays
  // valid.
  static const json::RecordTable<HeadFile> table(
      "HeadFile",
      {
          json::required("version", &HeadFile::version, json::read_u64),
          json::required("last_snapshot_version", &HeadFile::last_snapshot_version, json::read_u64),
      });
  return table;
}

}  // namespace tessaryn::persistence
