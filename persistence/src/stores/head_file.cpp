#include "persistence/src/stores/head_file.hpp"

#include "persistence/src/records/stored_values.hpp"

namespace tessaryn::persistence {

const json::RecordTable<HeadFile>& head_file_record() {
  static const json::RecordTable<HeadFile> table(
      "HeadFile",
      {
          json::required("version", &HeadFile::version, read_json_u64),
          json::required("last_snapshot_version", &HeadFile::last_snapshot_version, read_json_u64),
      });
  return table;
}

}  // namespace tessaryn::persistence
