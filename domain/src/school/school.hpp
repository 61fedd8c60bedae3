#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "domain/src/school/bell_schedule.hpp"
#include "domain/src/school/block_pattern/block_pattern.hpp"
#include "domain/src/school/class_group.hpp"
#include "domain/src/school/complementary_activity.hpp"
#include "domain/src/school/department.hpp"
#include "domain/src/school/elective_block.hpp"
#include "domain/src/school/follows_group.hpp"
#include "domain/src/school/group_member.hpp"
#include "domain/src/school/id_supplier.hpp"
#include "domain/src/school/room.hpp"
#include "domain/src/school/roster_pin.hpp"
#include "domain/src/school/rostering_objectives.hpp"
#include "domain/src/school/simultaneous_group.hpp"
#include "domain/src/school/slot_entries.hpp"
#include "domain/src/school/subject.hpp"
#include "domain/src/school/teacher.hpp"
#include "domain/src/school/turn.hpp"
#include "domain/src/subject_color/subject_color.hpp"
#include "domain/src/values/complementary_scheduling.hpp"
#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/domain_error.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/slot_kind.hpp"
#include "domain/src/values/teacher_slot_avoidance_level.hpp"
#include "domain/src/values/time_of_day.hpp"

namespace tessaryn::domain {

// A recorded change (domain/src/events/school_event.hpp); only replay needs its kinds.
struct SchoolEvent;
// The stored form of a school (domain/src/memento/school_memento.hpp).
struct SchoolMemento;

// What a simultaneous member stands for: its weekly slots and the class groups it involves
// (an elective block's participants in id order, or the one class group).
struct ResolvedMember {
  std::int32_t weekly_slots = 0;
  std::vector<EntityId> class_group_ids;
};

// The in-memory aggregate of one school. Every collection is an ordered map or set keyed by
// ids in EntityId order, and every list derived from it follows that order. The school is read
// through the accessors below and changed only by applying a SchoolEvent (apply_checked, or
// apply for replay), which runs the private change method of the event's kind.
class School {
 public:
  using AvoidanceKey = std::pair<EntityId, EntityId>;  // (teacher id, time slot id)

  // A school without entities, with the default objectives.
  School(EntityId id, std::string name);

  const EntityId& id() const { return id_; }
  const std::string& name() const { return name_; }
  const RosteringObjectives& rostering_objectives() const { return rostering_objectives_; }
  const BellSchedule& schedule() const { return schedule_; }

  // The stored collections.
  const std::map<AvoidanceKey, TeacherSlotAvoidanceLevel>& teacher_slot_avoidance_map() const {
    return teacher_slot_avoidances_;
  }
  const std::set<RosterPin>& roster_pin_set() const { return roster_pins_; }

  // Read accessors: views in id order, valid until the school next changes.
  std::vector<const Department*> departments() const;
  std::vector<const Subject*> subjects() const;
  std::vector<const Teacher*> teachers() const;
  std::vector<const ClassGroup*> class_groups() const;
  std::vector<const Room*> rooms() const;
  std::vector<const ElectiveBlock*> elective_blocks() const;
  std::vector<const SimultaneousGroup*> simultaneous_groups() const;
  std::vector<const FollowsGroup*> follows_groups() const;
  std::vector<const ComplementaryActivity*> complementary_activities() const;
  // By position (signed), equal positions in id order.
  std::vector<const Turn*> turns() const;
  // Copies, by teacher then time slot; by class group then time slot; in pin order.
  std::vector<TeacherSlotAvoidance> teacher_slot_avoidances() const;
  std::vector<ClassGroupSlotBlock> class_group_slot_blocks() const;
  std::vector<RosterPin> roster_pins() const;

