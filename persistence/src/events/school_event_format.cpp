/*
 * Reads and writes school events through one table of kinds, built on first use and shared
 * afterwards. Each family adds its own kinds to that table, and both directions then look the kind
 * up there, so a kind's tag and payload cannot differ between reading and writing.
 */
#include "persistence/src/events/school_event_format.hpp"

#include <utility>

#include "persistence/src/events/school_event_kind_families.hpp"

namespace tessaryn::persistence {

const json::TaggedUnion<domain::SchoolEventKind>& school_event_kinds() {
  static const SchoolEventKinds kinds = [] {
    SchoolEventKinds all("SchoolEvent", "type");
    // The calls follow the stored order of the families, which the header's static_assert checks
    // for gaps; swapping them would change the order of the table.
    add_school_event_kinds<SchoolSubjectEventKinds>(all);
    add_school_event_kinds<TeacherEventKinds>(all);
    add_school_event_kinds<ClassGroupAndRoomEventKinds>(all);
    add_school_event_kinds<TimeSlotEventKinds>(all);
    add_school_event_kinds<ElectiveGroupEventKinds>(all);
    return all;
  }();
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

}  // namespace tessaryn::persistence
