/*
 * Turns one school event into a HistoryChange that a person can read: the kind of change, the
 * entity it touched, and the values or counts involved. describe_event hands the event's variant
 * to a Describer, whose overload for that type resolves ids to names and fills the change, mostly
 * through a few shared builders. Names and old values come from the school as it was just before
 * the event, so the caller has to pass that state and not the one after. An id this school does
 * not know becomes a short "#" label and does not stop the description.
 */
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "application/src/history/history_entry.hpp"
#include "domain/src/subject_color/subject_color.hpp"
#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/time_of_day.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::School;
using Kind = HistoryChangeKind;

namespace {

// Caps the size at 2147483647 instead of letting the cast wrap, so 3000000000 items would be
// reported as 2147483647.
std::int32_t count_of(std::size_t size) {
  return size > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(size);
}

// Gives the day's name, a space, then both times joined by an en dash. Stored slots and slots only
// just being added both go through here, so their labels read alike.
std::string slot_label(domain::DayOfWeek day, domain::TimeOfDay start, domain::TimeOfDay end) {
  return std::string(domain::name_of(day)) + " " + domain::format_hh_mm(start) + "\u2013" +
         domain::format_hh_mm(end);
}

// The switch has no default, so a compiler can warn about an enumerator added later. A value
// outside the three ends at "none", the same word the overloads below use for a cleared avoidance.
std::string level_text(domain::TeacherSlotAvoidanceLevel level) {
  switch (level) {
    case domain::TeacherSlotAvoidanceLevel::Soft:
      return "soft";
    case domain::TeacherSlotAvoidanceLevel::Strong:
      return "strong";
    case domain::TeacherSlotAvoidanceLevel::Blocked:
      return "blocked";
  }
  return "none";
}

// Takes the result of a find call, which is null when the school has no such entity. It reads
// `name`, so teacher(), which needs full_name, and time_slot(), which builds its label from
// several fields, make the same test themselves.
template <class Entity>
std::string name_or_missing(const Entity* entity, const EntityId& id) {
  return entity != nullptr ? entity->name : missing_label(id);
}

// Describes each kind of event against the school just before it.
class Describer {
 public:
  // Keeps only a reference, so the school must outlive the Describer; describe_event creates it as
  // a temporary for a single visit.
  explicit Describer(const School& school) : s_(school) {}

  // The reference helpers pair an entity type string with a label. Those that take an id also
  // accept an unknown one, so the overloads call them without checking first.
  EntityRef school() const { return {"school", s_.name()}; }
  EntityRef subject(const EntityId& id) const {
    return {"subject", name_or_missing(s_.find_subject(id), id)};
  }
  EntityRef teacher(const EntityId& id) const {
    const domain::Teacher* teacher = s_.find_teacher(id);
    return {"teacher", teacher != nullptr ? teacher->full_name : missing_label(id)};
  }
  EntityRef department(const EntityId& id) const {
    return {"department", name_or_missing(s_.find_department(id), id)};
  }
  EntityRef class_group(const EntityId& id) const {
    return {"classGroup", name_or_missing(s_.find_class_group(id), id)};
  }
  EntityRef room(const EntityId& id) const {
    return {"room", name_or_missing(s_.find_room(id), id)};
  }
  EntityRef turn(const EntityId& id) const {
    return {"turn", name_or_missing(s_.find_turn(id), id)};
  }
  EntityRef elective_block(const EntityId& id) const {
    return {"electiveBlock", name_or_missing(s_.find_elective_block(id), id)};
  }
  EntityRef simultaneous_group(const EntityId& id) const {
    return {"simultaneousGroup", name_or_missing(s_.find_simultaneous_group(id), id)};
  }
  EntityRef follows_group(const EntityId& id) const {
    return {"followsGroup", name_or_missing(s_.find_follows_group(id), id)};
  }
  EntityRef activity(const EntityId& id) const {
    return {"complementaryActivity", name_or_missing(s_.find_complementary_activity(id), id)};
  }
  EntityRef time_slot(const EntityId& id) const {
    const domain::TimeSlot* slot = s_.find_time_slot(id);
    return {"timeSlot", slot != nullptr
                            ? slot_label(slot->day_of_week, slot->start_time, slot->end_time)
                            : missing_label(id)};
  }

