/*
 * Sends the commands for elective blocks, simultaneous groups and follows groups to a started app
 * as one dependent sequence. The block is built first from added subjects and a teacher, then
 * becomes a member of a simultaneous group, and is removed last, after that group has gone. The
 * follows group links two requirements that the demo already has, so it does not depend on the
 * block. One step is expected to be refused, and the script goes on with the group that step left
 * unchanged.
 */
#include "every_command_script.hpp"

namespace tessaryn::app::testing {
namespace {

// The payloads mix two spellings on purpose of coverage: a subject assignment or a requirement may
// be an object with named keys or an array in field order. For example, "after" is sent as
// ["requirement", class, subject] when the follows group is added and as an object when its
// members are set.
TEST_F(EveryCommandTest, ElectiveBlockAndGroupCommandsAnswerValidCallsThroughTheRealService) {
  // An empty member list must be refused with an error of kind "domain". The replay check still
  // runs after that refusal, and the next steps find Simul Y under the same name. In
  // set_follows_group_members, {req#0.0} and {req#0.1} trade places, so the new order differs from
  // the one the group was added with.
  run_script(
      group_commands(),
      {
          // What the steps need from other families.
          {"add_subject", R"({"schoolId":{demo},"name":"Asig Z"})"},
          {"add_subject", R"({"schoolId":{demo},"name":"Asig Y"})"},
          {"add_teacher", R"({"schoolId":{demo},"idCard":"X0002","fullName":"Profe Y"})"},
          // Elective blocks, simultaneous and follows groups.
          {"add_elective_block",
           R"({"schoolId":{demo},"name":"Bloque X","subjectAssignments":[{"subjectId":{subject=Asig Z},"teacherId":{teacher=Profe Y}}],"participatingClassGroupIds":[{class#0}],"weeklySlotsRequired":1})"},
          {"rename_elective_block",
           R"({"schoolId":{demo},"blockId":{block=Bloque X},"newName":"Bloque Y"})"},
          {"set_elective_block_subjects",
           R"({"schoolId":{demo},"blockId":{block=Bloque Y},"subjectAssignments":[[{subject=Asig Z},{teacher=Profe Y}],{"subjectId":{subject=Asig Y},"teacherId":{teacher=Lucía Ferrer (Matemáticas)},"coTeacherId":null}]})"},
          {"set_elective_block_participants",
           R"({"schoolId":{demo},"blockId":{block=Bloque Y},"participatingClassGroupIds":[{class#0},{class#1}]})"},
          {"set_elective_block_weekly_slots",
           R"({"schoolId":{demo},"blockId":{block=Bloque Y},"weeklySlotsRequired":2})"},
          {"set_elective_block_block_pattern",
           R"({"schoolId":{demo},"blockId":{block=Bloque Y},"blockPattern":{"kind":"spread"}})"},
          {"set_elective_block_subject_teacher",
           R"({"schoolId":{demo},"blockId":{block=Bloque Y},"subjectId":{subject=Asig Y},"teacherId":{teacher=Javier Soler (Matemáticas)}})"},
          {"assign_co_teacher_to_elective_subject",
           R"({"schoolId":{demo},"blockId":{block=Bloque Y},"subjectId":{subject=Asig Z},"coTeacherId":{teacher=Clara Molina (Matemáticas)}})"},
          {"remove_co_teacher_from_elective_subject",
           R"({"schoolId":{demo},"blockId":{block=Bloque Y},"subjectId":{subject=Asig Z}})"},
          {"add_simultaneous_group",
           R"({"schoolId":{demo},"name":"Simul X","members":[{"kind":"electiveBlock","blockId":{block=Bloque Y}},{"blockId":{block=Optativa 1º ESO},"kind":"electiveBlock"}]})"},
          {"rename_simultaneous_group",
           R"({"schoolId":{demo},"groupId":{simultaneous=Simul X},"newName":"Simul Y"})"},
          {"set_simultaneous_group_members",
           R"({"schoolId":{demo},"groupId":{simultaneous=Simul Y},"members":[]})", "domain"},
          {"set_simultaneous_group_pattern",
           R"({"schoolId":{demo},"groupId":{simultaneous=Simul Y},"blockPattern":{"kind":"spread"}})"},
          {"remove_simultaneous_group", R"({"schoolId":{demo},"groupId":{simultaneous=Simul Y}})"},
          {"add_follows_group",
           R"({"schoolId":{demo},"name":"Sigue X","before":{"kind":"requirement","classGroupId":{class#0},"subjectId":{req#0.0}},"after":["requirement",{class#0},{req#0.1}],"allowBreak":false})"},
          {"rename_follows_group",
           R"({"schoolId":{demo},"groupId":{follows=Sigue X},"newName":"Sigue Y"})"},
          {"set_follows_group_members",
           R"({"schoolId":{demo},"groupId":{follows=Sigue Y},"before":{"kind":"requirement","classGroupId":{class#0},"subjectId":{req#0.1}},"after":{"kind":"requirement","classGroupId":{class#0},"subjectId":{req#0.0}}})"},
          {"set_follows_group_allow_break",
           R"({"schoolId":{demo},"groupId":{follows=Sigue Y},"allowBreak":true})"},
          {"remove_follows_group", R"({"schoolId":{demo},"groupId":{follows=Sigue Y}})"},
          {"remove_elective_block", R"({"schoolId":{demo},"blockId":{block=Bloque Y}})"},
      });
}

}  // namespace
}  // namespace tessaryn::app::testing
