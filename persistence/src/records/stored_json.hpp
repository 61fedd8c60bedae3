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
  return json_step(std::move(writer).finish());
}

// Reads a whole stored text (a record file, a decompressed snapshot) with `reader`: white
// space around the record, nothing else. Any failure is Json, with its line and column.
template <class R>
std::expected<json::read_type_t<R>, StoreError> read_record_text(
    std::string_view text, const R& reader,
    const json::Context& context = json::Context::stored()) {
  return json_step(json::read_text(text, reader, context));
}

}  // namespace tessaryn::persistence