  static HistoryValue label_value(const EntityRef& ref) {
    return HistoryValue::label(ref.label, ref.entity_type);
  }
  // Keeps two cases apart: no id gives cleared(), while an id the school does not know still gives
  // a label such as "#3f2a9c".
  HistoryValue turn_value(const std::optional<EntityId>& id) const {
    return id ? label_value(turn(*id)) : HistoryValue::cleared();
  }
  HistoryValue department_value(const std::optional<EntityId>& id) const {
    return id ? label_value(department(*id)) : HistoryValue::cleared();
  }

  static HistoryChange of(Kind kind, EntityRef entity) {
    return {.kind = kind, .entity = std::move(entity)};
  }
  // An absent `before` says that the old value is not given; an old value known to be empty is
  // passed as cleared() instead. `field` is absent for slot levels, where the kind of value and
  // the related slot tell what changed.
  static HistoryChange value_set(EntityRef entity, std::optional<std::string> field,
                                 std::optional<HistoryValue> before, HistoryValue after,
                                 std::vector<EntityRef> related = {}) {
    return {.kind = Kind::value_set,
            .entity = std::move(entity),
            .field = std::move(field),
            .before = std::move(before),
            .after = std::move(after),
            .related = std::move(related)};
  }
  static HistoryChange renamed(EntityRef entity, std::string to) {
    // Copied out before entity is moved below. The initialisers run in order, so reading
    // entity.label after the move would give an unspecified text. For an unknown id the old name
    // is the "#" label.
    HistoryValue before = HistoryValue::text(entity.label);
    return {.kind = Kind::renamed,
            .entity = std::move(entity),
            .before = std::move(before),
            .after = HistoryValue::text(std::move(to))};
  }
  // For changes to many things at once. It carries how many were touched, and the calling overload
  // decides whether to name them in related as well.
  static HistoryChange bulk(EntityRef entity, std::optional<std::string> field,
                            std::optional<HistoryValue> after, std::size_t count,
                            std::vector<EntityRef> related = {}) {
    return {.kind = Kind::bulk,
            .entity = std::move(entity),
            .field = std::move(field),
            .after = std::move(after),
            .related = std::move(related),
            .count = count_of(count)};
  }
  // Says only that something in the school changed; neither the entity nor the value in the event
  // is passed on.
  HistoryChange other() const { return of(Kind::other, school()); }

  // The first pin decides the entity, and for a session also the subject, for the whole list, so
  // the pins of one event are described as belonging together. Three session pins give the subject
  // and three time slots in related, and a count of 3.
  HistoryChange pins(Kind kind, const std::vector<domain::RosterPin>& pins) const {
    // Calling front() on an empty vector is undefined, so an event without pins is reported as a
    // plain school change.
    if (pins.empty()) return other();
    HistoryChange change{.kind = kind};
    if (const auto* session = pins.front().as_session()) {
      change.entity = class_group(session->class_group_id);
      change.related.push_back(subject(session->subject_id));
    } else {
      change.entity = elective_block(pins.front().as_elective_block_slot()->elective_block_id);
    }
    for (const domain::RosterPin& pin : pins)
      change.related.push_back(time_slot(pin.time_slot_id()));
    change.count = count_of(pins.size());
    return change;
  }

  // Created.
  HistoryChange operator()(const domain::SubjectAdded& e) const {
    // The school before the event does not contain the new entity yet, so the created overloads
    // take the name from the event; a lookup would give only a "#" label.
    return of(Kind::created, {"subject", e.name});
  }
  HistoryChange operator()(const domain::SubjectCreated& e) const {
    return of(Kind::created, {"subject", e.name});
  }
  HistoryChange operator()(const domain::ComplementaryActivityAdded& e) const {
    return of(Kind::created, {"complementaryActivity", e.name});
  }
  HistoryChange operator()(const domain::ComplementaryActivityCreated& e) const {
    return of(Kind::created, {"complementaryActivity", e.name});
  }
  HistoryChange operator()(const domain::TeacherAdded& e) const {
    return of(Kind::created, {"teacher", e.full_name});
  }
  HistoryChange operator()(const domain::DepartmentAdded& e) const {
    return of(Kind::created, {"department", e.name});
  }
  HistoryChange operator()(const domain::TurnAdded& e) const {
    return of(Kind::created, {"turn", e.name});
  }
  HistoryChange operator()(const domain::ClassGroupAdded& e) const {
    return of(Kind::created, {"classGroup", e.name});
  }
  HistoryChange operator()(const domain::RoomAdded& e) const {
    return of(Kind::created, {"room", e.name});
  }
  HistoryChange operator()(const domain::TimeSlotAdded& e) const {
    return of(Kind::created, {"timeSlot", slot_label(e.day_of_week, e.start_time, e.end_time)});
  }
  HistoryChange operator()(const domain::ElectiveBlockAdded& e) const {
    return of(Kind::created, {"electiveBlock", e.name});
  }
  HistoryChange operator()(const domain::SimultaneousGroupAdded& e) const {
    return of(Kind::created, {"simultaneousGroup", e.name});
  }
  HistoryChange operator()(const domain::FollowsGroupAdded& e) const {
    return of(Kind::created, {"followsGroup", e.name});
  }

