#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/src/error.hpp"
#include "json/src/key_order.hpp"
#include "json/src/value.hpp"

namespace tessaryn::json {

enum class Layout {
  // No white space between tokens (log lines, IPC payloads, snapshots).
  compact,
  // Two spaces per level, one member or element a line, ": " after keys, empty {} and []
  // inline, no line feed after the last bracket (whole-file records).
  pretty,
};

// What a writer does with a value that has no JSON form: a non-finite number, or a string
// that is not valid UTF-8.
enum class Unwritable {
  // Refuse the whole text (stored files: a record that could not be read back is never
  // written).
  refuse,
  // Write null for a non-finite number and U+FFFD for each invalid byte (IPC payloads).
  replace,
};

// Streams JSON text into memory. Keys come in the order the caller gives them; `value()`
// writes a buffered value with its keys in document or ascending byte order.
class Writer {
 public:
  explicit Writer(Layout layout = Layout::compact, Unwritable unwritable = Unwritable::refuse);

  // A stored file: pretty, refusing what cannot be read back.
  static Writer pretty() { return Writer(Layout::pretty, Unwritable::refuse); }
  // A stored log line or snapshot: compact, refusing what cannot be read back.
  static Writer compact() { return Writer(Layout::compact, Unwritable::refuse); }
  // An IPC payload: compact, non-finite numbers as null.
  static Writer ipc() { return Writer(Layout::compact, Unwritable::replace); }

  Writer& begin_object();
  Writer& end_object();
  Writer& begin_array();
  Writer& end_array();
  Writer& key(std::string_view key);

  Writer& null();
  Writer& boolean(bool value);
  Writer& integer(std::int64_t value);
  Writer& unsigned_integer(std::uint64_t value);
  Writer& number(double value);
  Writer& string(std::string_view text);
  Writer& value(const Value& value, KeyOrder order = KeyOrder::document);

  // The text written, or the first value that had no JSON form.
  Result<std::string> finish() &&;

 private:
  struct Level {
    bool is_object = false;
    std::size_t count = 0;
  };

  void before_value();
  void line_break(std::size_t depth);
  void write_quoted(std::string_view text);
  void close(char bracket);
  void refuse(std::string message);

  Layout layout_;
  Unwritable unwritable_;
  std::string out_;
  std::vector<Level> levels_;
  bool after_key_ = false;
  std::optional<Error> error_;
};

}  // namespace tessaryn::json
