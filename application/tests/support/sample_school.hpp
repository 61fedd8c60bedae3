/*
 * Builds one sample school through the public service calls and keeps the ids that tests need to
 * refer to its parts. Each step takes the view returned by the service, reads the new entity's id
 * from the end of the matching list and passes it to later steps, so the order of calls matters.
 * `expect_ok` unwraps each answer and reports a refused step with the service's own text.
 */
#pragma once

#include <gtest/gtest.h>

#include "application/src/service/school_service.hpp"

namespace tessaryn::application::testing {

// A small school built only through the service: every kind of entity once or twice.
struct SampleSchool {
  domain::EntityId school = {};
  domain::EntityId department = {};
  domain::EntityId subject = {};
  domain::EntityId subject2 = {};
  domain::EntityId teacher = {};
  domain::EntityId teacher2 = {};
  domain::EntityId turn = {};
  domain::EntityId turn2 = {};
  domain::EntityId slot;   // Monday 08:00-08:55
  domain::EntityId slot2;  // Monday 09:00-09:55
  domain::EntityId class_group = {};
  domain::EntityId class_group2 = {};
  domain::EntityId room = {};
  domain::EntityId block = {};
  domain::EntityId simultaneous = {};
  domain::EntityId follows = {};
  domain::EntityId activity = {};
  // The view returned by the last change, so it holds everything built before it and can be
  // compared with a fresh load.
  SchoolView view = {};
};

// The value, or a test failure naming the service error.
template <class T>
T expect_ok(ServiceResult<T> result) {
  // A recorded failure doesn't leave the function, and there is no `T` to return, so the process
  // is aborted. The whole test program ends here, not just the current test.
  if (!result) {
    ADD_FAILURE() << result.error().text();
    std::abort();
  }
  return std::move(*result);
}

// Nothing has to be returned here, so a failure is recorded and the test carries on.
inline void expect_ok(ServiceResult<void> result) {
  if (!result) ADD_FAILURE() << result.error().text();
}

inline SampleSchool build_sample_school(SchoolService& service) {
  SampleSchool s = {};
  s.school = expect_ok(service.create_school("Sample")).id;
  SchoolView v = expect_ok(service.add_department(s.school, "Sciences"));
  // Relies on the view listing a new entity last; the same holds for every `back()` below.
  s.department = v.departments.back().id;
  v = expect_ok(service.add_subject(s.school, "Maths"));
  s.subject = v.subjects.back().id;
  v = expect_ok(service.add_subject(s.school, "Art"));
  s.subject2 = v.subjects.back().id;
  v = expect_ok(service.add_teacher(s.school, "11111111A", "Ana Ruiz"));
  s.teacher = v.teachers.back().id;
  v = expect_ok(service.add_teacher(s.school, "22222222B", "Luis Gil"));
  s.teacher2 = v.teachers.back().id;
  v = expect_ok(service.add_turn(s.school, "Morning"));
  s.turn = v.turns.back().id;
  v = expect_ok(service.add_turn(s.school, "Afternoon"));
  s.turn2 = v.turns.back().id;
  v = expect_ok(service.add_time_slot(s.school, domain::DayOfWeek::Monday, "08:00", "08:55", 0,
                                      domain::SlotKind::Class));
  s.slot = v.bell_schedule.back().id;
  v = expect_ok(service.add_time_slot(s.school, domain::DayOfWeek::Monday, "09:00", "09:55", 0,
                                      domain::SlotKind::Class));
  s.slot2 = v.bell_schedule.back().id;
  v = expect_ok(service.add_class_group(s.school, "1A", 25));
  s.class_group = v.class_groups.back().id;
  v = expect_ok(service.add_class_group(s.school, "1B", 28));
  s.class_group2 = v.class_groups.back().id;
  v = expect_ok(service.add_room(s.school, "Room 1", 30, {}));
  s.room = v.rooms.back().id;
  // Both groups get the same subject because the simultaneous group further down refers to these
  // two requirements.
  expect_ok(service.assign_weekly_subject_requirement(s.school, s.class_group, s.subject, 2));
  expect_ok(service.assign_weekly_subject_requirement(s.school, s.class_group2, s.subject, 2));
  // Only 1A gets a teacher for the subject, so the sample has one requirement with a teacher and
  // one without.
  expect_ok(service.assign_teacher_to_class_group(s.school, s.class_group, s.subject, s.teacher));
  // Uses the second subject and second teacher, which have no part in the weekly requirements, and
  // draws on both class groups.
  v = expect_ok(service.add_elective_block(s.school, "Options",
                                           {{s.subject2, s.teacher2, std::nullopt}},
                                           {s.class_group, s.class_group2}, 1));
  s.block = v.electives.back().id;
  v = expect_ok(service.add_simultaneous_group(
      s.school, "Together",
      {domain::GroupMember::requirement(s.class_group, s.subject),
       domain::GroupMember::requirement(s.class_group2, s.subject)}));
  s.simultaneous = v.simultaneous_groups.back().id;
  // Comes after the elective block because its second member is that block's id.
  v = expect_ok(service.add_follows_group(
      s.school, "Then", domain::GroupMember::requirement(s.class_group, s.subject),
      domain::GroupMember::elective_block(s.block), false));
  s.follows = v.follows_groups.back().id;
  v = expect_ok(service.add_complementary_activity(s.school, "Library"));
  s.activity = v.complementary_activities.back().id;
  // Has to follow the last change; taken earlier, the view would lack what came later.
  s.view = std::move(v);
  return s;
}

}  // namespace tessaryn::application::testing
