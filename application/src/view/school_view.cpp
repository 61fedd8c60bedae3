/*
 * Builds the read-only picture of a school that the user interface gets. SchoolView::from_school
 * walks the school's collections in turn and appends one view record per entity, leaving the order
 * to the school's accessors, as nothing is sorted here. Small helpers handle the fields that
 * change form: colours become hex text, times become clock text, id sets become lists, and
 * per-turn on-call counts also yield one total. The remaining fields are copied as they are, so a
 * value that looks normalised in the view was already so in the school.
 */
#include "application/src/view/school_view.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "domain/src/subject_color/subject_color.hpp"
#include "domain/src/values/time_of_day.hpp"

namespace tessaryn::application {
namespace {

// Adds in 64 bits so that 32-bit counts cannot wrap on the way, then clamps once at the end.
// Counts of 2147483647 and 1 add up to 2147483648 and return 2147483647. An empty map returns 0.
// Clamping inside the loop would give a different answer when a negative count follows a large
// one.
std::int32_t saturated_sum(const std::map<domain::EntityId, std::int32_t>& counts) {
  std::int64_t sum = 0;
  for (const auto& [turn, count] : counts) sum += count;
  // The explicit 64-bit type is needed because the sum and the 32-bit limits would otherwise
  // deduce different types for clamp. The cast loses nothing, since the value is already within
  // range.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

template <class Set>
std::vector<domain::EntityId> as_list(const Set& ids) {
  // The iterator pair picks the vector's range constructor, so the list takes the container's own
  // iteration order, and an empty container gives an empty list.
  return {ids.begin(), ids.end()};
}

// The total and the map come from the same source in one step, so they agree: counts of 2 and 3
// for two turns give a weekly total of 5. Designated initialisers must follow the declaration
// order of the view's fields, so moving a field in the struct means moving it here too.
TeacherView teacher_view(const domain::Teacher& teacher) {
  return {.id = teacher.id,
          .id_card = teacher.id_card,
          .full_name = teacher.full_name,
          .department_id = teacher.department_id,
          .weekly_on_call = saturated_sum(teacher.on_call_by_turn),
          .on_call_by_turn = teacher.on_call_by_turn};
}

TimeSlotView time_slot_view(const domain::TimeSlot& slot) {
  return {.id = slot.id,
          .day_of_week = slot.day_of_week,
          .start_time = domain::format_hh_mm(slot.start_time),
          .end_time = domain::format_hh_mm(slot.end_time),
          .on_call_teachers_required = slot.on_call_teachers_required,
          .kind = slot.kind,
          .turn_id = slot.turn_id};
}

// Participants can be converted in the initialiser, but the assignments are of another type than
// the view's, so they start empty and are converted one at a time below.
ElectiveBlockView elective_block_view(const domain::ElectiveBlock& block) {
  ElectiveBlockView view{
      .id = block.id,
      .name = block.name,
      .subject_assignments = {},
      .participating_class_group_ids = as_list(block.participating_class_group_ids),
      .weekly_slots_required = block.weekly_slots_required,
      .block_pattern = block.block_pattern};
  // Appending in loop order keeps the block's own order, on which a reader that takes assignments
  // by index relies.
  for (const domain::ElectiveSubjectAssignment& assignment : block.subject_assignments) {
    view.subject_assignments.push_back({.subject_id = assignment.subject_id,
                                        .teacher_id = assignment.teacher_id,
                                        .co_teacher_id = assignment.co_teacher_id});
  }
  return view;
}

ComplementaryActivityView activity_view(const domain::ComplementaryActivity& activity) {
  return {.id = activity.id,
          .name = activity.name,
          .code = activity.code,
          .color = domain::color_to_hex(activity.color),
          .weekly_hours = activity.weekly_hours,
          .participants = activity.participants,
          .scheduling = activity.scheduling,
          .counts_as_teaching_load = activity.counts_as_teaching_load};
}

}  // namespace

std::vector<domain::WeeklySubjectRequirement> clone_requirements(
    const std::vector<domain::WeeklySubjectRequirement>& requirements) {
  // The copy is made by this return: the parameter is a const reference and the result a value.
  return requirements;
}

// The pointers are dereferenced without a test, so they must not be null. They are needed just for
// the duration of the call.
std::vector<ClassGroupView> collect_class_groups(
    const std::vector<const domain::ClassGroup*>& class_groups) {
  std::vector<ClassGroupView> views;
  views.reserve(class_groups.size());
  for (const domain::ClassGroup* group : class_groups) {
    views.push_back(
        {.id = group->id,
         .name = group->name,
         .number_of_students = group->number_of_students,
         .preferred_room_id = group->preferred_room_id,
         .weekly_subject_requirements = clone_requirements(group->weekly_subject_requirements)});
  }
  return views;
}

SchoolView SchoolView::from_school(const domain::School& school) {
  SchoolView view{.id = school.id(), .name = school.name()};
  for (const domain::Department* department : school.departments()) {
    view.departments.push_back({.id = department->id, .name = department->name});
  }
  for (const domain::Turn* turn : school.turns()) {
    view.turns.push_back({.id = turn->id, .name = turn->name, .position = turn->position});
  }
  for (const domain::Subject* subject : school.subjects()) {
    view.subjects.push_back({.id = subject->id,
                             .name = subject->name,
                             .code = subject->code,
                             .color = domain::color_to_hex(subject->color),
                             .department_id = subject->department_id});
  }
  for (const domain::Teacher* teacher : school.teachers()) {
    view.teachers.push_back(teacher_view(*teacher));
  }
  view.class_groups = collect_class_groups(school.class_groups());
  for (const domain::Room* room : school.rooms()) {
    view.rooms.push_back({.id = room->id,
                          .name = room->name,
                          .capacity = room->capacity,
                          .subject_ids = as_list(room->subject_ids)});
  }
  // Time slots are reached through the school's schedule, unlike the other collections, which the
  // school hands out itself.
  for (const domain::TimeSlot* slot : school.schedule().time_slots()) {
    view.bell_schedule.push_back(time_slot_view(*slot));
  }
  for (const domain::ElectiveBlock* block : school.elective_blocks()) {
    view.electives.push_back(elective_block_view(*block));
  }
  for (const domain::SimultaneousGroup* group : school.simultaneous_groups()) {
    view.simultaneous_groups.push_back(
        {.id = group->id, .name = group->name, .members = group->members});
  }
  for (const domain::FollowsGroup* group : school.follows_groups()) {
    view.follows_groups.push_back({.id = group->id,
                                   .name = group->name,
                                   .before = group->before,
                                   .after = group->after,
                                   .allow_break = group->allow_break});
  }
  // Avoidances and class group blocks come as records, not pointers. They have no id of their own;
  // the pair of ids identifies what they refer to.
  for (const domain::TeacherSlotAvoidance& avoidance : school.teacher_slot_avoidances()) {
    view.teacher_slot_avoidances.push_back({.teacher_id = avoidance.teacher_id,
                                            .time_slot_id = avoidance.time_slot_id,
                                            .level = avoidance.level});
  }
  for (const domain::ClassGroupSlotBlock& block : school.class_group_slot_blocks()) {
    view.class_group_slot_blocks.push_back(
        {.class_group_id = block.class_group_id, .time_slot_id = block.time_slot_id});
  }
  // Pins and objectives are domain types in the view as well, so whole-value assignment is enough
  // and a new field in them needs no change here.
  view.roster_pins = school.roster_pins();
  view.rostering_objectives = school.rostering_objectives();
  for (const domain::ComplementaryActivity* activity : school.complementary_activities()) {
    view.complementary_activities.push_back(activity_view(*activity));
  }
  return view;
}

}  // namespace tessaryn::application
