#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "domain/src/events/class_group_events.hpp"
#include "domain/src/events/elective_group_events.hpp"
#include "domain/src/events/school_subject_events.hpp"
#include "domain/src/events/teacher_events.hpp"
#include "domain/src/events/time_slot_events.hpp"

namespace tessaryn::domain {

// Every kind of recorded school change, by family: events are stored by their tag, never by
// their place here; the place orders the families' ranges and the tags a reader's error lists.
// A kind's tag with an upper-case first letter is its type name.
//
// Copying, moving and destroying are compiled once, in school_event.cpp: std::variant builds
// them from a constructor chain per kind as deep as the kind's place, thousands of functions
// that every file using them would otherwise compile again.
struct SchoolEventKind
    : std::variant<
          SchoolRenamed, RosteringObjectivesSet, StateRestored, SubjectAdded, SubjectCreated,
          SubjectRenamed, SubjectCodeChanged, SubjectColorChanged, SubjectDepartmentSet,
          SubjectRemoved, ComplementaryActivityAdded, ComplementaryActivityCreated,
          ComplementaryActivityRenamed, ComplementaryActivityCodeChanged,
          ComplementaryActivityColorChanged, ComplementaryActivityWeeklyHoursSet,
          ComplementaryActivityParticipantsSet, ComplementaryActivitySchedulingSet,
          ComplementaryActivityCountsAsTeachingLoadSet, ComplementaryActivityRemoved, TeacherAdded,
          TeacherRenamed, TeacherIdCardSet, TeacherTurnOnCallSet, TeacherWeeklyOnCallSet,
          TeacherDepartmentSet, TeacherRemoved, DepartmentAdded, DepartmentRenamed,
          DepartmentRemoved, TurnAdded, TurnRenamed, TurnRemoved, TurnsReordered, ClassGroupAdded,
          ClassGroupRenamed, ClassGroupSizeSet, ClassGroupPreferredRoomSet, ClassGroupRemoved,
          WeeklySubjectRequirementAssigned, WeeklySubjectRequirementRemoved,
          SubjectRequirementBlockPatternSet, ClassAssignmentsCleared, ClassGroupAssignmentsCopied,
          TeacherAssignedToClassGroup, TeacherRemovedFromClassGroup,
          TeacherRemovedFromClassGroupSubject, CoTeacherAssignedToClassGroup,
          CoTeacherRemovedFromClassGroup, RoomAdded, RoomRenamed, RoomCapacitySet, RoomSubjectsSet,
          RoomRemoved, TimeSlotAdded, TimeSlotsAddedToDays, DayTimeSlotsCopied,
          TimeSlotOnCallTeachersRequiredSet, TimeSlotTurnSet, TimeSlotsTurnSet, TimeSlotRemoved,
          TeacherSlotAvoidanceSet, TeacherSlotAvoidanceCleared, TeacherSlotAvoidancesSet,
          RosterSlotPinned, RosterSlotUnpinned, RosterSlotsPinned, RosterSlotsUnpinned,
          RosterPinsCleared, ClassGroupSlotBlocked, ClassGroupSlotUnblocked,
          ClassGroupSlotBlocksSet, ElectiveBlockAdded, ElectiveBlockRenamed,
          ElectiveBlockSubjectsSet, ElectiveBlockParticipantsSet, ElectiveBlockWeeklySlotsSet,
          ElectiveBlockBlockPatternSet, ElectiveBlockSubjectTeacherSet,
          ElectiveSubjectCoTeacherAssigned, ElectiveSubjectCoTeacherRemoved, ElectiveBlockRemoved,
          SimultaneousGroupAdded, SimultaneousGroupRenamed, SimultaneousGroupMembersSet,
          SimultaneousGroupPatternSet, SimultaneousGroupRemoved, FollowsGroupAdded,
          FollowsGroupRenamed, FollowsGroupMembersSet, FollowsGroupAllowBreakSet,
          FollowsGroupRemoved> {
  using variant::variant;
  SchoolEventKind();
  SchoolEventKind(const SchoolEventKind&);
  SchoolEventKind(SchoolEventKind&&) noexcept;
  SchoolEventKind& operator=(const SchoolEventKind&);
  SchoolEventKind& operator=(SchoolEventKind&&) noexcept;
  ~SchoolEventKind();
};

inline constexpr std::size_t kSchoolEventKindCount = std::variant_size_v<SchoolEventKind::variant>;

// The kind at place I.
template <std::size_t I>
using SchoolEventKindAt = std::variant_alternative_t<I, SchoolEventKind::variant>;

namespace detail {

template <class Kind, std::size_t... I>
constexpr std::size_t school_event_position(std::index_sequence<I...>) {
  static_assert((std::is_same_v<Kind, SchoolEventKindAt<I>> + ...) == 1, "not a school event kind");
  return ((std::is_same_v<Kind, SchoolEventKindAt<I>> ? I : 0) + ...);
}

template <std::size_t... I>
constexpr std::array<std::string_view, sizeof...(I)> school_event_tags(std::index_sequence<I...>) {
  return {SchoolEventKindAt<I>::kTag...};
}

template <class Kind>
struct SchoolEventTypeName {
  static constexpr std::array<char, Kind::kTag.size()> kText = [] {
    std::array<char, Kind::kTag.size()> text{};
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = Kind::kTag[i];
    if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
  }();
};

}  // namespace detail

// The index of a kind: its place in SchoolEventKind.
template <class Kind>
inline constexpr std::size_t kSchoolEventIndex =
    detail::school_event_position<Kind>(std::make_index_sequence<kSchoolEventKindCount>{});

// The type name of a kind ("struct variant SchoolEvent::TeacherAdded" in errors).
template <class Kind>
inline constexpr std::string_view kSchoolEventTypeName{
    detail::SchoolEventTypeName<Kind>::kText.data(),
    detail::SchoolEventTypeName<Kind>::kText.size()};

// A unit kind is stored without a payload record at all.
template <class Kind>
inline constexpr bool kSchoolEventIsUnit = requires {
  requires Kind::kUnit;
};

// The stored tags in stored order: position i holds the tag of kind i.
inline constexpr std::array<std::string_view, kSchoolEventKindCount> kSchoolEventTags =
    detail::school_event_tags(std::make_index_sequence<kSchoolEventKindCount>{});

// One recorded change of a school: exactly one kind with its payload.
struct SchoolEvent {
  SchoolEventKind value;

  std::string_view tag() const { return kSchoolEventTags[value.index()]; }

  template <typename Kind>
  const Kind* get_if() const {
    return std::get_if<Kind>(&value);
  }

  friend bool operator==(const SchoolEvent&, const SchoolEvent&) = default;
};

}  // namespace tessaryn::domain
