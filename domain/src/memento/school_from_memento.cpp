/*
 * Turns a stored school record into a live School and repairs on the way what the live form does
 * not take: unreadable colours and codes, clashing codes, counts that are too low and repeated
 * ids. from_memento() owns its memento and moves strings and lists out of it, so the record is
 * used up. Most lists are restored on their own, but old on-call totals must wait until teachers,
 * slots and turns are in place. ensure_legacy_on_call_turn() adds the same turn, under the same
 * derived id, to a school that is already live.
 */
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "domain/src/memento/legacy_on_call_turn.hpp"
#include "domain/src/memento/school_memento.hpp"
#include "domain/src/school/school.hpp"

namespace tessaryn::domain {
namespace {

// The stored colour when it reads, else the palette colour of the record's place.
SubjectColor restored_color(const std::optional<std::string>& stored, std::size_t position) {
  // Text that does not parse is treated like no text at all.
  if (stored) {
    if (auto color = parse_color(*stored)) return *color;
  }
  // The remainder wraps round the palette: if it had 10 colours, position 12 would take entry 2.
  return subject_colour_palette[position % subject_colour_palette.size()];
}

// The stored code when it reads and is free, else one derived from the name.
SubjectCode restored_code(const std::optional<std::string>& stored, std::string_view name,
                          SubjectCodesInUse& given) {
  // Stays empty for an absent or unreadable code, which leaves give() only the name to work from.
  std::optional<SubjectCode> preferred;
  if (stored) {
    if (auto code = parse_code(*stored)) preferred = std::move(*code);
  }
  // The calls for one list share the same set of codes, so of two records with the same stored
  // code the earlier one keeps it.
  return given.give(name, preferred);
}

}  // namespace

School School::from_memento(SchoolMemento memento) {
  School school(memento.id, std::move(memento.name));
  // Restored as stored; only the change method clamps them. Of members that share an id the
  // first is kept.
  school.rostering_objectives_ = memento.rostering_objectives;

  // Records stored as their entity are taken whole.
  for (Department& stored : memento.departments) {
    // try_emplace() neither overwrites the entry nor moves from the record when the id is taken,
    // which is what keeps the first one.
    school.departments_.try_emplace(stored.id, std::move(stored));
  }

  SubjectCodesInUse subject_codes;
  for (std::size_t i = 0; i < memento.subjects.size(); ++i) {
    SubjectMemento& stored = memento.subjects[i];
    // Tested before restored_code() is called, so a skipped record does not use up a code.
    if (school.subjects_.contains(stored.id)) continue;
    // The index is the place in the stored list, skipped repeats included: if the record at place
    // 1 is a repeat, the next subject still takes the colour of place 2.
    const SubjectColor color = restored_color(stored.color, i);
    SubjectCode code = restored_code(stored.code, stored.name, subject_codes);
    school.subjects_.emplace(stored.id, Subject{.id = stored.id,
                                                .name = std::move(stored.name),
                                                .color = color,
                                                .code = std::move(code),
                                                .department_id = stored.department_id});
  }

  // Set aside because it is known only after the turns are restored whether these totals are
  // needed. It has entries for kept teachers only.
  std::map<EntityId, std::int32_t> legacy_totals;
  for (TeacherMemento& stored : memento.teachers) {
    if (school.teachers_.contains(stored.id)) continue;
    // A negative total counts as none: -3 becomes 0.
    legacy_totals[stored.id] = std::max(stored.weekly_on_call, 0);
    // Turns with a count below 1 are dropped: counts of 2 for one turn and 0 for another leave
    // only the first.
    std::erase_if(stored.on_call_by_turn, [](const auto& entry) { return entry.second < 1; });
    school.teachers_.emplace(stored.id,
                             Teacher{.id = stored.id,
                                     .id_card = std::move(stored.id_card),
                                     .full_name = std::move(stored.full_name),
                                     .department_id = stored.department_id,
                                     .on_call_by_turn = std::move(stored.on_call_by_turn)});
  }

  for (ClassGroup& stored : memento.class_groups) {
    school.class_groups_.try_emplace(stored.id, std::move(stored));
  }
  for (RoomMemento& stored : memento.rooms) {
    // Building a set drops repeated subject ids and the stored order.
    school.rooms_.try_emplace(stored.id,
                              Room{.id = stored.id,
                                   .name = std::move(stored.name),
                                   .capacity = stored.capacity,
                                   .subject_ids = std::set<EntityId>(stored.subject_ids.begin(),
                                                                     stored.subject_ids.end())});
  }
  for (const TimeSlot& stored : memento.schedule.time_slots) {
    school.schedule_.slots_by_id.try_emplace(stored.id, stored);
  }
  for (ElectiveBlockMemento& stored : memento.electives) {
    school.electives_.try_emplace(
        stored.id, ElectiveBlock{.id = stored.id,
                                 .name = std::move(stored.name),
                                 .subject_assignments = std::move(stored.subject_assignments),
                                 .participating_class_group_ids = std::set<EntityId>(
                                     stored.participating_class_group_ids.begin(),
                                     stored.participating_class_group_ids.end()),
                                 .weekly_slots_required = stored.weekly_slots_required,
                                 .block_pattern = std::move(stored.block_pattern)});
  }
  for (SimultaneousGroup& stored : memento.simultaneous_groups) {
    school.simultaneous_groups_.try_emplace(stored.id, std::move(stored));
  }
  for (FollowsGroup& stored : memento.follows_groups) {
    school.follows_groups_.try_emplace(stored.id, std::move(stored));
  }
  for (const TeacherSlotAvoidance& stored : memento.teacher_slot_avoidances) {
    // The teacher and slot pair is the key, so of two stored levels for one pair the first stays.
    school.teacher_slot_avoidances_.try_emplace({stored.teacher_id, stored.time_slot_id},
                                                stored.level);
  }
  school.class_group_slot_blocks_.insert(memento.class_group_slot_blocks.begin(),
                                         memento.class_group_slot_blocks.end());

  // Separate from subject_codes, so an activity may have the same code as a subject.
  SubjectCodesInUse activity_codes;
  for (std::size_t j = 0; j < memento.complementary_activities.size(); ++j) {
    ComplementaryActivityMemento& stored = memento.complementary_activities[j];
    if (school.complementary_activities_.contains(stored.id)) continue;
    const SubjectColor color = restored_color(stored.color, j);
    SubjectCode code = restored_code(stored.code, stored.name, activity_codes);
    // Weekly hours below 1 become 1, so an absent key, which reads as 0, also gives 1. The stored
    // teacher list is used only when all_teachers is false.
    school.complementary_activities_.emplace(
        stored.id, ComplementaryActivity{
                       .id = stored.id,
                       .name = std::move(stored.name),
                       .code = std::move(code),
                       .color = color,
                       .weekly_hours = std::max(stored.weekly_hours, 1),
                       .participants = stored.all_teachers ? ComplementaryParticipants::all()
                                                           : ComplementaryParticipants::specific(
                                                                 std::move(stored.teacher_ids)),
                       .scheduling = stored.together ? ComplementaryScheduling::Together
                                                     : ComplementaryScheduling::Independent,
                       .counts_as_teaching_load = stored.counts_as_teaching_load});
  }

  for (Turn& stored : memento.turns) {
    school.turns_.try_emplace(stored.id, std::move(stored));
  }

  const bool has_legacy_totals =
      std::ranges::any_of(legacy_totals, [](const auto& entry) { return entry.second >= 1; });
  // One stored turn is enough to leave the old totals unused; the counts by turn then stand alone.
  // Without turns and without a total of at least 1, no turn is made up.
  if (school.turns_.empty() && has_legacy_totals) {
    const EntityId turn_id = legacy_on_call_turn_id(school.id_);
    school.turns_[turn_id] = Turn{turn_id, std::string(kLegacyOnCallTurnName), 0};
    // Relies on the time slots having been restored above; slots added to the schedule later would
    // not get the turn here.
    school.schedule_.set_turn_of_all_slots(turn_id);
    for (const auto& [teacher_id, total] : legacy_totals) {
      // Totals of 3 and 0 give the first teacher 3 for this turn and the second no entry. at()
      // finds each teacher, because a total is recorded only for a teacher that is then added.
      if (total >= 1) school.teachers_.at(teacher_id).on_call_by_turn[turn_id] = total;
    }
  }

  school.roster_pins_.insert(memento.roster_pins.begin(), memento.roster_pins.end());
  return school;
}

// Returns the same id whether or not the turn was there, so a repeated call changes nothing.
EntityId School::ensure_legacy_on_call_turn() {
  const EntityId turn_id = legacy_on_call_turn_id(id_);
  if (turns_.contains(turn_id)) return turn_id;
  // The right side of an assignment is evaluated first, so next_turn_position() sees the turns
  // without the new one.
  turns_[turn_id] = Turn{turn_id, std::string(kLegacyOnCallTurnName), next_turn_position()};
  // A size of 1 means the school had no turn before. If others exist, the slots keep the turns
  // they have.
  if (turns_.size() == 1) schedule_.set_turn_of_all_slots(turn_id);
  return turn_id;
}

}  // namespace tessaryn::domain
