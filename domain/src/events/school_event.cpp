#include "domain/src/events/school_event.hpp"

#include <cctype>
#include <utility>

namespace tessaryn::domain {
namespace {

// Every kind's own index is its place in the variant.
template <std::size_t... I>
constexpr bool indices_match(std::index_sequence<I...>) {
  return ((std::variant_alternative_t<I, SchoolEventKind>::kIndex == I) && ...);
}
static_assert(indices_match(std::make_index_sequence<kSchoolEventKindCount>{}));

}  // namespace

std::optional<std::size_t> school_event_kind_from_tag(std::string_view tag) {
  for (std::size_t i = 0; i < kSchoolEventTags.size(); ++i) {
    if (kSchoolEventTags[i] == tag) return i;
  }
  return std::nullopt;
}

std::string school_event_type_name(std::size_t index) {
  std::string name(kSchoolEventTags.at(index));
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

}  // namespace tessaryn::domain