  // Renamed.
  HistoryChange operator()(const domain::SchoolRenamed& e) const { return renamed(school(), e.to); }
  HistoryChange operator()(const domain::SubjectRenamed& e) const {
    return renamed(subject(e.subject_id), e.to);
  }
  HistoryChange operator()(const domain::ComplementaryActivityRenamed& e) const {
    return renamed(activity(e.activity_id), e.name);
  }
  HistoryChange operator()(const domain::TeacherRenamed& e) const {
    return renamed(teacher(e.teacher_id), e.to);
  }
  HistoryChange operator()(const domain::DepartmentRenamed& e) const {
    return renamed(department(e.department_id), e.to);
  }
  HistoryChange operator()(const domain::TurnRenamed& e) const {
    return renamed(turn(e.turn_id), e.to);
  }
  HistoryChange operator()(const domain::ClassGroupRenamed& e) const {
    return renamed(class_group(e.class_group_id), e.to);
  }
  HistoryChange operator()(const domain::RoomRenamed& e) const {
    return renamed(room(e.room_id), e.to);
  }
  HistoryChange operator()(const domain::ElectiveBlockRenamed& e) const {
    return renamed(elective_block(e.block_id), e.to);
  }
  HistoryChange operator()(const domain::SimultaneousGroupRenamed& e) const {
    return renamed(simultaneous_group(e.group_id), e.to);
  }
  HistoryChange operator()(const domain::FollowsGroupRenamed& e) const {
    return renamed(follows_group(e.group_id), e.to);
  }

  // Removed.
  HistoryChange operator()(const domain::SubjectRemoved& e) const {
    // Removed entities can still be named because the lookup runs on the school before the
    // removal.
    return of(Kind::removed, subject(e.subject_id));
  }
  HistoryChange operator()(const domain::ComplementaryActivityRemoved& e) const {
    return of(Kind::removed, activity(e.activity_id));
  }
  HistoryChange operator()(const domain::TeacherRemoved& e) const {
    return of(Kind::removed, teacher(e.teacher_id));
  }
  HistoryChange operator()(const domain::DepartmentRemoved& e) const {
    return of(Kind::removed, department(e.department_id));
  }
  HistoryChange operator()(const domain::TurnRemoved& e) const {
    return of(Kind::removed, turn(e.turn_id));
  }
  HistoryChange operator()(const domain::ClassGroupRemoved& e) const {
    return of(Kind::removed, class_group(e.class_group_id));
  }
  HistoryChange operator()(const domain::RoomRemoved& e) const {
    return of(Kind::removed, room(e.room_id));
  }
  HistoryChange operator()(const domain::TimeSlotRemoved& e) const {
    return of(Kind::removed, time_slot(e.time_slot_id));
  }
  HistoryChange operator()(const domain::ElectiveBlockRemoved& e) const {
    return of(Kind::removed, elective_block(e.block_id));
  }
  HistoryChange operator()(const domain::SimultaneousGroupRemoved& e) const {
    return of(Kind::removed, simultaneous_group(e.group_id));
  }
  HistoryChange operator()(const domain::FollowsGroupRemoved& e) const {
    return of(Kind::removed, follows_group(e.group_id));
  }
  HistoryChange operator()(const domain::ClassAssignmentsCleared&) const {
    // Stands for the assignments as a whole, so there is no single entity to look up and the label
    // stays empty.
    return of(Kind::removed, {"assignments", ""});
  }