  // Single entities by id; null when there is none.
  const Department* find_department(const EntityId& id) const;
  const Subject* find_subject(const EntityId& id) const;
  const Teacher* find_teacher(const EntityId& id) const;
  const ClassGroup* find_class_group(const EntityId& id) const;
  const Room* find_room(const EntityId& id) const;
  const TimeSlot* find_time_slot(const EntityId& id) const;
  const ElectiveBlock* find_elective_block(const EntityId& id) const;
  const SimultaneousGroup* find_simultaneous_group(const EntityId& id) const;
  const FollowsGroup* find_follows_group(const EntityId& id) const;
  const ComplementaryActivity* find_complementary_activity(const EntityId& id) const;
  const Turn* find_turn(const EntityId& id) const;
  const WeeklySubjectRequirement* find_requirement(const EntityId& class_group_id,
                                                   const EntityId& subject_id) const;
  bool is_slot_blocked(const EntityId& class_group_id, const EntityId& time_slot_id) const;

  // Class days and class slots of the bell schedule.
  std::uint32_t class_days() const;
  // Time slots of kind Class in the whole week.
  std::uint64_t class_slot_count() const;
  // Whether weekly slots exceed the class slots of a schedule that has any.
  bool weekly_slots_exceed_schedule_capacity(std::int32_t weekly_slots) const;

  // Block patterns.
  BlockPattern default_block_pattern(std::int32_t weekly_slots) const;

  // Roster pins.
  bool pin_still_valid(const RosterPin& pin) const;
  std::set<EntityId> pin_class_groups(const RosterPin& pin) const;
  std::vector<EntityId> session_pin_slots(const EntityId& class_group_id,
                                          const EntityId& subject_id) const;
  std::vector<EntityId> elective_block_pin_slots(const EntityId& block_id) const;

  // Simultaneous groups.
  DomainResult check_simultaneous_members(const std::vector<SimultaneousMember>& members,
                                          const std::optional<EntityId>& replaced_group) const;
  std::expected<ResolvedMember, DomainError> resolve_simultaneous_member(
      const SimultaneousMember& member) const;
  // The group holding the member, searched in id order; null when none does.
  const SimultaneousGroup* simultaneous_group_containing(const SimultaneousMember& member) const;

  // Follows groups.
  DomainResult check_follows_members(const FollowsMember& before, const FollowsMember& after) const;
  std::expected<std::vector<EntityId>, DomainError> follows_member_class_groups(
      const FollowsMember& member) const;

  // Elective blocks.
  DomainResult check_elective_assignments(
      const std::vector<ElectiveSubjectAssignment>& subject_assignments) const;

  // Teachers: the trimmed id card when it is valid and no teacher but `except` holds it.
  std::expected<std::string, DomainError> check_teacher_id_card(
      std::string_view id_card, const std::optional<EntityId>& except) const;

  // Bell schedule: the ids add_time_slot_to_days draws with these values, one per day it gives
  // a slot; none when it refuses the values.
  std::size_t time_slot_to_days_id_count(const std::vector<DayOfWeek>& days, TimeOfDay start,
                                         TimeOfDay end,
                                         std::int32_t on_call_teachers_required) const;
  // The ids copy_day_time_slots draws: one per source slot and target day other than the source.
  std::size_t day_time_slots_copy_id_count(DayOfWeek source_day,
                                           const std::vector<DayOfWeek>& target_days) const;

  // Snapshot and restore.
  SchoolMemento to_memento() const;
  // Rebuilds a school from a stored record, repairing what an older record may lack. Never
  // fails; dangling ids are kept as stored.
  static School from_memento(SchoolMemento memento);
  School copy_as(const EntityId& id, std::string name) const;

  // The two ways to change a school. Makes the change that `event` records through the change
  // methods of its kind, all or nothing: the first refusal is returned and the school is then
  // as it was.
  DomainResult apply_checked(const SchoolEvent& event);
  // Replay: applies one recorded change with the rules of its change methods. An event that
  // the rules refuse changes nothing, except that the steps of an event made of several
  // (a subject or activity created with its settings, pins set together, a legacy on-call
  // total) each stand on their own.
  void apply(const SchoolEvent& event);

  friend bool operator==(const School&, const School&) = default;

