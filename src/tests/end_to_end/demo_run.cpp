/*
 * Prepares and starts optimizer runs on the demo school, purely through commands sent to the
 * running program. A test first gets a school id from `optimizable_demo_school`, then passes it to
 * one of the two start functions, which open the channels and leave the run going on another
 * thread.
 */
#include "demo_run.hpp"

#include <gtest/gtest.h>

namespace tessaryn::app::testing {

std::uint64_t new_channel(const RunningProgram& program) {
  const Answer created = call(program, "channel", "{}");
  EXPECT_EQ(created.status, 200) << created.body;
  const json::Value* id = created.value.find("channel");
  // The expectations do not stop the test, so a reply without a channel yields 0.
  return id != nullptr ? id->as_unsigned() : 0;
}

std::string optimizable_demo_school(const RunningProgram& program) {
  std::string demo;
  const Answer schools = call(program, "list_schools", "{}");
  for (const json::Value& school : schools.value.elements()) {
    if (text_of(school, "name") == "IES Ejemplo") demo = text_of(school, "id");
  }
  if (demo.empty()) {
    ADD_FAILURE() << "no demo school: " << schools.body;
    return demo;
  }
  // The demo's history leaves one class group too large for its laboratories; the optimizer
  // cannot place it until the timetabler fixes that.
  const Answer view = call(program, "get_school", R"({"id":")" + demo + "\"}");
  for (const json::Value& group : view.value.find("classGroups")->elements()) {
    // Groups of exactly 24 are left alone; one of 25 would be resized to 24.
    if (group.find("numberOfStudents")->as_unsigned() <= 24) continue;
    const Answer resized = call(program, "set_class_group_size",
                                R"({"schoolId":")" + demo + R"(","classGroupId":")" +
                                    text_of(group, "id") + R"(","numberOfStudents":24})");
    EXPECT_EQ(resized.status, 200) << resized.body;
  }
  return demo;
}

namespace {

// `budget` is pasted into the JSON unquoted, so it must be a JSON literal such as `null` or `30`.
// The channels are opened first because their numbers go into the payload.
RunCall start_run_with(const RunningProgram& program, const std::string& school,
                       const std::string& budget) {
  RunCall run{.progress = new_channel(program), .activity = new_channel(program), .answer = {}};
  const std::string payload = R"({"schoolId":")" + school + R"(","maxSeconds":)" + budget +
                              R"(,"onProgress":{"channel":)" + std::to_string(run.progress) +
                              R"(},"onActivity":{"channel":)" + std::to_string(run.activity) + "}}";
  // The call blocks until the run is answered, so it gets its own thread. It copies the payload
  // but refers to `program`, which must therefore outlive the run's answer.
  run.answer = std::async(std::launch::async,
                          [&program, payload] { return call(program, "run_optimizer", payload); });
  return run;
}

}  // namespace

RunCall start_run(const RunningProgram& program, const std::string& school) {
  return start_run_with(program, school, "null");
}

RunCall start_budgeted_run(const RunningProgram& program, const std::string& school, int seconds) {
  return start_run_with(program, school, std::to_string(seconds));
}

}  // namespace tessaryn::app::testing
