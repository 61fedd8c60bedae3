#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "json/src/context.hpp"
#include "json/src/document.hpp"
#include "json/src/writer.hpp"
#include "persistence/src/errors/store_error.hpp"

namespace tessaryn::persistence {

// The whole text of a stored record: `table.write(writer, record)` into `writer`
// (json::Writer::pretty() for files, json::Writer::compact() for snapshots and log lines).
// A value with no JSON form is Json, before anything is written to disk.
template <class Table, class T>
std::expected<std::string, StoreError> render_record(const Table& table, const T& record,
                                                     json::Writer writer) {
  table.write(writer, record);
  auto text = std::move(writer).finish();
  if (!text) return std::unexpected(StoreError::json(text.error().message));
  return std::move(*text);
}

// Reads a whole stored text (a record file, a decompressed snapshot) with `reader`: white
// space around the record, nothing else. Any failure is Json, with its line and column.
template <class R>
std::expected<json::read_type_t<R>, StoreError> read_record_text(
    std::string_view text, const R& reader,
    const json::Context& context = json::Context::stored()) {
  auto record = json::read_text(text, reader, context);
  if (!record) return std::unexpected(StoreError::json(record.error().message));
  return std::move(*record);
}

}  // namespace tessaryn::persistence
