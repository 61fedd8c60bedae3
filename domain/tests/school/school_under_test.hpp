#pragma once

#include <utility>

#include "domain/src/school/school.hpp"

namespace tessaryn::domain {

// A school whose change methods the domain's own tests call one by one, to test each rule where
// it is written; everywhere else a school changes only by applying an event.
class SchoolUnderTest : public School {
 public:
  using School::School;
  // Implicit, so that a restored or copied school is tested as it is.
  SchoolUnderTest(School school) : School(std::move(school)) {}

  using School::add_class_group;
  using School::add_complementary_activity;
  using School::add_department;
  using School::add_elective_block;
  using School::add_follows_group;
  using School::add_room;
  using School::add_simultaneous_group;
  using School::add_subject;
  using School::add_teacher;
  using School::add_time_slot_to_days;
  using School::add_time_slot_to_schedule;
  using School::add_turn;
  using School::assign_co_teacher_to_class_group;
  using School::assign_co_teacher_to_elective_subject;
  using School::assign_teacher_to_class_group;
  using School::assign_weekly_subject_requirement;
  using School::block_class_group_slot;
  using School::clean_up_follows_groups;
  using School::clear_class_assignments;
  using School::clear_roster_pins;
  using School::clear_teacher_slot_avoidance;
  using School::copy_class_group_assignments;
  using School::copy_day_time_slots;
  using School::ensure_legacy_on_call_turn;
  using School::pin_roster_slot;
  using School::prune_roster_pins;
  using School::prune_simultaneous_groups;
  using School::remove_class_group;
  using School::remove_co_teacher_from_class_group;
  using School::remove_co_teacher_from_elective_subject;
  using School::remove_complementary_activity;
  using School::remove_department;
  using School::remove_elective_block;
  using School::remove_follows_group;
  using School::remove_room;
  using School::remove_simultaneous_group;
  using School::remove_subject;
  using School::remove_teacher;
  using School::remove_teacher_from_class_group;
  using School::remove_teacher_from_class_group_subject;
  using School::remove_time_slot;
  using School::remove_turn;
  using School::remove_weekly_subject_requirement;
  using School::rename_class_group;
  using School::rename_complementary_activity;
  using School::rename_department;
  using School::rename_elective_block;
  using School::rename_follows_group;
  using School::rename_room;
  using School::rename_simultaneous_group;
  using School::rename_subject;
  using School::rename_teacher;
  using School::rename_turn;
  using School::reorder_turns;
  using School::set_class_group_preferred_room;
  using School::set_class_group_size;
  using School::set_class_group_slot_blocks;
  using School::set_complementary_activity_code;
  using School::set_complementary_activity_color;
  using School::set_complementary_activity_counts_as_teaching_load;
  using School::set_complementary_activity_participants;
  using School::set_complementary_activity_scheduling;
  using School::set_complementary_activity_weekly_hours;
  using School::set_elective_block_block_pattern;
  using School::set_elective_block_participants;
  using School::set_elective_block_subject_teacher;
  using School::set_elective_block_subjects;
  using School::set_elective_block_weekly_slots;
  using School::set_follows_group_allow_break;
  using School::set_follows_group_members;
  using School::set_room_capacity;
  using School::set_room_subjects;
  using School::set_rostering_objectives;
  using School::set_simultaneous_group_members;
  using School::set_simultaneous_group_pattern;
  using School::set_subject_code;
  using School::set_subject_color;
  using School::set_subject_department;
  using School::set_subject_requirement_block_pattern;
  using School::set_teacher_department;
  using School::set_teacher_id_card;
  using School::set_teacher_slot_avoidance;
  using School::set_teacher_slot_avoidances;
  using School::set_teacher_turn_on_call;
  using School::set_time_slot_on_call_teachers_required;
  using School::set_time_slot_turn;
  using School::set_time_slots_turn;
  using School::unblock_class_group_slot;
  using School::unpin_roster_slot;
};

}  // namespace tessaryn::domain
