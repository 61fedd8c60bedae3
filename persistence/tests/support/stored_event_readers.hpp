#pragma once

#include <cstddef>
#include <string_view>

#include "json/src/context.hpp"
#include "json/src/document.hpp"
#include "json/src/error.hpp"
#include "persistence/src/events/event_envelope.hpp"
#include "persistence/src/events/school_event_format.hpp"

namespace tessaryn::persistence::testing {

// One log line: the envelope with white space around it and nothing else, nested at most 127
// levels deep. Errors end with " at line L column C".
inline json::Result<EventEnvelope> read_event_envelope(std::string_view line) {
  return json::read_text(line, event_envelope_record(), json::Context::event());
}

// The kind whose tag is exactly `tag`, or "unknown variant" listing every tag.
inline json::Result<std::size_t> match_school_event_tag(std::string_view tag) {
  return school_event_kinds().match_tag(tag);
}

}  // namespace tessaryn::persistence::testing
