/*
 * Implements the service's operations on class groups, their blocked slots, subject requirements
 * and teachers. Each one packs its arguments into a single domain event and returns what
 * change_school makes of it, so a refusal from there reaches the caller unchanged. The ids are not
 * looked up here, and the methods share no state beyond the service itself. A new operation
 * follows the same path: check what can be judged from the argument alone, build the event, hand
 * it over.
 */
#include <string>

#include "application/src/service/argument_checks.hpp"
#include "application/src/service/school_service.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::SchoolEvent;

ServiceResult<SchoolView> SchoolService::add_class_group(const EntityId& school,
                                                         const std::string& name,
                                                         std::int32_t number_of_students) const {
  // The id is drawn here and travels in the event, so applying the event does not have to invent
  // one.
  const EntityId id = environment_.new_id();
  return change_school(
      school, SchoolEvent{domain::ClassGroupAdded{
                  .class_group_id = id, .name = name, .number_of_students = number_of_students}});
}

ServiceResult<SchoolView> SchoolService::rename_class_group(const EntityId& school,
                                                            const EntityId& class_group,
                                                            const std::string& new_name) const {
  // A blank name is refused before any event is built. The check returns no trimmed text, so the
  // event takes the name exactly as typed.
  if (auto checked = require_name(new_name); !checked) return std::unexpected(checked.error());
  return change_school(school, SchoolEvent{domain::ClassGroupRenamed{.class_group_id = class_group,
                                                                     .to = new_name}});
}

// The event carries the new size itself, not a difference: going from 24 to 26 students passes 26.
ServiceResult<SchoolView> SchoolService::set_class_group_size(
    const EntityId& school, const EntityId& class_group, std::int32_t number_of_students) const {
  return change_school(
      school, SchoolEvent{domain::ClassGroupSizeSet{.class_group_id = class_group,
                                                    .number_of_students = number_of_students}});
}

// An empty `room` travels in the same event as a chosen one, so taking the preference away needs
// no operation of its own.
ServiceResult<SchoolView> SchoolService::set_class_group_preferred_room(
    const EntityId& school, const EntityId& class_group,
    const std::optional<EntityId>& room) const {
  return change_school(school, SchoolEvent{domain::ClassGroupPreferredRoomSet{
                                   .class_group_id = class_group, .room_id = room}});
}

// Only the class group is named. Whatever else hangs on it is not listed in the event, so dealing
// with that falls to whoever applies it.
ServiceResult<SchoolView> SchoolService::remove_class_group(const EntityId& school,
                                                            const EntityId& class_group) const {
  return change_school(school,
                       SchoolEvent{domain::ClassGroupRemoved{.class_group_id = class_group}});
}

// Blocking and unblocking one slot are two event types, each naming the class group and the slot.
ServiceResult<SchoolView> SchoolService::block_class_group_slot(const EntityId& school,
                                                                const EntityId& class_group,
                                                                const EntityId& time_slot) const {
  return change_school(school, SchoolEvent{domain::ClassGroupSlotBlocked{
                                   .class_group_id = class_group, .time_slot_id = time_slot}});
}

ServiceResult<SchoolView> SchoolService::unblock_class_group_slot(const EntityId& school,
                                                                  const EntityId& class_group,
                                                                  const EntityId& time_slot) const {
  return change_school(school, SchoolEvent{domain::ClassGroupSlotUnblocked{
                                   .class_group_id = class_group, .time_slot_id = time_slot}});
}

// The whole list goes into one event with one flag: three slots make one change, not three.
// Blocking some slots while freeing others takes two calls. The list is passed on as given, empty
// or with repeats.
ServiceResult<SchoolView> SchoolService::set_class_group_slot_blocks(
    const EntityId& school, const EntityId& class_group, const std::vector<EntityId>& time_slots,
    bool blocked) const {
  return change_school(
      school, SchoolEvent{domain::ClassGroupSlotBlocksSet{
                  .class_group_id = class_group, .time_slot_ids = time_slots, .blocked = blocked}});
}

