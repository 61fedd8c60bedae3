#pragma once

#include "domain/src/subject_color/subject_color.hpp"
#include "domain/src/values/timestamp.hpp"
#include "json/src/error.hpp"
#include "json/src/value.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::persistence {

// The values that only history events and their envelopes carry.

// A colour text that parse_color accepts ("#" and six hex digits, white space around it
// allowed). A non-string is the ordinary type error; any other text fails with
// "INVALID_SUBJECT_COLOR: must be a hex color like #RRGGBB".
json::Result<domain::SubjectColor> read_color_content(const json::Value& value);
// "#" and six lower-case hex digits.
void write_color(json::Writer& writer, const domain::SubjectColor& color);

// The time of a change: the text "YYYY-MM-DD HH:MM:SS.f +HH:MM:SS" (read_event_time), or an
// array of nine integers: year, day of the year, hour, minute, second, nanosecond and the
// offset's hours, minutes and seconds.
json::Result<domain::Timestamp> read_event_timestamp(const json::Value& value);
// Written in the text layout; every timestamp has one (years -9999 to 9999).
void write_event_timestamp(json::Writer& writer, const domain::Timestamp& time);

}  // namespace tessaryn::persistence