 private:
  // Test seams, defined only in the test trees: SchoolTestAccess lays out a school's contents
  // directly (domain/tests/support/school_test_access.hpp, shared by every test program),
  // SchoolUnderTest lets the domain's own tests call the change methods one by one.
  friend struct SchoolTestAccess;
  friend class SchoolUnderTest;
  // The change of one event kind at a time.
  friend struct SchoolEventChange;

  // The change methods, one per kind of change: each checks every rule before it changes
  // anything and returns the first broken rule. Only apply_checked and apply call them.

  // Block patterns.
  DomainResult set_subject_requirement_block_pattern(const EntityId& class_group_id,
                                                     const EntityId& subject_id,
                                                     const BlockPattern& pattern);
  DomainResult set_elective_block_block_pattern(const EntityId& block_id,
                                                const BlockPattern& pattern);

  // Roster pins.
  DomainResult pin_roster_slot(const RosterPin& pin);
  void unpin_roster_slot(const RosterPin& pin);
  void clear_roster_pins();
  // Drops, without an error, the pins that no longer hold; earlier pins in pin order win.
  void prune_roster_pins();

  // Simultaneous groups.
  DomainResult add_simultaneous_group(const EntityId& id, std::string name,
                                      std::vector<SimultaneousMember> members);
  DomainResult remove_simultaneous_group(const EntityId& id);
  DomainResult rename_simultaneous_group(const EntityId& id, std::string name);
  DomainResult set_simultaneous_group_members(const EntityId& id,
                                              std::vector<SimultaneousMember> members);
  // Sets the pattern on each member in turn; a failing member leaves the earlier ones changed.
  DomainResult set_simultaneous_group_pattern(const EntityId& id, const BlockPattern& pattern);
  // Drops members that no longer resolve and groups left with fewer than two.
  void prune_simultaneous_groups();

  // Follows groups.
  DomainResult add_follows_group(const EntityId& id, std::string name, const FollowsMember& before,
                                 const FollowsMember& after, bool allow_break);
  DomainResult remove_follows_group(const EntityId& id);
  DomainResult rename_follows_group(const EntityId& id, std::string name);
  DomainResult set_follows_group_members(const EntityId& id, const FollowsMember& before,
                                         const FollowsMember& after);
  DomainResult set_follows_group_allow_break(const EntityId& id, bool allow_break);
  // Deletes the follows groups whose members no longer resolve.
  void clean_up_follows_groups();

  // Elective blocks.
  DomainResult add_elective_block(const EntityId& id, std::string name,
                                  std::vector<ElectiveSubjectAssignment> subject_assignments,
                                  std::set<EntityId> participating_class_group_ids,
                                  std::int32_t weekly_slots);
  DomainResult rename_elective_block(const EntityId& id, std::string name);
  DomainResult remove_elective_block(const EntityId& id);
  DomainResult set_elective_block_subjects(
      const EntityId& id, std::vector<ElectiveSubjectAssignment> subject_assignments);
  DomainResult set_elective_block_participants(const EntityId& id,
                                               std::set<EntityId> participating_class_group_ids);
  DomainResult set_elective_block_weekly_slots(const EntityId& id, std::int32_t weekly_slots);
  DomainResult set_elective_block_subject_teacher(const EntityId& block_id,
                                                  const EntityId& subject_id,
                                                  const std::optional<EntityId>& teacher_id);
  DomainResult assign_co_teacher_to_elective_subject(const EntityId& block_id,
                                                     const EntityId& subject_id,
                                                     const EntityId& co_teacher_id);
  DomainResult remove_co_teacher_from_elective_subject(const EntityId& block_id,
                                                       const EntityId& subject_id);

  // Rostering objectives: normalised, then stored. Never fails.
  void set_rostering_objectives(const RosteringObjectives& objectives);

  // Subjects.
  DomainResult add_subject(const EntityId& id, std::string name);
  DomainResult rename_subject(const EntityId& id, std::string name);
  DomainResult set_subject_code(const EntityId& id, std::string_view code);
  DomainResult set_subject_color(const EntityId& id, SubjectColor color);
  DomainResult set_subject_department(const EntityId& id,
                                      const std::optional<EntityId>& department_id);
  DomainResult remove_subject(const EntityId& id);