// The event has no members, so it cannot be narrowed to one class group; it speaks for the school
// as a whole.
ServiceResult<SchoolView> SchoolService::clear_class_assignments(const EntityId& school) const {
  return change_school(school, SchoolEvent{domain::ClassAssignmentsCleared{}});
}

// All targets share one event, so copying to three class groups is accepted or refused through a
// single result. Separate calls could leave the copy half done.
ServiceResult<SchoolView> SchoolService::copy_class_group_assignments(
    const EntityId& school, const EntityId& from_class_group,
    const std::vector<EntityId>& to_class_groups) const {
  return change_school(
      school, SchoolEvent{domain::ClassGroupAssignmentsCopied{
                  .from_class_group_id = from_class_group, .to_class_group_ids = to_class_groups}});
}

// A requirement is addressed by its class group and subject together, as in the operations below
// that remove it or set its pattern; it has no id of its own.
ServiceResult<SchoolView> SchoolService::assign_weekly_subject_requirement(
    const EntityId& school, const EntityId& class_group, const EntityId& subject,
    std::int32_t weekly_slots) const {
  return change_school(
      school,
      SchoolEvent{domain::WeeklySubjectRequirementAssigned{
          .class_group_id = class_group, .subject_id = subject, .weekly_slots = weekly_slots}});
}

ServiceResult<SchoolView> SchoolService::remove_weekly_subject_requirement(
    const EntityId& school, const EntityId& class_group, const EntityId& subject) const {
  return change_school(school, SchoolEvent{domain::WeeklySubjectRequirementRemoved{
                                   .class_group_id = class_group, .subject_id = subject}});
}

// The pattern is sent whole, so a caller changing one block must pass the other blocks too.
ServiceResult<SchoolView> SchoolService::set_subject_requirement_block_pattern(
    const EntityId& school, const EntityId& class_group, const EntityId& subject,
    const domain::BlockPattern& pattern) const {
  return change_school(
      school, SchoolEvent{domain::SubjectRequirementBlockPatternSet{
                  .class_group_id = class_group, .subject_id = subject, .block_pattern = pattern}});
}

// Names the teacher but no subject, so the event does not limit the removal to one subject.
ServiceResult<SchoolView> SchoolService::remove_teacher_from_class_group(
    const EntityId& school, const EntityId& class_group, const EntityId& teacher) const {
  return change_school(school, SchoolEvent{domain::TeacherRemovedFromClassGroup{
                                   .class_group_id = class_group, .teacher_id = teacher}});
}

// The reverse of the operation above: it names the subject but no teacher, so the caller need not
// know who teaches it.
ServiceResult<SchoolView> SchoolService::remove_teacher_from_class_group_subject(
    const EntityId& school, const EntityId& class_group, const EntityId& subject) const {
  return change_school(school, SchoolEvent{domain::TeacherRemovedFromClassGroupSubject{
                                   .class_group_id = class_group, .subject_id = subject}});
}

// Unlike the removal below, this names the co-teacher as well as the class group and subject.
ServiceResult<SchoolView> SchoolService::assign_co_teacher_to_class_group(
    const EntityId& school, const EntityId& class_group, const EntityId& subject,
    const EntityId& co_teacher) const {
  return change_school(
      school,
      SchoolEvent{domain::CoTeacherAssignedToClassGroup{
          .class_group_id = class_group, .subject_id = subject, .co_teacher_id = co_teacher}});
}

// Class group and subject alone pick out the co-teacher to remove, so the caller cannot choose
// between several.
ServiceResult<SchoolView> SchoolService::remove_co_teacher_from_class_group(
    const EntityId& school, const EntityId& class_group, const EntityId& subject) const {
  return change_school(school, SchoolEvent{domain::CoTeacherRemovedFromClassGroup{
                                   .class_group_id = class_group, .subject_id = subject}});
}

}  // namespace tessaryn::application
