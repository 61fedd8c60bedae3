#pragma once

#include "domain/src/subject_color/subject_color.hpp"
#include "json/src/error.hpp"
#include "json/src/value.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::persistence {

// The values that only history events carry.

// A colour text that parse_color accepts ("#" and six hex digits, white space around it
// allowed). A non-string is the ordinary type error; any other text fails with
// "INVALID_SUBJECT_COLOR: must be a hex color like #RRGGBB".
json::Result<domain::SubjectColor> read_color_content(const json::Value& value);
// "#" and six lower-case hex digits.
void write_color(json::Writer& writer, const domain::SubjectColor& color);

}  // namespace tessaryn::persistence
