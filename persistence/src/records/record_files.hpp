#pragma once

#include <expected>
#include <filesystem>
#include <optional>

#include "json/src/context.hpp"
#include "json/src/writer.hpp"
#include "persistence/src/errors/store_error.hpp"
#include "persistence/src/files/atomic_file.hpp"
#include "persistence/src/files/file_system.hpp"
#include "persistence/src/files/log_file.hpp"
#include "persistence/src/files/stored_record_limit.hpp"
#include "persistence/src/files/text_file.hpp"
#include "persistence/src/records/stored_json.hpp"

namespace tessaryn::persistence {

// Stored records as whole files and log lines. Each writer renders the whole text first, so a
// record that cannot be rendered (Json) or is too large to store (TooLarge) touches no file.

// The text of a record as a writer stores it, for an operation that writes several files and
// checks every text before it writes the first.
template <class Table, class T>
std::expected<std::string, StoreError> render_stored_record(const Table& table, const T& record,
                                                            json::Writer writer) {
  auto text = render_record(table, record, std::move(writer));
  if (!text) return text;
  if (auto fits = check_stored_record_size(*text); !fits) return std::unexpected(fits.error());
  return text;
}

// The pretty form, replacing the target atomically (the current record, the head file, a
// roster).
template <class Table, class T>
std::expected<void, StoreError> write_record_atomic(FileSystem& files,
                                                    const std::filesystem::path& target,
                                                    const Table& table, const T& record) {
  auto text = render_record(table, record, json::Writer::pretty());
  if (!text) return std::unexpected(text.error());
  return replace_file_atomic(files, target, *text);
}

// The compact form in one gzip member, replacing the target atomically (a snapshot).
template <class Table, class T>
std::expected<void, StoreError> write_snapshot_atomic(FileSystem& files,
                                                      const std::filesystem::path& target,
                                                      const Table& table, const T& record) {
  auto text = render_record(table, record, json::Writer::compact());
  if (!text) return std::unexpected(text.error());
  return replace_file_atomic_gzip(files, target, *text);
}

namespace detail {

// A text that may be missing, read with `reader`.
template <class R>
std::expected<std::optional<json::read_type_t<R>>, StoreError> read_optional_text(
    std::expected<std::optional<std::string>, StoreError> text, const R& reader,
    const json::Context& context) {
  using Record = json::read_type_t<R>;
  if (!text) return std::unexpected(text.error());
  if (!*text) return std::optional<Record>();
  auto record = read_record_text(**text, reader, context);
  if (!record) return std::unexpected(record.error());
  return std::optional<Record>(std::move(*record));
}

}  // namespace detail

// A record file read with `reader`, or nothing when it does not exist.
template <class R>
std::expected<std::optional<json::read_type_t<R>>, StoreError> read_record_file(
    FileSystem& files, const std::filesystem::path& path, const R& reader,
    const json::Context& context = json::Context::stored()) {
  return detail::read_optional_text(read_text_file(files, path), reader, context);
}

// A snapshot file decompressed whole and read with `reader`, or nothing when it does not exist.
template <class R>
std::expected<std::optional<json::read_type_t<R>>, StoreError> read_snapshot_file(
    FileSystem& files, const std::filesystem::path& path, const R& reader,
    const json::Context& context = json::Context::stored()) {
  return detail::read_optional_text(read_gzip_text_file(files, path), reader, context);
}

}  // namespace tessaryn::persistence
