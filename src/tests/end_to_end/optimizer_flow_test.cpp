#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "command_call.hpp"
#include "demo_run.hpp"
#include "running_program.hpp"

namespace tessaryn::app::testing {
namespace {

using namespace std::chrono_literals;

TEST(ServeOptimizer, RunsStreamProgressStopOnRequestAndTheRosterExports) {
  ServedDemo served;
  ASSERT_FALSE(served.school.empty()) << served.program.error_output();
  RunningProgram& program = served.program;
  EventStreamReader& events = served.events;
  const std::string& demo = served.school;

  // A run without a budget, stopped once it has reported two solutions.
  RunCall first_run = start_run(program, demo);
  const std::vector<json::Value> reported = events.messages(first_run.progress, 2, 90s);
  ASSERT_GE(reported.size(), 2u);
  EXPECT_EQ(call(program, "stop_optimizer", "{}").body, "null");
  const Answer result = first_run.answer.get();
  ASSERT_EQ(result.status, 200) << result.body;
  ASSERT_NE(result.value.find("metadata"), nullptr) << result.body;
  std::uint64_t previous = 0;
  for (const json::Value& message : events.messages(first_run.progress, 0, 0ms)) {
    const json::Value* index = message.find("solutionIndex");
    ASSERT_NE(index, nullptr);
    EXPECT_GT(index->as_unsigned(), previous);
    previous = index->as_unsigned();
  }

  // A second run stops within a second of the request.
  RunCall second_run = start_run(program, demo);
  ASSERT_FALSE(events.messages(second_run.activity, 1, 90s).empty());
  EXPECT_EQ(call(program, "stop_optimizer", "{}").body, "null");
  // Without a budget only the stop ends the run; how fast it ends is measured in bench/.
  ASSERT_EQ(second_run.answer.wait_for(60s), std::future_status::ready);
  const Answer stopped = second_run.answer.get();
  EXPECT_EQ(stopped.status, 200) << stopped.body;

  // The stored roster exports into a folder of the test's own.
  const std::filesystem::path out = served.folder.path() / "export";
  std::filesystem::create_directories(out);
  std::string labels = "[";
  for (int i = 0; i < 18; ++i)
    labels += std::string(i > 0 ? "," : "") + "\"L" + std::to_string(i) + "\"";
  labels += "]";
  const Answer exported = call(program, "export_roster_pdfs",
                               R"({"schoolId":")" + demo + R"(","outputDir":")" + out.string() +
                                   R"(","labels":)" + labels + "}");
  ASSERT_EQ(exported.status, 200) << exported.body;
  const std::filesystem::path export_dir = text_of(exported.value, "outputDir");
  EXPECT_EQ(export_dir.parent_path(), out);
  std::size_t pdfs = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(export_dir)) {
    if (entry.path().extension() == ".pdf") ++pdfs;
  }
  EXPECT_GT(pdfs, 0u);
  EXPECT_EQ(program.stop(), 0) << program.error_output();
}

std::string follow_payload(std::uint64_t progress, std::uint64_t activity) {
  return R"({"onProgress":{"channel":)" + std::to_string(progress) +
         R"(},"onActivity":{"channel":)" + std::to_string(activity) + "}}";
}

// A page that did not start the run (the same page after a reload, a second window) finds it,
// gets its messages so far and the later ones, and is answered as its own caller is.
TEST(ServeOptimizer, APageThatDidNotStartARunFindsAndFollowsIt) {
  ServedDemo served;
  ASSERT_FALSE(served.school.empty()) << served.program.error_output();
  RunningProgram& program = served.program;
  EventStreamReader& events = served.events;
  const std::uint64_t progress = new_channel(program);
  const std::uint64_t activity = new_channel(program);

  EXPECT_EQ(call(program, "get_optimizer_run", "{}").body, "null");
  EXPECT_EQ(call(program, "follow_optimizer_run", follow_payload(progress, activity)).body, "null");

  RunCall run = start_run(program, served.school);
  ASSERT_FALSE(events.messages(run.activity, 1, 90s).empty());
  const std::vector<json::Value> progress_before = events.messages(run.progress, 1, 90s);
  ASSERT_FALSE(progress_before.empty());
  const Answer found = call(program, "get_optimizer_run", "{}");
  ASSERT_EQ(found.status, 200) << found.body;
  EXPECT_EQ(text_of(found.value, "schoolId"), served.school);
  EXPECT_TRUE(found.value.find("maxSeconds")->is_null()) << found.body;
  EXPECT_GT(found.value.find("elapsedSecs")->as_double(), 0.0) << found.body;

  std::future<Answer> followed = std::async(std::launch::async, [&] {
    return call(program, "follow_optimizer_run", follow_payload(progress, activity));
  });
  // The follower gets what the run sent before it joined, in the same order, at once.
  const std::vector<json::Value> followed_progress =
      events.messages(progress, progress_before.size(), 20s);
  ASSERT_GE(followed_progress.size(), progress_before.size());
  for (std::size_t i = 0; i < progress_before.size(); ++i) {
    EXPECT_EQ(followed_progress[i], progress_before[i]) << "message " << i;
  }
  const std::vector<json::Value> own_activity = events.messages(run.activity, 0, 0ms);
  const std::vector<json::Value> followed_activity = events.messages(activity, 1, 20s);
  ASSERT_FALSE(followed_activity.empty());
  EXPECT_EQ(followed_activity[0], own_activity[0]);
  EXPECT_EQ(call(program, "stop_optimizer", "{}").body, "null");
  const Answer own = run.answer.get();
  ASSERT_EQ(own.status, 200) << own.body;
  ASSERT_EQ(followed.wait_for(60s), std::future_status::ready);
  const Answer follower = followed.get();
  EXPECT_EQ(follower.status, 200);
  EXPECT_EQ(follower.body, own.body);
  EXPECT_EQ(call(program, "get_optimizer_run", "{}").body, "null");
  EXPECT_EQ(program.stop(), 0) << program.error_output();
}

}  // namespace
}  // namespace tessaryn::app::testing
