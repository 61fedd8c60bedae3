/*
 * Turns a repair proposed for a roster into ordinary changes of the school. apply_roster_repair
 * loads the school, picks the branch for the repair's kind, works out the new value from the
 * loaded state and hands it to the service operation that makes the change. Repairs that add rooms
 * go through add_rooms_like, which makes one change per room. A repair that lacks the ids its
 * branch needs is refused with predates_one_click before anything is changed.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <variant>

#include "application/src/service/repair_lookups.hpp"
#include "application/src/service/school_service.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::School;

namespace {

// Shared refusal for a repair without the ids to act on; several branches also give it when an id
// no longer finds its object in the school.
ServiceError predates_one_click() {
  return ServiceError::invalid_argument("this repair predates one-click apply");
}

// Callers compute in 64 bits and narrow here, so a result out of range stops at the limit instead
// of wrapping: 2147483648 becomes 2147483647.
std::int32_t clamped_i32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The rooms a repair adds: `missing`, or one when it is 0; refused above the cap.
ServiceResult<std::uint32_t> rooms_to_add(std::uint32_t missing) {
  if (missing > SchoolService::kMaxRoomsPerRepair) {
    return std::unexpected(ServiceError::invalid_argument(
        "a repair adds at most " + std::to_string(SchoolService::kMaxRoomsPerRepair) + " rooms"));
  }
  return std::max<std::uint32_t>(missing, 1);
}

}  // namespace

// Every room is a change of its own, so when one is refused the error is returned but the rooms
// added before it stay in the school.
ServiceResult<SchoolView> SchoolService::add_rooms_like(
    const EntityId& school, const School& current, const std::string& base_name,
    std::int32_t capacity, const std::vector<EntityId>& subjects, std::uint32_t count) const {
  SchoolView view = SchoolView::from_school(current);
  for (std::uint32_t i = 0; i < count; ++i) {
    // The name is chosen from the view the previous addition returned, so the new rooms do not
    // collide: with "Lab" present and a count of 2, they become "Lab 2" and "Lab 3".
    ServiceResult<SchoolView> added =
        add_room(school, unique_room_name(view.rooms, base_name), capacity, subjects);
    if (!added) return added;
    view = std::move(*added);
  }
  return view;
}

// The school loaded here serves to find objects and compute values; the operation called at the
// end of a branch makes the change and supplies the returned view.
ServiceResult<SchoolView> SchoolService::apply_roster_repair(
    const EntityId& school, const roster::RosterRepair& repair) const {
  ServiceResult<persistence::LoadedSchool> loaded = from_store(schools_.load(school));
  if (!loaded) return std::unexpected(loaded.error());
  const School& s = loaded->school;

  return std::visit(
      [&](const auto& kind) -> ServiceResult<SchoolView> {
        using Kind = std::decay_t<decltype(kind)>;
        // Only the branch matching the alternative's type is compiled for it, so each branch can
        // use the fields of its own kind.
        if constexpr (std::is_same_v<Kind, roster::UnblockTeacherSlot>) {
          if (!kind.teacher_id) return std::unexpected(predates_one_click());
          ServiceResult<EntityId> slot = find_repaired_slot(s, kind.day, kind.start);
          if (!slot) return std::unexpected(slot.error());
          return clear_teacher_slot_avoidance(school, *kind.teacher_id, *slot);
        } else if constexpr (std::is_same_v<Kind, roster::RaiseWeeklyCap>) {
          // The objectives are set as a whole, so the change starts from a copy of the present
          // ones and the other settings keep their values.
          domain::RosteringObjectives objectives = s.rostering_objectives();
          auto& cap = objectives.max_weekly_in_school_slots;
          // Widened before the addition so that the sum cannot overflow 32 bits: a maximum of 25
          // with 3 extra becomes 28.
          cap.maximum = clamped_i32(std::int64_t{cap.maximum} + kind.extra);
          return set_rostering_objectives(school, objectives);
        } else if constexpr (std::is_same_v<Kind, roster::EaseDailyMinimum>) {
          domain::RosteringObjectives objectives = s.rostering_objectives();
          auto& minimum = objectives.min_daily_teaching_slots;
          // A minimum of 3 with a shortfall of 1 drops to 2. With a shortfall of 3 nothing would
          // remain, so the objective is switched off and its number left as it was.
          if (std::int64_t{kind.shortfall} < std::int64_t{minimum.minimum}) {
            minimum.minimum = clamped_i32(std::int64_t{minimum.minimum} - kind.shortfall);
          } else {
            minimum.enabled = false;
          }
          return set_rostering_objectives(school, objectives);
        } else if constexpr (std::is_same_v<Kind, roster::DropSessions>) {
          if (kind.class_group_id && kind.subject_id) {
            const domain::WeeklySubjectRequirement* requirement =
                s.find_requirement(*kind.class_group_id, *kind.subject_id);
            // Both the class group and its requirement for the subject must still exist, since the
            // new number is derived from the present one.
            if (s.find_class_group(*kind.class_group_id) == nullptr || requirement == nullptr) {
              return std::unexpected(predates_one_click());
            }
            const std::int64_t left = std::int64_t{requirement->weekly_slots_required} - kind.count;
            // With 5 weekly slots and 2 to drop, 3 remain and are assigned; with 2 and 2 none
            // remain, so the requirement is removed rather than set to 0.
            if (left < 1) {
              return remove_weekly_subject_requirement(school, *kind.class_group_id,
                                                       *kind.subject_id);
            }
            return assign_weekly_subject_requirement(school, *kind.class_group_id, *kind.subject_id,
                                                     clamped_i32(left));
          }
          if (kind.elective_block_id) {
            const domain::ElectiveBlock* block = s.find_elective_block(*kind.elective_block_id);
            if (block == nullptr) return std::unexpected(predates_one_click());
            const std::int64_t left = std::int64_t{block->weekly_slots_required} - kind.count;
            // Unlike a subject requirement, a block is never removed here: 4 slots less 1 gives 3,
            // while 2 less 3 is raised to 1.
            return set_elective_block_weekly_slots(school, *kind.elective_block_id,
                                                   clamped_i32(std::max<std::int64_t>(left, 1)));
          }
          return std::unexpected(predates_one_click());
        } else if constexpr (std::is_same_v<Kind, roster::AddOnCallCover>) {
          ServiceResult<EntityId> slot = find_repaired_slot(s, kind.day, kind.start);
          if (!slot) return std::unexpected(slot.error());
          // The id was just found in this same school's schedule, which the dereference without a
          // null check relies on.
          const std::int64_t required = s.find_time_slot(*slot)->on_call_teachers_required;
          // Lowers the requirement by the teachers missing, but not below 0: 2 required with 1
          // missing becomes 1.
          return set_time_slot_on_call_teachers_required(
              school, *slot, clamped_i32(std::max<std::int64_t>(required - kind.missing, 0)));
        } else if constexpr (std::is_same_v<Kind, roster::CompleteActivity>) {
          const domain::ComplementaryActivity* activity =
              kind.activity_id ? s.find_complementary_activity(*kind.activity_id) : nullptr;
          // Covers both a repair without an activity id and an activity that is no longer in the
          // school.
          if (activity == nullptr) return std::unexpected(predates_one_click());
          const std::int64_t left = std::int64_t{activity->weekly_hours} - kind.missing;
          // An activity of 4 hours with 1 missing is cut to 3; with 4 missing no hour is left, so
          // it is removed.
          if (left < 1) return remove_complementary_activity(school, activity->id);
          return set_complementary_activity_weekly_hours(school, activity->id, clamped_i32(left));
        } else if constexpr (std::is_same_v<Kind, roster::AddRooms>) {
          ServiceResult<std::uint32_t> count = rooms_to_add(kind.missing);
          if (!count) return std::unexpected(count.error());
          std::int32_t capacity = 30;
          // New rooms are sized for the largest class, so groups of 22 and 28 students give 28; 30
          // serves when there are no groups. The check is also needed because std::ranges::max
          // requires a non-empty range.
          if (!s.class_groups().empty()) {
            capacity =
                std::ranges::max(s.class_groups(), {}, &domain::ClassGroup::number_of_students)
                    ->number_of_students;
          }
          return add_rooms_like(school, s, "Aula extra", capacity, {}, *count);
        } else if constexpr (std::is_same_v<Kind, roster::AddRoomCapacity>) {
          const domain::Room* room = kind.room_id ? s.find_room(*kind.room_id) : nullptr;
          if (room == nullptr) return std::unexpected(predates_one_click());
          ServiceResult<std::uint32_t> count = rooms_to_add(kind.missing);
          if (!count) return std::unexpected(count.error());
          // The new rooms take over the subjects and capacity of the room that is short, and its
          // name as the base for theirs.
          const std::vector<EntityId> subjects(room->subject_ids.begin(), room->subject_ids.end());
          return add_rooms_like(school, s, room->name, room->capacity, subjects, *count);
        } else {
          // Stops compilation when the variant gains a kind without a branch above, instead of
          // treating it as an unpin.
          static_assert(std::is_same_v<Kind, roster::UnpinSlot>);
          ServiceResult<EntityId> slot = find_repaired_slot(s, kind.day, kind.start);
          if (!slot) return std::unexpected(slot.error());
          // A pin is identified by its slot plus either class group and subject or an elective
          // block; the session form wins when a repair carries both.
          if (kind.class_group_id && kind.subject_id) {
            return unpin_roster_slot(
                school, domain::RosterPin::session(*kind.class_group_id, *kind.subject_id, *slot));
          }
          if (kind.elective_block_id) {
            return unpin_roster_slot(
                school, domain::RosterPin::elective_block_slot(*kind.elective_block_id, *slot));
          }
          return std::unexpected(predates_one_click());
        }
      },
      static_cast<const roster::RosterRepair::variant&>(repair));
}

}  // namespace tessaryn::application
