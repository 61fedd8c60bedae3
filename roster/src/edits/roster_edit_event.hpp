#pragma once

#include <cstddef>
#include <string_view>
#include <variant>

#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/time_of_day.hpp"
#include "json/src/context.hpp"
#include "json/src/error.hpp"
#include "json/src/tagged_union.hpp"
#include "json/src/value.hpp"
#include "json/src/writer.hpp"
#include "roster/src/edits/roster_session_key.hpp"
#include "roster/src/results/rostering_slot.hpp"

namespace tessaryn::roster {

// The two lessons of one slot exchanged their rooms.
struct RoomsSwapped {
  RosterSessionKey a;
  RosterSessionKey b;
  friend bool operator==(const RoomsSwapped&, const RoomsSwapped&) = default;
};

// The lesson moved to the room.
struct RoomChanged {
  RosterSessionKey session;
  domain::EntityId room_id;
  friend bool operator==(const RoomChanged&, const RoomChanged&) = default;
};

// The teacher was put on on-call duty in the slot, copied whole from the bell schedule.
struct OnCallAssigned {
  RosteringSlot slot;
  domain::EntityId teacher_id;
  friend bool operator==(const OnCallAssigned&, const OnCallAssigned&) = default;
};

// The teacher was taken off the on-call session that starts at that day and time.
struct OnCallUnassigned {
  domain::DayOfWeek day_of_week = domain::DayOfWeek::Monday;
  domain::TimeOfDay start;
  domain::EntityId teacher_id;
  friend bool operator==(const OnCallUnassigned&, const OnCallUnassigned&) = default;
};

// The teacher was given the activity in the slot, copied whole from the bell schedule.
struct ComplementaryAssigned {
  RosteringSlot slot;
  domain::EntityId teacher_id;
  domain::EntityId activity_id;
  friend bool operator==(const ComplementaryAssigned&, const ComplementaryAssigned&) = default;
};

// The teacher was taken off the activity's session that starts at that day and time.
struct ComplementaryUnassigned {
  domain::DayOfWeek day_of_week = domain::DayOfWeek::Monday;
  domain::TimeOfDay start;
  domain::EntityId teacher_id;
  domain::EntityId activity_id;
  friend bool operator==(const ComplementaryUnassigned&, const ComplementaryUnassigned&) = default;
};

// The recorded form of one hand edit of a saved roster. Assigning kinds carry the whole slot,
// unassigning kinds only the day and start of the session they remove.
struct RosterEditEvent : std::variant<RoomsSwapped, RoomChanged, OnCallAssigned, OnCallUnassigned,
                                      ComplementaryAssigned, ComplementaryUnassigned> {
  using variant::variant;

  // Tag "type", written first.
  static const json::TaggedUnion<RosterEditEvent>& table();

  static void write_json(json::Writer& writer, const RosterEditEvent& event);
  // The members are read as held-back content (the event road): a day or slot kind may also
  // be given as {"Name":{}}, a session key's kind as its position.
  static json::Result<RosterEditEvent> read_json(const json::Value& value);
};

inline void write_json_value(json::Writer& writer, const RosterEditEvent& event) {
  RosterEditEvent::write_json(writer, event);
}

}  // namespace tessaryn::roster