  // Other.
  HistoryChange operator()(const domain::RosteringObjectivesSet&) const { return other(); }
  HistoryChange operator()(const domain::ComplementaryActivityCodeChanged&) const {
    return other();
  }
  HistoryChange operator()(const domain::ComplementaryActivityWeeklyHoursSet&) const {
    return other();
  }
  HistoryChange operator()(const domain::ComplementaryActivityParticipantsSet&) const {
    return other();
  }
  HistoryChange operator()(const domain::ComplementaryActivitySchedulingSet&) const {
    return other();
  }
  HistoryChange operator()(const domain::ComplementaryActivityCountsAsTeachingLoadSet&) const {
    return other();
  }
  HistoryChange operator()(const domain::TeacherRemovedFromClassGroupSubject&) const {
    return other();
  }
  HistoryChange operator()(const domain::CoTeacherRemovedFromClassGroup&) const { return other(); }
  HistoryChange operator()(const domain::RoomSubjectsSet&) const { return other(); }

  // Single values.
  HistoryChange operator()(const domain::SubjectCodeChanged& e) const {
    return value_set(subject(e.subject_id), "code", std::nullopt, HistoryValue::text(e.code));
  }
  HistoryChange operator()(const domain::SubjectColorChanged& e) const {
    const domain::Subject* current = s_.find_subject(e.subject_id);
    // Stays absent when the subject is unknown, so a missing subject is not shown with an invented
    // old colour.
    std::optional<HistoryValue> before;
    if (current != nullptr) before = HistoryValue::color(domain::color_to_hex(current->color));
    return value_set(subject(e.subject_id), "color", std::move(before),
                     HistoryValue::color(domain::color_to_hex(e.color)));
  }
  HistoryChange operator()(const domain::ComplementaryActivityColorChanged& e) const {
    const domain::ComplementaryActivity* current = s_.find_complementary_activity(e.activity_id);
    std::optional<HistoryValue> before;
    if (current != nullptr) before = HistoryValue::color(domain::color_to_hex(current->color));
    return value_set(activity(e.activity_id), "color", std::move(before),
                     HistoryValue::color(domain::color_to_hex(e.color)));
  }
  HistoryChange operator()(const domain::SubjectDepartmentSet& e) const {
    return value_set(subject(e.subject_id), "department", std::nullopt,
                     department_value(e.department_id));
  }
  HistoryChange operator()(const domain::TeacherDepartmentSet& e) const {
    return value_set(teacher(e.teacher_id), "department", std::nullopt,
                     department_value(e.department_id));
  }
  HistoryChange operator()(const domain::TeacherIdCardSet& e) const {
    return value_set(teacher(e.teacher_id), "idCard", std::nullopt, HistoryValue::text(e.id_card));
  }
  HistoryChange operator()(const domain::TeacherWeeklyOnCallSet& e) const {
    return value_set(teacher(e.teacher_id), "onCall", std::nullopt,
                     HistoryValue::number_value(e.weekly_on_call));
  }
  HistoryChange operator()(const domain::TeacherTurnOnCallSet& e) const {
    // Zero stands for a teacher without an entry for this turn as well as for an unknown teacher,
    // so the old value is a number in each case. A teacher without an entry who gets 2 is shown as
    // going from 0 to 2, with the turn in related.
    std::int32_t current = 0;
    if (const domain::Teacher* t = s_.find_teacher(e.teacher_id)) {
      if (auto found = t->on_call_by_turn.find(e.turn_id); found != t->on_call_by_turn.end()) {
        current = found->second;
      }
    }
    return value_set(teacher(e.teacher_id), "onCall", HistoryValue::number_value(current),
                     HistoryValue::number_value(e.count), {turn(e.turn_id)});
  }
  HistoryChange operator()(const domain::ClassGroupSizeSet& e) const {
    return value_set(class_group(e.class_group_id), "size", std::nullopt,
                     HistoryValue::number_value(e.number_of_students));
  }
  HistoryChange operator()(const domain::ClassGroupPreferredRoomSet& e) const {
    // An absent room id means the preference was taken away, which gives cleared(); a present one
    // is shown by the room's label.
    return value_set(class_group(e.class_group_id), "preferredRoom", std::nullopt,
                     e.room_id ? label_value(room(*e.room_id)) : HistoryValue::cleared());
  }
  HistoryChange operator()(const domain::WeeklySubjectRequirementAssigned& e) const {
    // The requirement belongs to a class group and a subject together, so the group is the entity
    // and the subject goes into related.
    return value_set(class_group(e.class_group_id), "weeklySlots", std::nullopt,
                     HistoryValue::number_value(e.weekly_slots), {subject(e.subject_id)});
  }
  HistoryChange operator()(const domain::SubjectRequirementBlockPatternSet& e) const {
    std::optional<HistoryValue> before;
    // The group is checked first, so find_requirement is asked only about a class group that
    // exists. If either lookup finds nothing, the old pattern stays absent.
    if (s_.find_class_group(e.class_group_id) != nullptr) {
      if (const auto* requirement = s_.find_requirement(e.class_group_id, e.subject_id)) {
        before = HistoryValue::pattern(requirement->block_pattern);
      }
    }
    return value_set(class_group(e.class_group_id), "blockPattern", std::move(before),
                     HistoryValue::pattern(e.block_pattern), {subject(e.subject_id)});
  }
  HistoryChange operator()(const domain::RoomCapacitySet& e) const {
    return value_set(room(e.room_id), "capacity", std::nullopt,
                     HistoryValue::number_value(e.capacity));
  }
  HistoryChange operator()(const domain::TimeSlotOnCallTeachersRequiredSet& e) const {
    return value_set(time_slot(e.time_slot_id), "onCallRequired", std::nullopt,
                     HistoryValue::number_value(e.on_call_teachers_required));
  }
  HistoryChange operator()(const domain::TimeSlotTurnSet& e) const {
    const domain::TimeSlot* slot = s_.find_time_slot(e.time_slot_id);
    // An unknown slot and a slot without a turn both give cleared() as the old value, so `before`
    // is present here in every case.
    return value_set(time_slot(e.time_slot_id), "turn",
                     turn_value(slot != nullptr ? slot->turn_id : std::nullopt),
                     turn_value(e.turn_id));
  }
  HistoryChange operator()(const domain::ElectiveBlockWeeklySlotsSet& e) const {
    const domain::ElectiveBlock* block = s_.find_elective_block(e.block_id);
    std::optional<HistoryValue> before;
    if (block != nullptr) before = HistoryValue::number_value(block->weekly_slots_required);
    return value_set(elective_block(e.block_id), "weeklySlots", std::move(before),
                     HistoryValue::number_value(e.weekly_slots));
  }
  HistoryChange operator()(const domain::ElectiveBlockBlockPatternSet& e) const {
    const domain::ElectiveBlock* block = s_.find_elective_block(e.block_id);
    std::optional<HistoryValue> before;
    if (block != nullptr) before = HistoryValue::pattern(block->block_pattern);
    return value_set(elective_block(e.block_id), "blockPattern", std::move(before),
                     HistoryValue::pattern(e.block_pattern));
  }
  HistoryChange operator()(const domain::SimultaneousGroupPatternSet& e) const {
    return value_set(simultaneous_group(e.group_id), "blockPattern", std::nullopt,
                     HistoryValue::pattern(e.block_pattern));
  }
  HistoryChange operator()(const domain::FollowsGroupAllowBreakSet& e) const {
    return value_set(follows_group(e.group_id), "allowBreak", std::nullopt,
                     HistoryValue::text(e.allow_break ? "true" : "false"));
  }