  // Departments.
  DomainResult add_department(const EntityId& id, std::string name);
  DomainResult rename_department(const EntityId& id, std::string name);
  DomainResult remove_department(const EntityId& id);

  // Teachers.
  DomainResult add_teacher(const EntityId& id, std::string_view id_card, std::string full_name);
  DomainResult rename_teacher(const EntityId& id, std::string full_name);
  DomainResult set_teacher_id_card(const EntityId& id, std::string_view id_card);
  DomainResult set_teacher_department(const EntityId& id,
                                      const std::optional<EntityId>& department_id);
  DomainResult set_teacher_turn_on_call(const EntityId& teacher_id, const EntityId& turn_id,
                                        std::int32_t count);
  DomainResult remove_teacher(const EntityId& id);

  // Teacher slot avoidances.
  DomainResult set_teacher_slot_avoidance(const EntityId& teacher_id, const EntityId& time_slot_id,
                                          TeacherSlotAvoidanceLevel level);
  // With a level each listed entry is set; without one each listed entry is removed.
  DomainResult set_teacher_slot_avoidances(const EntityId& teacher_id,
                                           const std::vector<EntityId>& time_slot_ids,
                                           const std::optional<TeacherSlotAvoidanceLevel>& level);
  DomainResult clear_teacher_slot_avoidance(const EntityId& teacher_id,
                                            const EntityId& time_slot_id);

  // Bell schedule. Slot times are whole minutes.
  DomainResult add_time_slot_to_schedule(const EntityId& id, DayOfWeek day, TimeOfDay start,
                                         TimeOfDay end, std::int32_t on_call_teachers_required,
                                         SlotKind kind);
  DomainResult add_time_slot_to_days(const std::vector<DayOfWeek>& days, TimeOfDay start,
                                     TimeOfDay end, std::int32_t on_call_teachers_required,
                                     SlotKind kind, const IdSupplier& next_id);
  // Replaces the slots of each target day by copies of the source day's slots. All the ids
  // are drawn before anything changes; a copy that does not fit stops the method part-way.
  DomainResult copy_day_time_slots(DayOfWeek source_day, const std::vector<DayOfWeek>& target_days,
                                   const IdSupplier& next_id);
  DomainResult remove_time_slot(const EntityId& id);
  DomainResult set_time_slot_on_call_teachers_required(const EntityId& id, std::int32_t count);
  DomainResult set_time_slot_turn(const EntityId& id, const std::optional<EntityId>& turn_id);
  DomainResult set_time_slots_turn(const std::vector<EntityId>& ids,
                                   const std::optional<EntityId>& turn_id);

  // Turns.
  DomainResult add_turn(const EntityId& id, std::string_view name);
  DomainResult rename_turn(const EntityId& id, std::string_view name);
  DomainResult remove_turn(const EntityId& id);
  DomainResult reorder_turns(const std::vector<EntityId>& ordered_ids);

  // Class-group slot blocks.
  DomainResult block_class_group_slot(const EntityId& class_group_id, const EntityId& time_slot_id);
  DomainResult unblock_class_group_slot(const EntityId& class_group_id,
                                        const EntityId& time_slot_id);
  DomainResult set_class_group_slot_blocks(const EntityId& class_group_id,
                                           const std::vector<EntityId>& time_slot_ids,
                                           bool blocked);

