#pragma once

#include <cstdint>
#include <optional>

#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/slot_kind.hpp"
#include "domain/src/values/time_of_day.hpp"
#include "json/src/context.hpp"
#include "json/src/error.hpp"
#include "json/src/record_table.hpp"
#include "json/src/value.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::roster {

// The bell-schedule slot a session takes place in, copied without the slot's id when the
// roster was made.
struct RosteringSlot {
  domain::DayOfWeek day_of_week = domain::DayOfWeek::Monday;
  domain::TimeOfDay start;
  domain::TimeOfDay end;
  std::int32_t on_call_teachers_required = 0;
  domain::SlotKind kind = domain::SlotKind::Class;
  std::optional<domain::EntityId> turn_id;

  // Same day and exactly the same start; the end, kind, turn and on-call count play no part.
  bool starts_at(domain::DayOfWeek day, domain::TimeOfDay start_time) const {
    return day_of_week == day && start == start_time;
  }

  static const json::RecordTable<RosteringSlot>& table();

  // The slot as an object in place, in the writer's layout (compact inside edit-log lines).
  static void write_json(json::Writer& writer, const RosteringSlot& slot);
  // A slot from a value an enclosing reader holds; the same rules as the stored reader.
  static json::Result<RosteringSlot> from_content(const json::Value& value,
                                                  const json::Context& context);

  friend bool operator==(const RosteringSlot&, const RosteringSlot&) = default;
};

inline void write_json_value(json::Writer& writer, const RosteringSlot& slot) {
  RosteringSlot::write_json(writer, slot);
}

}  // namespace tessaryn::roster