  // Slot avoidances and blocked slots.
  HistoryChange operator()(const domain::TeacherSlotAvoidanceSet& e) const {
    // No field is set: the level value marks this as an avoidance, and related names the slot it
    // applies to.
    return value_set(teacher(e.teacher_id), std::nullopt, std::nullopt,
                     HistoryValue::level(level_text(e.level)), {time_slot(e.time_slot_id)});
  }
  HistoryChange operator()(const domain::TeacherSlotAvoidanceCleared& e) const {
    return value_set(teacher(e.teacher_id), std::nullopt, std::nullopt, HistoryValue::level("none"),
                     {time_slot(e.time_slot_id)});
  }
  HistoryChange operator()(const domain::TeacherSlotAvoidancesSet& e) const {
    return bulk(teacher(e.teacher_id), std::nullopt,
                HistoryValue::level(e.level ? level_text(*e.level) : "none"),
                e.time_slot_ids.size());
  }
  HistoryChange operator()(const domain::ClassGroupSlotBlocked& e) const {
    return value_set(class_group(e.class_group_id), std::nullopt, std::nullopt,
                     HistoryValue::level("blocked"), {time_slot(e.time_slot_id)});
  }
  HistoryChange operator()(const domain::ClassGroupSlotUnblocked& e) const {
    return value_set(class_group(e.class_group_id), std::nullopt, std::nullopt,
                     HistoryValue::level("none"), {time_slot(e.time_slot_id)});
  }
  HistoryChange operator()(const domain::ClassGroupSlotBlocksSet& e) const {
    return bulk(class_group(e.class_group_id), std::nullopt,
                HistoryValue::level(e.blocked ? "blocked" : "none"), e.time_slot_ids.size());
  }

