/*
 * Covers elective blocks, simultaneous groups and follows groups with one scheme: each method
 * builds one SchoolEvent and returns what change_school makes of it. Adding draws a fresh id from
 * environment_ once the name has passed require_name; renaming runs the same check, and the
 * remaining methods forward their arguments as they are. Subjects, teachers and class groups are
 * not looked up here, so judging them is left to the steps behind change_school. Each setter
 * covers one aspect of its block or group, so changing two aspects takes two calls and two events.
 */
#include <string>

#include "application/src/service/argument_checks.hpp"
#include "application/src/service/school_service.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::SchoolEvent;

// The id is drawn only after the name has passed, so a refused call uses none up. No block pattern
// is set here; a caller that wants one sends it afterwards through
// set_elective_block_block_pattern, which needs the new block's id.
ServiceResult<SchoolView> SchoolService::add_elective_block(
    const EntityId& school, const std::string& name,
    const std::vector<domain::ElectiveSubjectAssignment>& subject_assignments,
    const std::vector<EntityId>& participating_class_groups,
    std::int32_t weekly_slots_required) const {
  if (auto checked = require_name(name); !checked) return std::unexpected(checked.error());
  const EntityId id = environment_.new_id();
  return change_school(school, SchoolEvent{domain::ElectiveBlockAdded{
                                   .block_id = id,
                                   .name = name,
                                   .subject_assignments = subject_assignments,
                                   .participating_class_group_ids = participating_class_groups,
                                   .weekly_slots_required = weekly_slots_required}});
}

// The event is given only the block's id and the new name, so a caller does not have to know the
// old one.
ServiceResult<SchoolView> SchoolService::rename_elective_block(const EntityId& school,
                                                               const EntityId& block,
                                                               const std::string& new_name) const {
  if (auto checked = require_name(new_name); !checked) return std::unexpected(checked.error());
  return change_school(
      school, SchoolEvent{domain::ElectiveBlockRenamed{.block_id = block, .to = new_name}});
}

// The event carries the list exactly as passed, with no merge against the block's present subjects
// here. A caller that passes one subject therefore sends an event with that one only.
ServiceResult<SchoolView> SchoolService::set_elective_block_subjects(
    const EntityId& school, const EntityId& block,
    const std::vector<domain::ElectiveSubjectAssignment>& subject_assignments) const {
  return change_school(school, SchoolEvent{domain::ElectiveBlockSubjectsSet{
                                   .block_id = block, .subject_assignments = subject_assignments}});
}

// As with the subjects, the list is forwarded whole. An empty one is not refused in this method
// and gives an event without class groups.
ServiceResult<SchoolView> SchoolService::set_elective_block_participants(
    const EntityId& school, const EntityId& block,
    const std::vector<EntityId>& participating_class_groups) const {
  return change_school(
      school, SchoolEvent{domain::ElectiveBlockParticipantsSet{
                  .block_id = block, .participating_class_group_ids = participating_class_groups}});
}

ServiceResult<SchoolView> SchoolService::set_elective_block_weekly_slots(
    const EntityId& school, const EntityId& block, std::int32_t weekly_slots) const {
  return change_school(school, SchoolEvent{domain::ElectiveBlockWeeklySlotsSet{
                                   .block_id = block, .weekly_slots = weekly_slots}});
}

ServiceResult<SchoolView> SchoolService::set_elective_block_block_pattern(
    const EntityId& school, const EntityId& block, const domain::BlockPattern& pattern) const {
  return change_school(school, SchoolEvent{domain::ElectiveBlockBlockPatternSet{
                                   .block_id = block, .block_pattern = pattern}});
}

// The teacher is optional so that one method serves both cases: an id names a teacher, and nullopt
// is forwarded as an empty teacher_id. The event is sent either way, so leaving the teacher out is
// itself a change and not a skipped call.
ServiceResult<SchoolView> SchoolService::set_elective_block_subject_teacher(
    const EntityId& school, const EntityId& block, const EntityId& subject,
    const std::optional<EntityId>& teacher) const {
  return change_school(school,
                       SchoolEvent{domain::ElectiveBlockSubjectTeacherSet{
                           .block_id = block, .subject_id = subject, .teacher_id = teacher}});
}

// Block and subject are passed together because the subject's id alone would not say which block's
// assignment is meant.
ServiceResult<SchoolView> SchoolService::assign_co_teacher_to_elective_subject(
    const EntityId& school, const EntityId& block, const EntityId& subject,
    const EntityId& co_teacher) const {
  return change_school(school,
                       SchoolEvent{domain::ElectiveSubjectCoTeacherAssigned{
                           .block_id = block, .subject_id = subject, .co_teacher_id = co_teacher}});
}

