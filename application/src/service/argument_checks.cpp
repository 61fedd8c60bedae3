/*
 * Checks and converts typed arguments, returning a refusal as a ServiceError for the caller to
 * pass on.
 */
#include "application/src/service/argument_checks.hpp"

#include <string>

#include "domain/src/values/parse_hh_mm.hpp"
#include "domain/src/values/unicode_text.hpp"

namespace tessaryn::application {

// Trimming serves the test alone: " 7A " passes, and the caller still holds it with its spaces.
ServiceResult<void> require_name(std::string_view name) {
  if (domain::trim_white_space(name).empty()) {
    return std::unexpected(ServiceError::invalid_argument("name is required"));
  }
  return {};
}

ServiceResult<domain::TimeOfDay> parse_time_argument(std::string_view text,
                                                     std::string_view field) {
  std::optional<domain::TimeOfDay> time = domain::parse_hh_mm(text);
  if (!time) {
    return std::unexpected(ServiceError::invalid_argument(std::string(field) + " must be HH:MM"));
  }
  return *time;
}

ServiceResult<domain::SubjectColor> parse_color_argument(std::string_view text) {
  std::expected<domain::SubjectColor, domain::DomainError> color = domain::parse_color(text);
  if (!color) return std::unexpected(ServiceError::domain(color.error()));
  return *color;
}

// Blank and absent text come out alike, so "  " gives none and " a " gives "a". The result is a
// fresh string because the trimmed view points into the argument.
std::optional<std::string> trim_optional_text(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string_view trimmed = domain::trim_white_space(*text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace tessaryn::application
