/*
 * Pins the content of the demo school: its size, how teachers are assigned and loaded, its on-call
 * duties, its ids and its slot blocks. The tests read one shared school through demo(), and the
 * small helpers find teachers and requirements by rebuilding their ids from readable names. That
 * works because ids are derived from names, which has a test of its own. The expected totals
 * belong together, so a change to the demo data usually moves several of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>

#include "application/src/demo/demo_ids.hpp"
#include "application/src/demo/demo_school.hpp"

namespace tessaryn::application {
namespace {

using domain::EntityId;
using domain::School;

// Built on the first call and kept for the whole run, so references and pointers taken from it
// stay valid across tests. It is const because the tests share it.
const School& demo() {
  static const School school = *build_demo_school();
  return school;
}

const domain::Teacher& teacher(std::string_view id_card) {
  const auto* found = demo().find_teacher(demo_id("teacher:" + std::string(id_card)));
  // EXPECT is used because the fatal ASSERT macros need a function that returns void.
  EXPECT_NE(found, nullptr) << id_card;
  return *found;
}

// Turns an optional teacher into text so that a failed comparison tells the cases apart: "none"
// for no id, "unknown" for an id the school does not have, otherwise the id card.
std::string id_card_of(const std::optional<EntityId>& id) {
  if (!id) return "none";
  const auto* found = demo().find_teacher(*id);
  return found ? found->id_card : "unknown";
}

const domain::WeeklySubjectRequirement& requirement(std::string_view group,
                                                    std::string_view subject) {
  const auto* found = demo().find_requirement(demo_id("class_group:" + std::string(group)),
                                              demo_id("subject:" + std::string(subject)));
  EXPECT_NE(found, nullptr) << group << " " << subject;
  return *found;
}

TEST(DemoSchool, BuildsTheSameSchoolEveryTime) {
  auto again = build_demo_school();
  ASSERT_TRUE(again.has_value()) << again.error();
  // Compares a second build with the shared one by value, so an id or order that varied between
  // builds would show up here.
  EXPECT_EQ(*again, demo());
  EXPECT_EQ(demo().id().to_string(), "1ed7c0de-7e55-4c00-a01e-000000000001");
  EXPECT_EQ(demo().name(), "IES Ejemplo");
}

TEST(DemoSchool, Counts) {
  const School& s = demo();
  EXPECT_EQ(s.departments().size(), 8u);
  EXPECT_EQ(s.subjects().size(), 27u);
  EXPECT_EQ(s.schedule().time_slots().size(), 40u);
  // 40 slots less 35 class slots leaves five of another kind; the recess slots looked up further
  // down are not class slots.
  EXPECT_EQ(s.class_slot_count(), 35u);
  EXPECT_EQ(s.turns().size(), 2u);
  EXPECT_EQ(s.rooms().size(), 56u);
  EXPECT_EQ(s.teachers().size(), 62u);
  EXPECT_EQ(s.class_groups().size(), 29u);
  std::size_t requirements = 0;
  std::int32_t slots = 0;
  for (const auto* group : s.class_groups()) {
    EXPECT_EQ(group->number_of_students, 24);
    requirements += group->weekly_subject_requirements.size();
    for (const auto& r : group->weekly_subject_requirements) slots += r.weekly_slots_required;
  }
  EXPECT_EQ(requirements, 302u);
  EXPECT_EQ(slots, 890);
  EXPECT_EQ(s.elective_blocks().size(), 9u);
  std::size_t assignments = 0;
  std::int32_t elective_slots = 0;
  for (const auto* block : s.elective_blocks()) {
    assignments += block->subject_assignments.size();
    // A block's slots count once here, however many subjects it offers. With the 890 group slots
    // this gives 890 + 28 = 918, the session total that the demo history tests expect.
    elective_slots += block->weekly_slots_required;
  }
  EXPECT_EQ(assignments, 18u);
  EXPECT_EQ(elective_slots, 28);
  EXPECT_EQ(s.simultaneous_groups().size(), 2u);
  EXPECT_EQ(s.follows_groups().size(), 0u);
  std::map<domain::TeacherSlotAvoidanceLevel, int> levels;
  for (const auto& avoidance : s.teacher_slot_avoidances()) ++levels[avoidance.level];
  EXPECT_EQ(s.teacher_slot_avoidances().size(), 186u);
  // The three levels add up to the full count: 1 + 45 + 140 = 186. A level with no entries would
  // read as 0 from the map.
  EXPECT_EQ(levels[domain::TeacherSlotAvoidanceLevel::Blocked], 1);
  EXPECT_EQ(levels[domain::TeacherSlotAvoidanceLevel::Strong], 45);
  EXPECT_EQ(levels[domain::TeacherSlotAvoidanceLevel::Soft], 140);
  EXPECT_EQ(s.class_group_slot_blocks().size(), 8u);
  EXPECT_EQ(s.complementary_activities().size(), 2u);
  EXPECT_TRUE(s.roster_pins().empty());
}

TEST(DemoSchool, TeachersArePickedByDepartmentAndLoad) {
  EXPECT_EQ(id_card_of(requirement("1º ESO A", "Matemáticas").teacher_id), "T0001");
  EXPECT_EQ(id_card_of(requirement("1º ESO A", "Lengua Castellana y Literatura").teacher_id),
            "T0009");
  EXPECT_EQ(id_card_of(requirement("1º ESO A", "Valenciano: Lengua y Literatura").teacher_id),
            "T0010");
  EXPECT_EQ(id_card_of(requirement("1º ESO A", "Inglés").teacher_id), "T0021");

  const auto& art = requirement("1º ESO A", "Plástica y Visual");
  // Joining both id cards checks teacher and co-teacher in one comparison, and a missing
  // co-teacher would read as "none".
  EXPECT_EQ(id_card_of(art.teacher_id) + " " + id_card_of(art.co_teacher_id), "T0058 T0059");
  const auto& technology = requirement("2º ESO A", "Tecnología");
  EXPECT_EQ(id_card_of(technology.teacher_id) + " " + id_card_of(technology.co_teacher_id),
            "T0050 T0051");
  const auto* optional_subject = demo().find_elective_block(demo_id("elective:Optativa 1º ESO"));
  ASSERT_NE(optional_subject, nullptr);
  const auto* french = optional_subject->find_assignment(demo_id("subject:Francés"));
  ASSERT_NE(french, nullptr);
  EXPECT_EQ(id_card_of(french->teacher_id) + " " + id_card_of(french->co_teacher_id),
            "T0025 T0026");
  // T0025 teaches French here although the name ends in "(Inglés)", so the suffix need not match
  // the subject taught.
  EXPECT_EQ(teacher("T0025").full_name.ends_with("(Inglés)"), true);
}

TEST(DemoSchool, EveryTeacherCarriesTenToTwentySlots) {
  std::map<EntityId, std::int32_t> load;
  for (const auto* group : demo().class_groups()) {
    for (const auto& r : group->weekly_subject_requirements) {
      load[*r.teacher_id] += r.weekly_slots_required;
      // A co-teacher carries the full slots, not a share: a 3-slot requirement adds 3 to both
      // teachers.
      if (r.co_teacher_id) load[*r.co_teacher_id] += r.weekly_slots_required;
    }
  }
  for (const auto* block : demo().elective_blocks()) {
    for (const auto& a : block->subject_assignments) {
      // Here the block's slots count for each subject's teacher, unlike the total in Counts: a
      // 3-slot block with two subjects adds 3 to each of their loads.
      load[*a.teacher_id] += block->weekly_slots_required;
      if (a.co_teacher_id) load[*a.co_teacher_id] += block->weekly_slots_required;
    }
  }
  // Goes through the teachers rather than the map, so a teacher with no work at all reads as 0 and
  // fails the lower bound.
  for (const auto* t : demo().teachers()) {
    EXPECT_GE(load[t->id], 10) << t->id_card;
    EXPECT_LE(load[t->id], 20) << t->id_card;
  }
}

TEST(DemoSchool, OnCallDuties) {
  const EntityId morning = demo_id("turn:morning");
  const EntityId recess = demo_id("turn:recess");
  EXPECT_EQ(teacher("T0001").on_call_by_turn, (std::map<EntityId, std::int32_t>{{morning, 2}}));
  // Whole maps are compared, so an extra turn fails the test just as a wrong count does.
  EXPECT_EQ(teacher("T0016").on_call_by_turn,
            (std::map<EntityId, std::int32_t>{{morning, 2}, {recess, 2}}));
  EXPECT_TRUE(teacher("T0003").on_call_by_turn.empty());
  EXPECT_EQ(teacher("T0003").full_name.ends_with(" (Matemáticas)"), true);
  EXPECT_EQ(demo().turns()[0]->name, "Mañana");
  EXPECT_EQ(demo().turns()[1]->name, "Recreo");
}

TEST(DemoSchool, IdsFollowFromNames) {
  // Renaming a room, subject or group in the demo data therefore changes its id, and lookups by
  // the old name stop finding it.
  for (const auto* room : demo().rooms()) EXPECT_EQ(room->id, demo_id("room:" + room->name));
  for (const auto* subject : demo().subjects()) {
    EXPECT_EQ(subject->id, demo_id("subject:" + subject->name));
  }
  for (const auto* group : demo().class_groups()) {
    EXPECT_EQ(group->id, demo_id("class_group:" + group->name));
  }
  // Slot ids are built from the weekday and the times written exactly like this, with no leading
  // zero on the hour. Recess slots use the word "recess" in place of the times.
  const auto* first = demo().find_time_slot(demo_id("slot:Monday:8:00:00.0-8:50:00.0"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->kind, domain::SlotKind::Class);
  EXPECT_EQ(first->turn_id, demo_id("turn:morning"));
  const auto* recess = demo().find_time_slot(demo_id("slot:Friday:recess"));
  ASSERT_NE(recess, nullptr);
  EXPECT_EQ(recess->on_call_teachers_required, 3);
  EXPECT_EQ(recess->turn_id, demo_id("turn:recess"));
  EXPECT_NE(demo().find_time_slot(demo_id("slot:Wednesday:13:30:00.0-14:20:00.0")), nullptr);
  EXPECT_NE(demo().find_room(demo_id("room:Aula 40")), nullptr);
}

TEST(DemoSchool, PreferredRoomAndSlotBlocks) {
  for (const auto* group : demo().class_groups()) {
    if (group->name == "1º ESO A") {
      EXPECT_EQ(group->preferred_room_id, demo_id("room:Aula 01"));
    } else {
      EXPECT_FALSE(group->preferred_room_id.has_value()) << group->name;
    }
  }
  std::vector<std::string> blocks;
  for (const auto& block : demo().class_group_slot_blocks()) {
    const auto* slot = demo().find_time_slot(block.time_slot_id);
    blocks.push_back(demo().find_class_group(block.class_group_id)->name + " " +
                     std::string(domain::name_of(slot->day_of_week)) + " " +
                     domain::format_hh_mm(slot->start_time));
  }
  // Sorting makes the check independent of the order in which the school returns its blocks. The
  // expected list must stay in plain string order, with "1º BACH" before "1º ESO".
  std::ranges::sort(blocks);
  EXPECT_EQ(blocks,
            (std::vector<std::string>{"1º BACH CT A Monday 13:30", "1º BACH HCS C Tuesday 13:30",
                                      "1º ESO D Wednesday 13:30", "2º BACH HCS A Thursday 13:30",
                                      "2º ESO C Friday 13:30", "3º ESO B Monday 13:30",
                                      "4º ESO A Tuesday 13:30", "4º ESO E Wednesday 13:30"}));
}

}  // namespace
}  // namespace tessaryn::application
