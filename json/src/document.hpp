#pragma once

#include <string_view>
#include <utility>

#include "json/src/context.hpp"
#include "json/src/error.hpp"
#include "json/src/parser.hpp"
#include "json/src/value_readers.hpp"

namespace tessaryn::json {

// Reads one whole text (a stored file or one log line) with `reader`: white space around
// the value, nothing else. A failure's message ends with " at line L column C".
template <class R>
Result<read_type_t<R>> read_text(std::string_view text, const R& reader,
                                 const Context& context = Context::stored()) {
  auto value = parse(text);
  if (!value) return std::unexpected(value.error().located_in(text));
  auto read = read_with(reader, *value, context);
  if (!read) return std::unexpected(read.error().located_in(text));
  return std::move(*read);
}

}  // namespace tessaryn::json
