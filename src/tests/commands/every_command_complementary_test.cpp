/*
 * Drives the complementary-activity commands through one ordered script on the demo school, each
 * step expected to answer "ok". Two activities are made, one from a name alone and one with its
 * settings given at creation; the first is renamed and then edited setting by setting, and the
 * second is removed. Names link the steps, since the fixture turns them into ids just before each
 * call.
 */
#include "every_command_script.hpp"

namespace tessaryn::app::testing {
namespace {

TEST_F(EveryCommandTest, ComplementaryActivityCommandsAnswerValidCallsThroughTheRealService) {
  // Act X answers to Act Z after the rename, while Act Y keeps its name, so the last step removes
  // the activity that the setters did not touch.
  run_script(
      complementary_commands(),
      {
          // What the steps need from other families.
          {"add_teacher", R"({"schoolId":{demo},"idCard":"X0002","fullName":"Profe Y"})"},
          // Complementary activities.
          {"add_complementary_activity", R"({"schoolId":{demo},"name":"Act X"})"},
          {"create_complementary_activity",
           R"({"schoolId":{demo},"name":"Act Y","code":"AY","color":"#111111","weeklyHours":1,"allTeachers":true,"teacherIds":[],"together":false,"countsAsTeachingLoad":false})"},
          {"rename_complementary_activity",
           R"({"schoolId":{demo},"activityId":{activity=Act X},"name":"Act Z"})"},
          {"set_complementary_activity_code",
           R"({"schoolId":{demo},"activityId":{activity=Act Z},"code":"AZ"})"},
          {"set_complementary_activity_color",
           R"({"schoolId":{demo},"activityId":{activity=Act Z},"color":"#222222"})"},
          {"set_complementary_activity_weekly_hours",
           R"({"schoolId":{demo},"activityId":{activity=Act Z},"weeklyHours":2})"},
          {"set_complementary_activity_participants",
           R"({"schoolId":{demo},"activityId":{activity=Act Z},"allTeachers":false,"teacherIds":[{teacher=Profe Y}]})"},
          {"set_complementary_activity_scheduling",
           R"({"schoolId":{demo},"activityId":{activity=Act Z},"together":true})"},
          {"set_complementary_activity_counts_as_teaching_load",
           R"({"schoolId":{demo},"activityId":{activity=Act Z},"countsAsTeachingLoad":true})"},
          {"remove_complementary_activity", R"({"schoolId":{demo},"activityId":{activity=Act Y}})"},
      });
}

}  // namespace
}  // namespace tessaryn::app::testing
