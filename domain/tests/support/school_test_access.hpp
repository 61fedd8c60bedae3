#pragma once

#include <map>
#include <set>

#include "domain/src/school/school.hpp"

namespace tessaryn::domain {

// The test seam of `School` (its one friend), shared by every test program: it reaches the
// collections directly, without the change methods' rules, so a test can lay out any contents,
// dangling references included. Production code never includes it.
struct SchoolTestAccess {
  static std::map<EntityId, Subject>& subjects(School& school) { return school.subjects_; }
  static std::map<EntityId, Department>& departments(School& school) { return school.departments_; }
  static std::map<EntityId, Teacher>& teachers(School& school) { return school.teachers_; }
  static std::map<EntityId, ClassGroup>& class_groups(School& school) {
    return school.class_groups_;
  }
  static std::map<EntityId, Room>& rooms(School& school) { return school.rooms_; }
  static std::map<EntityId, Turn>& turns(School& school) { return school.turns_; }
  static BellSchedule& schedule(School& school) { return school.schedule_; }
  static std::map<EntityId, TimeSlot>& slots(School& school) {
    return school.schedule_.slots_by_id;
  }
  static std::map<EntityId, ElectiveBlock>& electives(School& school) { return school.electives_; }
  static std::map<EntityId, SimultaneousGroup>& simultaneous_groups(School& school) {
    return school.simultaneous_groups_;
  }
  static std::map<EntityId, FollowsGroup>& follows_groups(School& school) {
    return school.follows_groups_;
  }
  static std::map<School::AvoidanceKey, TeacherSlotAvoidanceLevel>& avoidances(School& school) {
    return school.teacher_slot_avoidances_;
  }
  static std::set<ClassGroupSlotBlock>& slot_blocks(School& school) {
    return school.class_group_slot_blocks_;
  }
  static std::set<RosterPin>& roster_pins(School& school) { return school.roster_pins_; }
  static std::map<EntityId, ComplementaryActivity>& activities(School& school) {
    return school.complementary_activities_;
  }
  static RosteringObjectives& objectives(School& school) { return school.rostering_objectives_; }
};

}  // namespace tessaryn::domain
