/*
 * Builds a department, two subjects and a teacher in the demo school, edits them and removes most
 * of them again, expecting "ok" from each command of the script. Later steps find these entities
 * by the names that earlier steps gave them, so the renames must stay ahead of the steps that use
 * the new names. The fixture checks the recorded events after each step and the coverage of the
 * command family at the end.
 */
#include "every_command_script.hpp"

namespace tessaryn::app::testing {
namespace {

// Asig Y is created inside Dep Y and is still there when remove_department runs, so the last step
// also expects that a department with a subject in it can be removed.
TEST_F(EveryCommandTest, DepartmentSubjectAndTeacherCommandsAnswerValidCallsThroughTheRealService) {
  // The avoidances use two slots: slot 0 is set to Soft and later cleared, while slot 1 is set to
  // Strong through the list form and stays until the teacher is removed.
  run_script(
      department_subject_teacher_commands(),
      {
          // Departments, subjects, teachers.
          {"add_department", R"({"schoolId":{demo},"name":"Dep X"})"},
          {"rename_department",
           R"({"schoolId":{demo},"departmentId":{department=Dep X},"newName":"Dep Y"})"},
          {"add_subject", R"({"schoolId":{demo},"name":"Asig X"})"},
          {"create_subject",
           R"({"schoolId":{demo},"name":"Asig Y","code":"AY","color":"#123456","departmentId":{department=Dep Y}})"},
          {"rename_subject",
           R"({"schoolId":{demo},"subjectId":{subject=Asig X},"newName":"Asig Z"})"},
          {"set_subject_code", R"({"schoolId":{demo},"subjectId":{subject=Asig Z},"code":"AZ"})"},
          {"set_subject_color",
           R"({"schoolId":{demo},"subjectId":{subject=Asig Z},"color":"#654321"})"},
          {"set_subject_department",
           R"({"schoolId":{demo},"subjectId":{subject=Asig Z},"departmentId":{department=Dep Y}})"},
          {"add_teacher", R"({"schoolId":{demo},"idCard":"X0001","fullName":"Profe X"})"},
          {"rename_teacher",
           R"({"schoolId":{demo},"teacherId":{teacher=Profe X},"newName":"Profe Y"})"},
          {"set_teacher_id_card",
           R"({"schoolId":{demo},"teacherId":{teacher=Profe Y},"idCard":"X0002"})"},
          {"set_teacher_department",
           R"({"schoolId":{demo},"teacherId":{teacher=Profe Y},"departmentId":null})"},
          {"set_teacher_turn_on_call",
           R"({"schoolId":{demo},"teacherId":{teacher=Profe Y},"turnId":{turn#0},"count":1})"},
          {"set_teacher_slot_avoidance",
           R"({"schoolId":{demo},"teacherId":{teacher=Profe Y},"timeSlotId":{slot#0},"level":"Soft"})"},
          {"set_teacher_slot_avoidances",
           R"({"schoolId":{demo},"teacherId":{teacher=Profe Y},"timeSlotIds":[{slot#1}],"level":"Strong"})"},
          {"clear_teacher_slot_avoidance",
           R"({"schoolId":{demo},"teacherId":{teacher=Profe Y},"timeSlotId":{slot#0}})"},
          {"remove_subject", R"({"schoolId":{demo},"subjectId":{subject=Asig Z}})"},
          {"remove_teacher", R"({"schoolId":{demo},"teacherId":{teacher=Profe Y}})"},
          {"remove_department", R"({"schoolId":{demo},"departmentId":{department=Dep Y}})"},
      });
}

}  // namespace
}  // namespace tessaryn::app::testing
