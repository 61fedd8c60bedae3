#pragma once

#include <expected>
#include <filesystem>

#include "json/src/writer.hpp"
#include "persistence/src/errors/store_error.hpp"
#include "persistence/src/files/file_system.hpp"
#include "persistence/src/files/log_file.hpp"
#include "persistence/src/records/stored_json.hpp"

namespace tessaryn::persistence::testing {

// A record's compact form appended as one line at the end of a log, as the stores append theirs.
template <class Table, class T>
std::expected<void, StoreError> append_record_line(FileSystem& files,
                                                   const std::filesystem::path& log,
                                                   const Table& table, const T& record) {
  auto text = render_record(table, record, json::Writer::compact());
  if (!text) return std::unexpected(text.error());
  return append_json_line(files, log, *text);
}

}  // namespace tessaryn::persistence::testing
