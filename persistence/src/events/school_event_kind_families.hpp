#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

#include "domain/src/events/school_event.hpp"
#include "json/src/tagged_union.hpp"
#include "persistence/src/events/event_payload_fields.hpp"

namespace tessaryn::persistence {

// The table of all event kinds is filled family by family, in stored order, each family in a
// file of its own so that no one file builds all the payload tables.
using SchoolEventKinds = json::TaggedUnion<domain::SchoolEventKind>;

// The kinds from First up to and including Last, in stored order.
template <class First, class Last>
struct SchoolEventKindFamily {
  static constexpr std::size_t kBegin = domain::kSchoolEventIndex<First>;
  static constexpr std::size_t kEnd = domain::kSchoolEventIndex<Last> + 1;
};

using SchoolSubjectEventKinds =
    SchoolEventKindFamily<domain::SchoolRenamed, domain::ComplementaryActivityRemoved>;
using TeacherEventKinds = SchoolEventKindFamily<domain::TeacherAdded, domain::TurnsReordered>;
using ClassGroupAndRoomEventKinds =
    SchoolEventKindFamily<domain::ClassGroupAdded, domain::RoomRemoved>;
using TimeSlotEventKinds =
    SchoolEventKindFamily<domain::TimeSlotAdded, domain::ClassGroupSlotBlocksSet>;
using ElectiveGroupEventKinds =
    SchoolEventKindFamily<domain::ElectiveBlockAdded, domain::FollowsGroupRemoved>;

static_assert(SchoolSubjectEventKinds::kBegin == 0 &&
              TeacherEventKinds::kBegin == SchoolSubjectEventKinds::kEnd &&
              ClassGroupAndRoomEventKinds::kBegin == TeacherEventKinds::kEnd &&
              TimeSlotEventKinds::kBegin == ClassGroupAndRoomEventKinds::kEnd &&
              ElectiveGroupEventKinds::kBegin == TimeSlotEventKinds::kEnd &&
              ElectiveGroupEventKinds::kEnd == domain::kSchoolEventKindCount);

template <class Kind>
void add_school_event_kind(SchoolEventKinds& kinds) {
  if constexpr (domain::kSchoolEventIsUnit<Kind>) {
    kinds.template unit<Kind>(std::string(Kind::kTag));
  } else {
    kinds.template record<Kind>(std::string(Kind::kTag), domain::kSchoolEventTypeName<Kind>,
                                EventPayloadFields<Kind>::make());
  }
}

// Adds the family's kinds; each family's file instantiates it for its own family.
template <class Family>
void add_school_event_kinds(SchoolEventKinds& kinds) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (add_school_event_kind<domain::SchoolEventKindAt<Family::kBegin + I>>(kinds), ...);
  }
  (std::make_index_sequence<Family::kEnd - Family::kBegin>{});
}

extern template void add_school_event_kinds<SchoolSubjectEventKinds>(SchoolEventKinds&);
extern template void add_school_event_kinds<TeacherEventKinds>(SchoolEventKinds&);
extern template void add_school_event_kinds<ClassGroupAndRoomEventKinds>(SchoolEventKinds&);
extern template void add_school_event_kinds<TimeSlotEventKinds>(SchoolEventKinds&);
extern template void add_school_event_kinds<ElectiveGroupEventKinds>(SchoolEventKinds&);

}  // namespace tessaryn::persistence
