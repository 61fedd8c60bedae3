/*
 * Takes schools through creation, copying, renaming and deletion, then reads the demo's history
 * and reverts it, with each call expected to answer "ok".
 */
#include "every_command_script.hpp"

namespace tessaryn::app::testing {
namespace {

TEST_F(EveryCommandTest, SchoolCommandsAnswerValidCallsThroughTheRealService) {
  // {version} is looked up just before its step, so revert_school_to targets the demo's head at
  // that moment, which must be accepted too.
  run_script(
      school_commands(),
      {
          // Schools and history.
          {"list_schools", "{}"},
          {"get_school", R"({"id":{demo}})"},
          {"create_school", R"({"name":"Otro"})"},
          {"create_school", R"({"name":"Vacío"})"},
          {"copy_school", R"({"sourceId":{demo},"newName":"Copia"})"},
          {"rename_school", R"({"id":{school=Otro},"newName":"Otro 2"})"},
          {"delete_school", R"({"id":{school=Otro 2}})"},
          {"preview_school_version", R"({"schoolId":{demo},"version":1})"},
          {"list_school_events", R"({"schoolId":{demo},"limit":5})"},
          {"describe_school_history", R"({"schoolId":{demo},"beforeVersion":{version},"limit":5})"},
          {"revert_school_to", R"({"schoolId":{demo},"targetVersion":{version}})"},
      });
}

}  // namespace
}  // namespace tessaryn::app::testing
