/*
 * Takes one class group from being added to being removed by sending the class-group commands in
 * order to a started app and expecting "ok" from each. The steps share one stored school, so each
 * acts on what earlier steps left there, and reordering them can break the lookups. The fixture
 * fills in the placeholders just before each call, checks afterwards that the recorded events
 * replay to the stored school, and finally reports commands of the family that the script never
 * called.
 */
#include "every_command_script.hpp"

namespace tessaryn::app::testing {
namespace {

// The group is looked up by its current name: Grupo X until rename_class_group, Grupo Y
// afterwards. A later step that still asked for {class=Grupo X} would record a "no entity" failure
// and send null as the id.
TEST_F(EveryCommandTest, ClassGroupCommandsAnswerValidCallsThroughTheRealService) {
  // clear_class_assignments runs on Copia, which was copied before Grupo X existed, so the demo's
  // Grupo Y still has the requirement that remove_weekly_subject_requirement takes away next.
  run_script(
      class_group_commands(),
      {
          // What the steps need from other families.
          {"add_subject", R"({"schoolId":{demo},"name":"Asig Z"})"},
          {"add_teacher", R"({"schoolId":{demo},"idCard":"X0002","fullName":"Profe Y"})"},
          {"copy_school", R"({"sourceId":{demo},"newName":"Copia"})"},
          // Class groups, requirements and assignments.
          {"add_class_group", R"({"schoolId":{demo},"name":"Grupo X","numberOfStudents":20})"},
          {"rename_class_group",
           R"({"schoolId":{demo},"classGroupId":{class=Grupo X},"newName":"Grupo Y"})"},
          {"set_class_group_size",
           R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"numberOfStudents":22})"},
          {"set_class_group_preferred_room",
           R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"roomId":{room=Aula 01}})"},
          {"assign_weekly_subject_requirement",
           R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"subjectId":{subject=Asig Z},"weeklySlots":2})"},
          {"set_subject_requirement_block_pattern",
           R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"subjectId":{subject=Asig Z},"blockPattern":{"kind":"fixedBlocks","blocks":[2]}})"},
          {"assign_teacher_to_class_group",
           R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"subjectId":{subject=Asig Z},"teacherId":{teacher=Profe Y}})"},
          {"assign_co_teacher_to_class_group",
           R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"subjectId":{subject=Asig Z},"coTeacherId":{teacher#0}})"},
          {"remove_co_teacher_from_class_group",
           R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"subjectId":{subject=Asig Z}})"},
          {"remove_teacher_from_class_group",
           R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"teacherId":{teacher=Profe Y}})"},
          {"remove_teacher_from_class_group_subject",
           R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"subjectId":{subject=Asig Z}})"},
          {"block_class_group_slot",
           R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"timeSlotId":{slot#0}})"},
          {"unblock_class_group_slot",
           R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"timeSlotId":{slot#0}})"},
          {"set_class_group_slot_blocks",
           R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"timeSlotIds":[{slot#1}],"blocked":true})"},
          {"copy_class_group_assignments",
           R"({"schoolId":{demo},"fromClassGroupId":{class#0},"toClassGroupIds":[{class=Grupo Y}]})"},
          {"clear_class_assignments", R"({"schoolId":{school=Copia}})"},
          {"remove_weekly_subject_requirement",
           R"({"schoolId":{demo},"classGroupId":{class=Grupo Y},"subjectId":{subject=Asig Z}})"},
          {"remove_class_group", R"({"schoolId":{demo},"classGroupId":{class=Grupo Y}})"},
      });
}

}  // namespace
}  // namespace tessaryn::app::testing
