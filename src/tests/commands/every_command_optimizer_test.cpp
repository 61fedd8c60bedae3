/*
 * Calls the optimizer, export and reveal commands one after another, using an empty school and
 * zero budgets so that the solver calls have little to do.
 */
#include "every_command_script.hpp"

namespace tessaryn::app::testing {
namespace {

TEST_F(EveryCommandTest, OptimizerAndFileCommandsAnswerValidCallsThroughTheRealService) {
  // run_script waits for each reply, so stop, get and follow are called after the run has answered
  // and are still expected to give "ok".
  run_script(
      optimizer_commands(),
      {
          // What the steps need from other families.
          {"create_school", R"({"name":"Vacío"})"},
          {"open_roster_version", R"({"schoolId":{demo},"version":8})"},
          // The long-running commands and the file manager.
          {"export_roster_pdfs", R"({"schoolId":{demo},"outputDir":{folder},"labels":{labels}})"},
          {"reveal_path", R"({"path":{folder}})"},
          {"run_optimizer",
           R"({"schoolId":{school=Vacío},"maxSeconds":0,"onProgress":{"channel":1},"onActivity":{"channel":2}})"},
          {"stop_optimizer", "{}"},
          {"get_optimizer_run", "{}"},
          {"follow_optimizer_run", R"({"onProgress":{"channel":3},"onActivity":{"channel":4}})"},
          {"explore_roster_alternatives", R"({"schoolId":{school=Vacío},"maxSeconds":0})"},
      });
}

}  // namespace
}  // namespace tessaryn::app::testing