  // Assignments.
  HistoryChange operator()(const domain::TeacherAssignedToClassGroup& e) const {
    // Where an entry names both a teacher and a subject, the teacher is the entity and related
    // holds the class group or elective block first and the subject second.
    return {.kind = Kind::assigned,
            .entity = teacher(e.teacher_id),
            .related = {class_group(e.class_group_id), subject(e.subject_id)}};
  }
  HistoryChange operator()(const domain::CoTeacherAssignedToClassGroup& e) const {
    return {.kind = Kind::assigned,
            .entity = teacher(e.co_teacher_id),
            .related = {class_group(e.class_group_id), subject(e.subject_id)}};
  }
  HistoryChange operator()(const domain::TeacherRemovedFromClassGroup& e) const {
    // Only the class group is related, with no subject. Removal from a single subject is a
    // separate event, which goes to other() above.
    return {.kind = Kind::unassigned,
            .entity = teacher(e.teacher_id),
            .related = {class_group(e.class_group_id)}};
  }
  HistoryChange operator()(const domain::WeeklySubjectRequirementRemoved& e) const {
    return {.kind = Kind::unassigned,
            .entity = class_group(e.class_group_id),
            .related = {subject(e.subject_id)}};
  }
  HistoryChange operator()(const domain::ElectiveSubjectCoTeacherAssigned& e) const {
    return {.kind = Kind::assigned,
            .entity = teacher(e.co_teacher_id),
            .related = {elective_block(e.block_id), subject(e.subject_id)}};
  }
  // Gives null both when the block is unknown and when it holds no such subject, so callers need
  // to test only one pointer.
  const domain::ElectiveSubjectAssignment* assignment(const EntityId& block_id,
                                                      const EntityId& subject_id) const {
    const domain::ElectiveBlock* block = s_.find_elective_block(block_id);
    return block != nullptr ? block->find_assignment(subject_id) : nullptr;
  }
  HistoryChange operator()(const domain::ElectiveSubjectCoTeacherRemoved& e) const {
    // The co-teacher is taken from the school before the event, where the assignment still has
    // one. If none is found, the entry falls back to a cleared "coTeacher" field on the block.
    const domain::ElectiveSubjectAssignment* current = assignment(e.block_id, e.subject_id);
    if (current != nullptr && current->co_teacher_id) {
      return {.kind = Kind::unassigned,
              .entity = teacher(*current->co_teacher_id),
              .related = {elective_block(e.block_id), subject(e.subject_id)}};
    }
    return value_set(elective_block(e.block_id), "coTeacher", std::nullopt, HistoryValue::cleared(),
                     {subject(e.subject_id)});
  }
  HistoryChange operator()(const domain::ElectiveBlockSubjectTeacherSet& e) const {
    const domain::ElectiveSubjectAssignment* current = assignment(e.block_id, e.subject_id);
    // A teacher in the event is reported as assigned even when another one held the subject
    // before, and that earlier one is not named. Without a teacher in the event, the earlier one
    // is reported as unassigned, or the field as cleared if there was none.
    if (e.teacher_id) {
      return {.kind = Kind::assigned,
              .entity = teacher(*e.teacher_id),
              .related = {elective_block(e.block_id), subject(e.subject_id)}};
    }
    if (current != nullptr && current->teacher_id) {
      return {.kind = Kind::unassigned,
              .entity = teacher(*current->teacher_id),
              .related = {elective_block(e.block_id), subject(e.subject_id)}};
    }
    return value_set(elective_block(e.block_id), "teacher", std::nullopt, HistoryValue::cleared(),
                     {subject(e.subject_id)});
  }

