#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "application/src/service/service_error.hpp"
#include "domain/src/subject_color/subject_color.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/time_of_day.hpp"

namespace tessaryn::application {

// Refuses a name that is empty once trimmed of white space: "name is required".
ServiceResult<void> require_name(std::string_view name);

// A typed "HH:MM" time; `field` names the argument in the refusal ("start_time must be
// HH:MM").
ServiceResult<domain::TimeOfDay> parse_time_argument(std::string_view text, std::string_view field);

// A typed colour ("#rrggbb"); a refusal is the colour parser's domain error.
ServiceResult<domain::SubjectColor> parse_color_argument(std::string_view text);

// The text trimmed of white space at both ends; none when absent or blank.
std::optional<std::string> trim_optional_text(const std::optional<std::string>& text);

}  // namespace tessaryn::application
