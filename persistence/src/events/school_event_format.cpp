#include "persistence/src/events/school_event_format.hpp"

#include <utility>
#include <variant>

#include "persistence/src/events/event_payload_fields.hpp"

namespace tessaryn::persistence {
namespace {

using domain::SchoolEventKind;

template <class Kind>
void add_kind(json::TaggedUnion<SchoolEventKind>& kinds) {
  if constexpr (Kind::kUnit) {
    kinds.template unit<Kind>(std::string(Kind::kTag));
  } else {
    kinds.template record<Kind>(std::string(Kind::kTag), Kind::kTypeName,
                                EventPayloadFields<Kind>::make());
  }
}

template <std::size_t... I>
json::TaggedUnion<SchoolEventKind> make_kinds(std::index_sequence<I...>) {
  json::TaggedUnion<SchoolEventKind> kinds("SchoolEvent", "type");
  (add_kind<std::variant_alternative_t<I, SchoolEventKind>>(kinds), ...);
  return kinds;
}

}  // namespace

const json::TaggedUnion<SchoolEventKind>& school_event_kinds() {
  static const json::TaggedUnion<SchoolEventKind> kinds =
      make_kinds(std::make_index_sequence<std::variant_size_v<SchoolEventKind>>{});
  return kinds;
}

void write_school_event(json::Writer& writer, const domain::SchoolEvent& event) {
  school_event_kinds().write(writer, event.value);
}

json::Result<std::string> school_event_json(const domain::SchoolEvent& event) {
  json::Writer writer = json::Writer::compact();
  write_school_event(writer, event);
  return std::move(writer).finish();
}

json::Result<domain::SchoolEvent> read_school_event(const json::Value& value,
                                                    const json::Context& context) {
  auto kind = school_event_kinds().read(value, context);
  if (!kind) return std::unexpected(std::move(kind.error()));
  return domain::SchoolEvent{std::move(*kind)};
}

json::Result<std::size_t> match_school_event_tag(std::string_view tag) {
  return school_event_kinds().match_tag(tag);
}

}  // namespace tessaryn::persistence
