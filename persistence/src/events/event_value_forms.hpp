#pragma once

#include <vector>

#include "domain/src/events/school_event.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/context.hpp"
#include "json/src/error.hpp"
#include "json/src/value.hpp"
#include "json/src/writer.hpp"
#include "persistence/src/events/event_values.hpp"
#include "persistence/src/records/group_member_records.hpp"
#include "persistence/src/records/rostering_objectives_record.hpp"
#include "persistence/src/records/school_memento_record.hpp"
#include "persistence/src/records/school_record_tables.hpp"
#include "persistence/src/records/value_forms.hpp"

namespace tessaryn::persistence {

// The stored form of each value type that an event payload carries (see value_forms.hpp): the
// forms the school records use, but for the times, colours and the names of group members and
// subject assignments.
template <class T>
struct EventValueForm : SharedValueForm<T> {};

template <>
struct EventValueForm<domain::SubjectColor> {
  static json::Result<domain::SubjectColor> read(const json::Value& value, const json::Context&) {
    return read_color_content(value);
  }
  static void write(json::Writer& writer, const domain::SubjectColor& color) {
    write_color(writer, color);
  }
};

// "HH:MM:SS.f", also read from [hour, minute, second, nanosecond].
template <>
struct EventValueForm<domain::TimeOfDay> {
  static json::Result<domain::TimeOfDay> read(const json::Value& value, const json::Context&) {
    return domain::read_event_time_of_day(value);
  }
  static void write(json::Writer& writer, const domain::TimeOfDay& time) {
    domain::write_fractional_time(writer, time);
  }
};

// A single group member is the "before" or "after" of a follows group; the members of a
// simultaneous group come as a list (below).
template <>
struct EventValueForm<domain::GroupMember>
    : TableForm<domain::GroupMember, &event_follows_member_record> {};
template <>
struct EventValueForm<domain::ElectiveSubjectAssignment>
    : TableForm<domain::ElectiveSubjectAssignment, &event_elective_assignment_record> {};
template <>
struct EventValueForm<domain::RosteringObjectives>
    : TableForm<domain::RosteringObjectives, &rostering_objectives_record> {};
template <>
struct EventValueForm<domain::SchoolMemento>
    : TableForm<domain::SchoolMemento, &school_memento_record> {};

template <class E>
struct EventValueForm<std::vector<E>> : ListForm<E, EventValueForm<E>> {};

// The members of a simultaneous group.
template <>
struct EventValueForm<std::vector<domain::GroupMember>>
    : ListForm<domain::GroupMember,
               TableForm<domain::GroupMember, &event_simultaneous_member_record>> {};

}  // namespace tessaryn::persistence
