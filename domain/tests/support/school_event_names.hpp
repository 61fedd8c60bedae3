#pragma once

#include <cctype>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "domain/src/events/school_event.hpp"

namespace tessaryn::domain {

// The kind whose tag is exactly `tag` (byte for byte, case-sensitive); none for any other text.
inline std::optional<std::size_t> school_event_kind_from_tag(std::string_view tag) {
  for (std::size_t i = 0; i < kSchoolEventTags.size(); ++i) {
    if (kSchoolEventTags[i] == tag) return i;
  }
  return std::nullopt;
}

// The type name of kind `index` (its tag with an upper-case first letter).
inline std::string school_event_type_name(std::size_t index) {
  std::string name(kSchoolEventTags.at(index));
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

}  // namespace tessaryn::domain
