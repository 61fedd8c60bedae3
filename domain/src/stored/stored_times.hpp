#pragma once

#include "domain/src/values/time_of_day.hpp"
#include "domain/src/values/timestamp.hpp"
#include "json/src/error.hpp"
#include "json/src/value.hpp"
#include "json/src/writer.hpp"

// The stored forms of clock times and instants: the school records', the roster records' and
// the history events' (each keeps its own texts, so each has its own reader).
namespace tessaryn::domain {

// Exactly "HH:MM": two-digit hour 00-23, colon, two-digit minute 00-59 (the school records).
json::Result<TimeOfDay> read_hh_mm_time(const json::Value& value);
void write_hh_mm_time(json::Writer& writer, const TimeOfDay& time);

// "HH:MM:SS.f": the fraction without trailing zeros but at least one digit.
void write_fractional_time(json::Writer& writer, const TimeOfDay& time);

// A roster record's clock time: the text "HH:MM:SS.f" (one or more fraction digits, the first
// nine counted), or an array of four integers (hour, minute, second, nanosecond), each range
// checked as it is read.
json::Result<TimeOfDay> read_fractional_time(const json::Value& value);

// A bell-schedule time in a history event: the text "HH:MM:SS.f" (one or more fraction digits,
// the first nine counted), failing with the date-time library's texts ("a character literal
// was not valid", "the 'hour' component could not be parsed", "unexpected trailing characters;
// the end of input was expected", "second was not in range"), or an array of hour, minute and
// second as u8 and the nanosecond as u32, whose ranges are checked in that order after all are
// read ("invalid hour, expected an in-range value").
json::Result<TimeOfDay> read_event_time_of_day(const json::Value& value);

// An instant as RFC 3339 text, with any offset; the value keeps the offset.
json::Result<Timestamp> read_rfc3339_timestamp(const json::Value& value);
// The writer cannot refuse a value on its own: a record writer first checks that its instants
// have a text form (year 0 to 9999, offset in whole minutes below a day), then writes them.
json::Result<void> check_rfc3339_writable(const Timestamp& time);
void write_checked_rfc3339(json::Writer& writer, const Timestamp& time);

// The time of a change: the text "YYYY-MM-DD HH:MM:SS.f +HH:MM:SS" (read_event_time), or an
// array of nine integers: year, day of the year, hour, minute, second, nanosecond and the
// offset's hours, minutes and seconds.
json::Result<Timestamp> read_event_timestamp(const json::Value& value);
// Written in the text layout; every timestamp has one (years -9999 to 9999).
void write_event_timestamp(json::Writer& writer, const Timestamp& time);

}  // namespace tessaryn::domain
