#pragma once

#include "domain/src/subject_color/subject_color.hpp"
#include "domain/src/values/time_of_day.hpp"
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

// A bell-schedule time: the text "HH:MM:SS.f" (one or more fraction digits, the first nine
// counted), failing with the date-time library's texts ("a character literal was not valid",
// "the 'hour' component could not be parsed", "unexpected trailing characters; the end of
// input was expected", "second was not in range"), or an array of hour, minute and second as
// u8 and the nanosecond as u32, whose ranges are checked in that order ("invalid hour,
// expected an in-range value"). Written as the text.
json::Result<domain::TimeOfDay> read_event_time_of_day(const json::Value& value);

// The time of a change: the text "YYYY-MM-DD HH:MM:SS.f +HH:MM:SS" (read_event_time), or an
// array of nine integers: year, day of the year, hour, minute, second, nanosecond and the
// offset's hours, minutes and seconds.
json::Result<domain::Timestamp> read_event_timestamp(const json::Value& value);
// Written in the text layout; every timestamp has one (years -9999 to 9999).
void write_event_timestamp(json::Writer& writer, const domain::Timestamp& time);

}  // namespace tessaryn::persistence
