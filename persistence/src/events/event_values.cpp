/*
 * Converts subject colours between JSON text and the domain type, leaving syntax and hex form to
 * the domain functions.
 */
#include "persistence/src/events/event_values.hpp"

#include <utility>

#include "json/src/value_readers.hpp"

namespace tessaryn::persistence {

json::Result<domain::SubjectColor> read_color_content(const json::Value& value) {
  auto text = json::read_string(value);
  if (!text) return std::unexpected(std::move(text.error()));
  auto color = domain::parse_color(*text);
  // The domain error becomes a JSON error tied to this value, so callers handle one error type.
  if (!color) return std::unexpected(json::Error::custom(color.error().text(), value));
  return *color;
}

void write_color(json::Writer& writer, const domain::SubjectColor& color) {
  writer.string(domain::color_to_hex(color));
}

}  // namespace tessaryn::persistence