  // Whole-school and bulk changes.
  HistoryChange operator()(const domain::StateRestored& e) const {
    // The version gone back to is reported as the new value. The two casts keep its low 32 bits,
    // so versions up to 2147483647 come through unchanged.
    return {.kind = Kind::restored,
            .entity = school(),
            .field = "version",
            .after = HistoryValue::number_value(
                static_cast<std::int32_t>(static_cast<std::uint32_t>(e.to_version)))};
  }
  HistoryChange operator()(const domain::TurnsReordered& e) const {
    return {.kind = Kind::reordered, .entity = school(), .count = count_of(e.ordered_ids.size())};
  }
  HistoryChange operator()(const domain::RosterPinsCleared&) const {
    // The event itself is not read; the number of cleared pins is taken from the school, which
    // still holds them at this point.
    return bulk(school(), "rosterPins", std::nullopt, s_.roster_pin_set().size());
  }
  HistoryChange operator()(const domain::ClassGroupAssignmentsCopied& e) const {
    // The entity is the group copied from, while the count is the number of groups copied to.
    return bulk(class_group(e.from_class_group_id), std::nullopt, std::nullopt,
                e.to_class_group_ids.size());
  }
  HistoryChange operator()(const domain::TimeSlotsAddedToDays& e) const {
    // Several slots can be made at once, so the entity has a type but an empty label, and the
    // count is the number of generated ids.
    return bulk({"timeSlot", ""}, std::nullopt, std::nullopt, e.generated_ids.size());
  }
  HistoryChange operator()(const domain::DayTimeSlotsCopied& e) const {
    return bulk({"timeSlot", ""}, std::nullopt, std::nullopt, e.generated_ids.size());
  }
  HistoryChange operator()(const domain::TimeSlotsTurnSet& e) const {
    return bulk({"timeSlot", ""}, "turn", turn_value(e.turn_id), e.time_slot_ids.size());
  }
  HistoryChange operator()(const domain::ElectiveBlockSubjectsSet& e) const {
    // Names each subject of the new set in event order, so the count and the size of related agree
    // here.
    std::vector<EntityRef> related;
    for (const auto& item : e.subject_assignments) related.push_back(subject(item.subject_id));
    return bulk(elective_block(e.block_id), "subjects", std::nullopt, e.subject_assignments.size(),
                std::move(related));
  }
  HistoryChange operator()(const domain::ElectiveBlockParticipantsSet& e) const {
    std::vector<EntityRef> related;
    for (const EntityId& id : e.participating_class_group_ids) related.push_back(class_group(id));
    return bulk(elective_block(e.block_id), "participants", std::nullopt,
                e.participating_class_group_ids.size(), std::move(related));
  }
  HistoryChange operator()(const domain::SimultaneousGroupMembersSet& e) const {
    return bulk(simultaneous_group(e.group_id), "members", std::nullopt, e.members.size());
  }
  HistoryChange operator()(const domain::FollowsGroupMembersSet& e) const {
    // The count is the constant 2 and is not taken from the event.
    return bulk(follows_group(e.group_id), "members", std::nullopt, 2);
  }

  // Pins.
  HistoryChange operator()(const domain::RosterSlotPinned& e) const {
    // A single pin goes in as a list of one, so the single and the multiple pin events share one
    // path.
    return pins(Kind::pinned, {e.pin});
  }
  HistoryChange operator()(const domain::RosterSlotsPinned& e) const {
    return pins(Kind::pinned, e.pins);
  }
  HistoryChange operator()(const domain::RosterSlotUnpinned& e) const {
    return pins(Kind::unpinned, {e.pin});
  }
  HistoryChange operator()(const domain::RosterSlotsUnpinned& e) const {
    return pins(Kind::unpinned, e.pins);
  }

 private:
  const School& s_;
};

}  // namespace

// Takes the first six characters of the id's text, so an id starting with 3f2a9c1b becomes
// "#3f2a9c". Two ids with the same start get the same label, which makes it fit for display but
// not as a key.
std::string missing_label(const EntityId& id) { return "#" + id.to_string().substr(0, 6); }

// The visitor must accept each type in the event's variant, so adding an event type without a
// matching overload in Describer stops the build here.
HistoryChange describe_event(const domain::SchoolEvent& event, const School& before) {
  return std::visit(Describer(before), event.value);
}

}  // namespace tessaryn::application
