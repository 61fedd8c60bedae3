/*
 * Reads one solution's values against the solve's relaxations and turns them into a yes-or-no
 * verdict, a progress snapshot or a list of repairs. All three rest on `relaxation_is_broken`, and
 * amounts come from `value_of`, so a rule that the snapshot counts as kept yields no repair. The
 * input is searched only for names to show, and an id that isn't found becomes "?" instead of an
 * error. Nothing is stored between calls: each result depends on the arguments alone.
 */
#include "optimizer/src/elastic/relaxation_bookkeeping.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <type_traits>
#include <utility>
#include <variant>

#include "cp_sat/src/model/literal.hpp"
#include "optimizer/src/model/saturating.hpp"

namespace tessaryn::optimizer {
namespace {

using roster::RosterRepair;

// Searches the records one by one for the id and reads the field that the member pointer selects.
// The result refers into `records` or to the static fallback, so it must be copied before the
// records change; the callers here build new strings from it.
template <class Record>
const std::string& name_or_question_mark(const std::vector<Record>& records, const EntityId& id,
                                         std::string Record::*name) {
  // Static because the function returns a reference: a local string would be gone by the time the
  // caller read it.
  static const std::string unknown = "?";
  const auto found = std::ranges::find(records, id, &Record::id);
  return found == records.end() ? unknown : (*found).*name;
}

std::string teacher_name(const OptimizerInput& input, const EntityId& id) {
  return name_or_question_mark(input.teachers, id, &InputTeacher::full_name);
}

std::string room_name(const OptimizerInput& input, const EntityId& id) {
  return name_or_question_mark(input.rooms, id, &InputRoom::name);
}

std::uint8_t day_number(domain::DayOfWeek day) { return static_cast<std::uint8_t>(day); }

// Repair counts are at least 1 and fit 32 bits.
std::uint32_t repair_count(std::int64_t value) {
  // The clamp runs in 64 bits before the cast. Cast directly, 4294967296 would wrap to 0; clamped
  // first, it becomes 4294967295.
  return static_cast<std::uint32_t>(
      std::clamp<std::int64_t>(value, 1, std::numeric_limits<std::uint32_t>::max()));
}

// Adds the literal's value in this solution to the relaxation's `beyond_week` amount. A literal
// value of 2 with 3 beyond the week gives 5, and a `beyond_week` above 0 keeps the sum above 0
// even when the literal's value is 0.
std::int64_t value_of(const Relaxation& relaxation, SolutionValues values) {
  return saturating_add(cp_sat::literal_value(relaxation.literal(), values),
                        relaxation.beyond_week());
}

// A running sum for one pair of id and name, so that several broken relaxations of one activity or
// room end up as a single repair.
struct NamedTotal {
  EntityId id;
  std::string name;
  std::int64_t total = 0;
};

// Both id and name must match for a value to join an existing entry. Values 2 and 3 for the same
// pair leave one entry with total 5, while the same id under another name gets an entry of its
// own.
void add_to_total(std::vector<NamedTotal>& totals, const EntityId& id, const std::string& name,
                  std::int64_t value) {
  const auto found = std::ranges::find_if(
      totals, [&](const NamedTotal& t) { return t.id == id && t.name == name; });
  if (found != totals.end()) {
    found->total = saturating_add(found->total, value);
  } else {
    totals.push_back({id, name, value});
  }
}

// `add_to_total` keeps each pair of id and name unique, so no two entries compare equal and the
// resulting order doesn't depend on the order in which they were added.
void sort_by_id_then_name(std::vector<NamedTotal>& totals) {
  std::ranges::sort(totals, [](const NamedTotal& a, const NamedTotal& b) {
    return std::tie(a.id, a.name) < std::tie(b.id, b.name);
  });
}

}  // namespace

bool relaxation_is_broken(const Relaxation& relaxation, SolutionValues values) {
  // These two kinds are judged by the literal alone, and `beyond_week` plays no part. The
  // remaining kinds go through `value_of`, which includes it.
  const bool boolean = std::holds_alternative<BlockedSlotRelaxation>(relaxation) ||
                       std::holds_alternative<PinRelaxation>(relaxation);
  if (boolean) return cp_sat::literal_is_true(relaxation.literal(), values);
  return value_of(relaxation, values) > 0;
}

bool keeps_every_rule(const std::vector<Relaxation>& relaxations, SolutionValues values) {
  // Stops at the first broken relaxation. An empty list counts as keeping every rule.
  return std::ranges::none_of(relaxations, [&](const Relaxation& relaxation) {
    return relaxation_is_broken(relaxation, values);
  });
}

std::string session_label(const OptimizerInput& input, LessonKind kind, const EntityId& owner_id,
                          const EntityId& subject_id) {
  // The kind decides which list `owner_id` is looked up in: elective blocks here, class groups
  // below. `subject_id` isn't read for an elective block, so callers may pass an empty one.
  if (kind == LessonKind::ElectiveBlock) {
    return "elective " +
           name_or_question_mark(input.elective_blocks, owner_id, &InputElectiveBlock::name);
  }
  return name_or_question_mark(input.class_groups, owner_id, &InputClassGroup::name) + "/" +
         name_or_question_mark(input.subjects, subject_id, &InputSubject::name);
}

// Makes one pass over the relaxations and one over the avoidance lists. Most families count
// instances, but lesson shortfalls are added up as sessions and subtracted from the total at the
// end: 30 sessions with shortfalls of 2 and 1 give 27 placed.
ElasticSnapshot elastic_snapshot(const std::vector<Relaxation>& relaxations,
                                 const std::vector<std::vector<Literal>>& avoidance_lists,
                                 std::int32_t total_sessions, SolutionValues values,
                                 double elapsed_secs) {
  ElasticSnapshot snapshot;
  snapshot.elapsed_secs = elapsed_secs;
  std::int64_t missing_sessions = 0;
  // Raises the total for every instance and the kept count only when the rule holds, so kept never
  // exceeds total.
  const auto count = [&](std::uint32_t& kept, std::uint32_t& total, bool holds) {
    ++total;
    if (holds) ++kept;
  };
  for (const Relaxation& relaxation : relaxations) {
    const bool holds = !relaxation_is_broken(relaxation, values);
    // Only the record's type is used here, to pick the pair of counters. The verdict was already
    // taken from the whole relaxation above.
    std::visit(
        [&]<typename Record>(const Record&) {
          if constexpr (std::is_same_v<Record, BlockedSlotRelaxation>) {
            count(snapshot.teacher_blocks_kept, snapshot.teacher_blocks_total, holds);
          } else if constexpr (std::is_same_v<Record, WeeklyCapRelaxation>) {
            count(snapshot.weekly_cap_met, snapshot.weekly_cap_total, holds);
          } else if constexpr (std::is_same_v<Record, DailyMinimumRelaxation>) {
            count(snapshot.daily_minimum_met, snapshot.daily_minimum_total, holds);
          } else if constexpr (std::is_same_v<Record, LessonShortfallRelaxation>) {
            // Uses the size of the shortfall, not `holds`: one relaxation can stand for several
            // missing sessions.
            missing_sessions = saturating_add(missing_sessions, value_of(relaxation, values));
          } else if constexpr (std::is_same_v<Record, OnCallRelaxation>) {
            count(snapshot.on_call_covered, snapshot.on_call_total, holds);
          } else if constexpr (std::is_same_v<Record, ActivityRelaxation>) {
            count(snapshot.activity_hours_met, snapshot.activity_hours_total, holds);
          } else if constexpr (std::is_same_v<Record, RoomCapacityRelaxation> ||
                               std::is_same_v<Record, RoomDoubleBookingRelaxation>) {
            // Room capacity and room double booking share one pair of counters, so the snapshot
            // doesn't tell them apart.
            count(snapshot.room_slots_ok, snapshot.room_slots_total, holds);
          } else {
            // A new relaxation kind without its own branch lands here and stops the build, instead
            // of being counted as a pin.
            static_assert(std::is_same_v<Record, PinRelaxation>, "every kind is counted");
            count(snapshot.pins_kept, snapshot.pins_total, holds);
          }
        },
        relaxation);
  }
  // A list is kept when none of its literals is true, and one true literal is enough to break it.
  // An empty list counts as kept.
  for (const std::vector<Literal>& list : avoidance_lists) {
    const bool kept = std::ranges::none_of(
        list, [&](Literal literal) { return cp_sat::literal_is_true(literal, values); });
    count(snapshot.avoidances_kept, snapshot.avoidances_total, kept);
  }
  // A negative session total becomes 0 here, because the unsigned cast on the next line would turn
  // it into a huge number.
  const std::int64_t total = std::max<std::int32_t>(total_sessions, 0);
  snapshot.sessions_total = static_cast<std::uint32_t>(total);
  // More missing sessions than the total gives 0 placed. With a total of 5 and 7 missing, the
  // plain subtraction would give -2 and wrap in the cast.
  snapshot.sessions_placed =
      missing_sessions > total ? 0 : static_cast<std::uint32_t>(total - missing_sessions);
  return snapshot;
}

// Walks the relaxations once. Most broken ones append their repair at once, but activities and
// over-booked rooms are first summed and appended after the loop, so their repairs come last
// whatever their place in the list.
std::vector<RosterRepair> repairs_from_relaxations(const OptimizerInput& input,
                                                   const std::vector<Relaxation>& relaxations,
                                                   const cp_sat::CpSolverResponse& response) {
  // A view into the response's own storage, not a copy, so the response must stay unchanged while
  // the values are read.
  const SolutionValues values = solution_values(response);
  std::vector<RosterRepair> repairs;
  std::vector<NamedTotal> activities;
  std::vector<NamedTotal> rooms;
  for (const Relaxation& relaxation : relaxations) {
    // Relaxations that hold are skipped before their amount is read, so an integer kind that gets
    // past this line has a value of at least 1.
    if (!relaxation_is_broken(relaxation, values)) continue;
    const std::int64_t value = value_of(relaxation, values);
    std::visit(
        [&](const auto& record) {
          using Record = std::decay_t<decltype(record)>;
          if constexpr (std::is_same_v<Record, BlockedSlotRelaxation>) {
            repairs.push_back(roster::UnblockTeacherSlot{
                teacher_name(input, record.teacher_id), day_number(record.slot.day_of_week),
                domain::format_hh_mm(record.slot.start_time), record.teacher_id});
          } else if constexpr (std::is_same_v<Record, WeeklyCapRelaxation>) {
            repairs.push_back(roster::RaiseWeeklyCap{teacher_name(input, record.teacher_id),
                                                     repair_count(value)});
          } else if constexpr (std::is_same_v<Record, DailyMinimumRelaxation>) {
            repairs.push_back(roster::EaseDailyMinimum{teacher_name(input, record.teacher_id),
                                                       day_number(record.day),
                                                       repair_count(value)});
          } else if constexpr (std::is_same_v<Record, LessonShortfallRelaxation>) {
            roster::DropSessions drop{
                session_label(input, record.lesson_kind, record.owner_id, record.subject_id),
                repair_count(value), std::nullopt, std::nullopt, std::nullopt};
            // Only the ids that belong to the lesson kind are filled in; the others stay empty. A
            // reader can thus tell a dropped requirement lesson from a dropped elective session by
            // which ids are present.
            if (record.lesson_kind == LessonKind::Requirement) {
              drop.class_group_id = record.owner_id;
              drop.subject_id = record.subject_id;
            } else {
              drop.elective_block_id = record.owner_id;
            }
            repairs.push_back(std::move(drop));
          } else if constexpr (std::is_same_v<Record, OnCallRelaxation>) {
            repairs.push_back(roster::AddOnCallCover{day_number(record.slot.day_of_week),
                                                     domain::format_hh_mm(record.slot.start_time),
                                                     repair_count(value)});
          } else if constexpr (std::is_same_v<Record, ActivityRelaxation>) {
            // Summed instead of appended, since several relaxations may name the same activity.
            add_to_total(activities, record.activity_id, record.activity_name, value);
          } else if constexpr (std::is_same_v<Record, RoomCapacityRelaxation>) {
            // Too few rooms is reported per relaxation, with its day and start time. The double
            // bookings below are added up per room and lose their slot.
            repairs.push_back(roster::AddRooms{day_number(record.slot.day_of_week),
                                               domain::format_hh_mm(record.slot.start_time),
                                               repair_count(value)});
          } else if constexpr (std::is_same_v<Record, RoomDoubleBookingRelaxation>) {
            add_to_total(rooms, record.room_id, room_name(input, record.room_id), value);
          } else {
            static_assert(std::is_same_v<Record, PinRelaxation>, "every kind has its repair");
            const InputSlot& slot = record.pin.slot();
            // The label and ids start empty because they depend on the kind of pin; the branches
            // below set the label and the ids that apply.
            roster::UnpinSlot unpin{{},
                                    day_number(slot.day_of_week),
                                    domain::format_hh_mm(slot.start_time),
                                    std::nullopt,
                                    std::nullopt,
                                    std::nullopt};
            if (const auto* session = record.pin.as_session()) {
              unpin.label = session_label(input, LessonKind::Requirement, session->class_group_id,
                                          session->subject_id);
              unpin.class_group_id = session->class_group_id;
              unpin.subject_id = session->subject_id;
            } else {
              const EntityId& block = record.pin.as_elective_block_slot()->elective_block_id;
              unpin.label = session_label(input, LessonKind::ElectiveBlock, block, {});
              unpin.elective_block_id = block;
            }
            repairs.push_back(std::move(unpin));
          }
        },
        relaxation);
  }
  // Sorting before appending makes the order of these repairs independent of the order of the
  // relaxations.
  sort_by_id_then_name(activities);
  for (const NamedTotal& activity : activities) {
    // The sum is kept in 64 bits and narrowed only here, so `repair_count` clamps the whole total
    // and not its parts.
    repairs.push_back(
        roster::CompleteActivity{activity.name, repair_count(activity.total), activity.id});
  }
  sort_by_id_then_name(rooms);
  for (const NamedTotal& room : rooms) {
    repairs.push_back(roster::AddRoomCapacity{room.name, repair_count(room.total), room.id});
  }
  return repairs;
}

}  // namespace tessaryn::optimizer