// No co-teacher id is asked for, since block and subject are enough to say where to remove one. A
// caller need not know who is assigned at the moment.
ServiceResult<SchoolView> SchoolService::remove_co_teacher_from_elective_subject(
    const EntityId& school, const EntityId& block, const EntityId& subject) const {
  return change_school(school, SchoolEvent{domain::ElectiveSubjectCoTeacherRemoved{
                                   .block_id = block, .subject_id = subject}});
}

ServiceResult<SchoolView> SchoolService::remove_elective_block(const EntityId& school,
                                                               const EntityId& block) const {
  return change_school(school, SchoolEvent{domain::ElectiveBlockRemoved{.block_id = block}});
}

// Members go into the same event as the name, so the group does not need a second call to be
// filled. Their order is kept as passed.
ServiceResult<SchoolView> SchoolService::add_simultaneous_group(
    const EntityId& school, const std::string& name,
    const std::vector<domain::SimultaneousMember>& members) const {
  if (auto checked = require_name(name); !checked) return std::unexpected(checked.error());
  const EntityId id = environment_.new_id();
  return change_school(school, SchoolEvent{domain::SimultaneousGroupAdded{
                                   .group_id = id, .name = name, .members = members}});
}

ServiceResult<SchoolView> SchoolService::rename_simultaneous_group(
    const EntityId& school, const EntityId& group, const std::string& new_name) const {
  if (auto checked = require_name(new_name); !checked) return std::unexpected(checked.error());
  return change_school(
      school, SchoolEvent{domain::SimultaneousGroupRenamed{.group_id = group, .to = new_name}});
}

ServiceResult<SchoolView> SchoolService::set_simultaneous_group_members(
    const EntityId& school, const EntityId& group,
    const std::vector<domain::SimultaneousMember>& members) const {
  return change_school(school, SchoolEvent{domain::SimultaneousGroupMembersSet{
                                   .group_id = group, .members = members}});
}

// Takes the same BlockPattern type as the elective blocks but builds the group's own event. An
// EntityId does not show what it identifies, so a block's id passed here would compile and still
// be sent as a group's.
ServiceResult<SchoolView> SchoolService::set_simultaneous_group_pattern(
    const EntityId& school, const EntityId& group, const domain::BlockPattern& pattern) const {
  return change_school(school, SchoolEvent{domain::SimultaneousGroupPatternSet{
                                   .group_id = group, .block_pattern = pattern}});
}

ServiceResult<SchoolView> SchoolService::remove_simultaneous_group(const EntityId& school,
                                                                   const EntityId& group) const {
  return change_school(school, SchoolEvent{domain::SimultaneousGroupRemoved{.group_id = group}});
}

// The two members have the same type, so the compiler does not catch a swap; only their position
// in the call decides which one ends up in before and which in after.
ServiceResult<SchoolView> SchoolService::add_follows_group(const EntityId& school,
                                                           const std::string& name,
                                                           const domain::FollowsMember& before,
                                                           const domain::FollowsMember& after,
                                                           bool allow_break) const {
  if (auto checked = require_name(name); !checked) return std::unexpected(checked.error());
  const EntityId id = environment_.new_id();
  return change_school(school, SchoolEvent{domain::FollowsGroupAdded{.group_id = id,
                                                                     .name = name,
                                                                     .before = before,
                                                                     .after = after,
                                                                     .allow_break = allow_break}});
}

ServiceResult<SchoolView> SchoolService::rename_follows_group(const EntityId& school,
                                                              const EntityId& group,
                                                              const std::string& new_name) const {
  if (auto checked = require_name(new_name); !checked) return std::unexpected(checked.error());
  return change_school(school,
                       SchoolEvent{domain::FollowsGroupRenamed{.group_id = group, .to = new_name}});
}

// Both ends travel in one event, so replacing just one of them means passing the other again.
// allow_break is not part of this event and has its own setter.
ServiceResult<SchoolView> SchoolService::set_follows_group_members(
    const EntityId& school, const EntityId& group, const domain::FollowsMember& before,
    const domain::FollowsMember& after) const {
  return change_school(school, SchoolEvent{domain::FollowsGroupMembersSet{
                                   .group_id = group, .before = before, .after = after}});
}

// Takes the wanted value rather than flipping the present one, so repeating a call asks for the
// same setting again.
ServiceResult<SchoolView> SchoolService::set_follows_group_allow_break(const EntityId& school,
                                                                       const EntityId& group,
                                                                       bool allow_break) const {
  return change_school(school, SchoolEvent{domain::FollowsGroupAllowBreakSet{
                                   .group_id = group, .allow_break = allow_break}});
}

ServiceResult<SchoolView> SchoolService::remove_follows_group(const EntityId& school,
                                                              const EntityId& group) const {
  return change_school(school, SchoolEvent{domain::FollowsGroupRemoved{.group_id = group}});
}

}  // namespace tessaryn::application