  // Class groups and their requirements.
  DomainResult add_class_group(const EntityId& id, std::string name,
                               std::int32_t number_of_students);
  DomainResult rename_class_group(const EntityId& id, std::string name);
  DomainResult set_class_group_size(const EntityId& id, std::int32_t number_of_students);
  DomainResult set_class_group_preferred_room(const EntityId& id,
                                              const std::optional<EntityId>& room_id);
  DomainResult remove_class_group(const EntityId& id);
  DomainResult assign_weekly_subject_requirement(const EntityId& class_group_id,
                                                 const EntityId& subject_id,
                                                 std::int32_t weekly_slots);
  DomainResult remove_weekly_subject_requirement(const EntityId& class_group_id,
                                                 const EntityId& subject_id);
  DomainResult assign_teacher_to_class_group(const EntityId& class_group_id,
                                             const EntityId& subject_id,
                                             const EntityId& teacher_id);
  DomainResult assign_co_teacher_to_class_group(const EntityId& class_group_id,
                                                const EntityId& subject_id,
                                                const EntityId& co_teacher_id);
  DomainResult remove_teacher_from_class_group(const EntityId& class_group_id,
                                               const EntityId& teacher_id);
  DomainResult remove_co_teacher_from_class_group(const EntityId& class_group_id,
                                                  const EntityId& subject_id);
  DomainResult remove_teacher_from_class_group_subject(const EntityId& class_group_id,
                                                       const EntityId& subject_id);
  void clear_class_assignments();
  // Gives each target the source's requirements and elective blocks. A participant change
  // refused by an elective block stops the method part-way.
  DomainResult copy_class_group_assignments(const EntityId& source_id,
                                            const std::vector<EntityId>& target_ids);

  // Rooms.
  DomainResult add_room(const EntityId& id, std::string name, std::int32_t capacity,
                        const std::vector<EntityId>& subject_ids);
  DomainResult rename_room(const EntityId& id, std::string name);
  DomainResult set_room_capacity(const EntityId& id, std::int32_t capacity);
  DomainResult set_room_subjects(const EntityId& id, const std::vector<EntityId>& subject_ids);
  DomainResult remove_room(const EntityId& id);

  // Complementary activities.
  void add_complementary_activity(const EntityId& id, std::string name);
  DomainResult rename_complementary_activity(const EntityId& id, std::string name);
  DomainResult remove_complementary_activity(const EntityId& id);
  DomainResult set_complementary_activity_code(const EntityId& id, std::string_view code);
  DomainResult set_complementary_activity_color(const EntityId& id, SubjectColor color);
  DomainResult set_complementary_activity_weekly_hours(const EntityId& id, std::int32_t hours);
  DomainResult set_complementary_activity_participants(
      const EntityId& id, const ComplementaryParticipants& participants);
  DomainResult set_complementary_activity_scheduling(const EntityId& id,
                                                     ComplementaryScheduling scheduling);
  DomainResult set_complementary_activity_counts_as_teaching_load(const EntityId& id, bool counts);

  // The turn that holds on-call totals of data older than turns; added when missing.
  EntityId ensure_legacy_on_call_turn();

  // The owner's weekly slots, pattern and one-lesson-per-day flag of a pin; none when the
  // owner does not exist.
  struct PinOwner {
    std::int32_t weekly_slots;
    const BlockPattern* pattern;
    bool one_lesson_per_day;
  };
  std::optional<PinOwner> pin_owner(const RosterPin& pin) const;

  // The position of a turn added at the end.
  std::int32_t next_turn_position() const;
  // The simultaneous-group lock on changing a requirement's weekly slots.
  DomainResult check_requirement_lock(const EntityId& class_group_id,
                                      const WeeklySubjectRequirement& requirement,
                                      std::int32_t weekly_slots) const;
  EntityId id_;
  std::string name_;
  RosteringObjectives rostering_objectives_;
  std::map<EntityId, Department> departments_;
  std::map<EntityId, Subject> subjects_;
  std::map<EntityId, Teacher> teachers_;
  std::map<EntityId, ClassGroup> class_groups_;
  std::map<EntityId, Room> rooms_;
  BellSchedule schedule_;
  std::map<EntityId, ElectiveBlock> electives_;
  std::map<EntityId, SimultaneousGroup> simultaneous_groups_;
  std::map<EntityId, FollowsGroup> follows_groups_;
  std::map<AvoidanceKey, TeacherSlotAvoidanceLevel> teacher_slot_avoidances_;
  std::set<ClassGroupSlotBlock> class_group_slot_blocks_;
  std::set<RosterPin> roster_pins_;
  std::map<EntityId, ComplementaryActivity> complementary_activities_;
  std::map<EntityId, Turn> turns_;
};

}  // namespace tessaryn::domain
