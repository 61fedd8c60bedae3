/*
 * Tests the commands that work in a background task: optimizer runs, explorations of alternatives
 * and PDF exports, plus revealing a folder. A typical test starts a call, waits on recording
 * channels until the run has reported, acts on it from a second call, and then collects the
 * pending reply. Runs and explorations end through a shared stop command, and a run holds a slot
 * that a second run cannot take until the first has ended. Two fixtures divide the work: one lets
 * tasks start, the other makes each start fail. Many replies are compared as exact JSON text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <expected>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "application/src/demo/demo_ids.hpp"
#include "application/src/service/school_service.hpp"
#include "exporters/tests/support/export_label_texts.hpp"
#include "src/commands/optimizer_budgets.hpp"
#include "src/payloads/roster_payloads.hpp"
#include "started_app.hpp"

namespace tessaryn::app::testing {
namespace {

// Holds the bare id, so payloads that splice it in must add the JSON quotes themselves.
const std::string kDemo = application::demo_school_id().to_string();

// The budget is inserted without quotes and must itself be JSON: "0" gives the number 0, and the
// default gives null, a run with no time limit. Progress goes to channel 1 and activity to channel
// 2, the numbers the tests read messages by.
std::string run_payload(const std::string& budget = "null") {
  return R"({"schoolId":")" + kDemo + R"(","maxSeconds":)" + budget +
         R"(,"onProgress":{"channel":1},"onActivity":{"channel":2}})";
}

// Unreadable JSON is recorded as a failure and yields a default value, so the calling test goes on
// instead of dereferencing an empty result.
json::Value parsed(const Reply& reply) {
  auto value = json::parse(reply.json);
  EXPECT_TRUE(value.has_value()) << reply.json;
  return value ? *value : json::Value();
}

// A missing member and one that is not a string both give an empty text, so a comparison with a
// real value fails without a null dereference.
std::string member_text(const json::Value& value, std::string_view key) {
  const json::Value* member = value.find(key);
  return member != nullptr && member->kind() == json::Kind::string ? member->as_string() : "";
}

// No budget stays no budget, a normal one passes unchanged, -5 is raised to 0, and 1e300 is cut to
// kMaxBudgetSeconds.
TEST(OptimizerBudgets, ARunBudgetIsFiniteAndNeverBelowZero) {
  EXPECT_EQ(run_budget_seconds(std::nullopt), std::nullopt);
  EXPECT_EQ(run_budget_seconds(12.5), 12.5);
  EXPECT_EQ(run_budget_seconds(-5), 0.0);
  EXPECT_EQ(run_budget_seconds(1e300), kMaxBudgetSeconds);
}

class OptimizerCommandsTest : public StartedAppTest {
 protected:
  // Adjusts the demo before each test of this fixture. CommandsWithoutThreads leaves this out,
  // since none of its tasks gets to start.
  void SetUp() override { fit_demo_class_groups_to_their_rooms(); }
};

// The first message proves that the solve is under way, so the stop is tested in the middle of a
// run and not before its start.
TEST_F(OptimizerCommandsTest, AStopDuringARunEndsItWithItsRosterAndLeavesTheSlotFree) {
  auto channels = std::make_shared<RecordingChannels>();
  PendingCall run = start("run_optimizer", run_payload(), channels);
  // The run reports as soon as its first solve has something to say.
  ASSERT_TRUE(channels->wait_for_attempts(1, 60s));
  // Waiting zero time is a plain poll: the run must still be unanswered just before the stop, or
  // the test would prove nothing.
  EXPECT_FALSE(run.answered_within(0ms));
  EXPECT_EQ(call("stop_optimizer").json, "null");
  // Without a budget only the stop ends the run.
  ASSERT_TRUE(run.answered_within(60s));
  const Reply reply = run.get();
  ASSERT_EQ(reply.outcome, Reply::Outcome::resolved) << reply.json;
  const json::Value solution = parsed(reply);
  EXPECT_NE(solution.find("metadata"), nullptr) << reply.json;

  // Every activity message is one object whose first key is "kind".
  for (const std::string& message : channels->messages(2)) {
    auto value = json::parse(message);
    ASSERT_TRUE(value.has_value()) << message;
    // Guards the next check, because front() on an empty member list is undefined.
    ASSERT_FALSE(value->members().empty());
    EXPECT_EQ(value->members().front().key, "kind") << message;
  }
  for (const std::string& message : channels->messages(1)) {
    EXPECT_TRUE(message.starts_with("{\"solutionIndex\":")) << message;
  }

  // Stopping again, or after the run, does nothing; the slot is free for the next run.
  EXPECT_EQ(call("stop_optimizer").json, "null");
  // A zero budget still has to claim the slot but ends at once, which makes it a quick proof that
  // the slot was released.
  const Reply next = call("run_optimizer", run_payload("0"));
  EXPECT_EQ(next.outcome, Reply::Outcome::resolved) << next.json;
}

// The run claims its slot when it is dispatched, so a stop dispatched right after it always
// finds it, however late the run's task starts (nearly always later than the stop): without
// a budget only that stop ends the run.
TEST_F(OptimizerCommandsTest, AStopDispatchedRightAfterARunOrAnExplorationEndsIt) {
  const std::vector<std::pair<std::string, std::string>> long_runs = {
      {"run_optimizer", run_payload()},
      {"explore_roster_alternatives", R"({"schoolId":")" + kDemo + R"(","maxSeconds":120})"},
  };
  for (const auto& [command, payload] : long_runs) {
    // Thread timing varies, so each command gets several chances to meet the stop before its task
    // has started.
    for (int attempt = 0; attempt < 5; ++attempt) {
      PendingCall running = start(command, payload, std::make_shared<RecordingChannels>());
      EXPECT_EQ(call("stop_optimizer").json, "null");
      // The limit of 60 seconds is half the exploration's budget of 120, so an answer in time
      // cannot come from that budget running out.
      ASSERT_TRUE(running.answered_within(60s)) << command << " " << attempt;
      const Reply reply = running.get();
      ASSERT_EQ(reply.outcome, Reply::Outcome::resolved) << command << " " << reply.json;
    }
  }
}

TEST_F(OptimizerCommandsTest, ASecondRunWhileOneRunsIsRefusedAndTheFirstStaysStoppable) {
  auto channels = std::make_shared<RecordingChannels>();
  PendingCall first = start("run_optimizer", run_payload(), channels);
  ASSERT_TRUE(channels->wait_for_attempts(1, 60s));
  // The second call asks for 5 seconds, but the refusal must come from the occupied slot, whatever
  // the budget. The first run must then be unaffected and still react to the stop.
  const Reply second = call("run_optimizer", run_payload("5"));
  EXPECT_EQ(second.outcome, Reply::Outcome::rejected);
  EXPECT_EQ(second.json, R"({"detail":"the optimizer is already running","kind":"setup"})");
  EXPECT_FALSE(first.answered_within(0ms));
  call("stop_optimizer");
  ASSERT_TRUE(first.answered_within(60s));
  EXPECT_EQ(first.get().outcome, Reply::Outcome::resolved);
}

// Another page (a reload, a second window) learns of the run, follows its messages from when it
// joins and gets the run's own answer.
TEST_F(OptimizerCommandsTest, APageThatDidNotStartTheRunFollowsItToItsAnswer) {
  const std::string follow = R"({"onProgress":{"channel":7},"onActivity":{"channel":8}})";
  // With no run going on, both asking for one and following one answer null at once instead of
  // waiting for a run to begin.
  EXPECT_EQ(call("get_optimizer_run").json, "null");
  EXPECT_EQ(call("follow_optimizer_run", follow).json, "null");

  auto channels = std::make_shared<RecordingChannels>();
  // An hour is far more than the test needs, so the stop ends the run, and 3600 is a recognisable
  // value to read back as maxSeconds.
  PendingCall run = start("run_optimizer", run_payload("3600"), channels);
  ASSERT_TRUE(channels->wait_for_attempts(1, 60s));
  const json::Value found = parsed(call("get_optimizer_run"));
  EXPECT_EQ(member_text(found, "schoolId"), kDemo);
  EXPECT_EQ(found.find("maxSeconds")->as_double(), 3600.0);
  EXPECT_GE(found.find("elapsedSecs")->as_double(), 0.0);

  auto followed = std::make_shared<RecordingChannels>();
  // The follower uses channels 7 and 8, so its messages cannot be mistaken for those on the run's
  // channels 1 and 2. Waiting for one of them before the stop ensures that it has really joined.
  PendingCall follower = start("follow_optimizer_run", follow, followed);
  // What the run reports from now on reaches both pages.
  ASSERT_TRUE(followed->wait_for_attempts(1, 60s));
  call("stop_optimizer");
  const Reply own = run.get();
  const Reply theirs = follower.get();
  ASSERT_EQ(own.outcome, Reply::Outcome::resolved) << own.json;
  EXPECT_EQ(theirs, own);
  // Each of the follower's channels got the last messages of the run's own.
  for (const auto& [run_channel, follower_channel] : {std::pair{1, 7}, {2, 8}}) {
    const std::vector<std::string> all = channels->messages(run_channel);
    const std::vector<std::string> seen = followed->messages(follower_channel);
    // The follower joined late, so its list must be the tail of the run's: with A, B, C, D sent
    // and C, D seen, the backward comparison matches D and then C. This size check must come
    // first, because std::equal reads as many elements from the run's list as the follower has and
    // would pass its end if the follower had more.
    ASSERT_LE(seen.size(), all.size());
    EXPECT_TRUE(std::equal(seen.rbegin(), seen.rend(), all.rbegin())) << follower_channel;
  }
  EXPECT_EQ(call("get_optimizer_run").json, "null");
  EXPECT_EQ(call("follow_optimizer_run", follow).json, "null");
}

// A run stores its roster over the one at the version it started from, hand edits and all: while
// it runs, the school's rosters take no hand edit, and once it has ended they do again.
TEST_F(OptimizerCommandsTest, HandEditsOfTheSchoolWaitForItsRunToEnd) {
  const application::SchoolView demo =
      state().service->get_school(application::demo_school_id()).value();
  const application::TimeSlotView& slot = demo.bell_schedule.front();
  // The edit names its slot by day, start and end rather than by id. The same text is refused
  // during the run and accepted after it, so the run is what makes the difference.
  const std::string edit =
      R"({"schoolId":")" + kDemo + R"(","version":12,"edit":{"kind":"assignOnCall","slot":{"dayOfWeek":")" +
      std::string(domain::day_of_week_names().name_of(slot.day_of_week)) + R"(","start":")" +
      slot.start_time + R"(","end":")" + slot.end_time + R"("},"teacherId":")" +
      demo.teachers.front().id.to_string() + R"("}})";

  auto channels = std::make_shared<RecordingChannels>();
  PendingCall run = start("run_optimizer", run_payload(), channels);
  ASSERT_TRUE(channels->wait_for_attempts(1, 60s));
  for (const char* command : {"preview_roster_edit", "apply_roster_edit"}) {
    const Reply refused = call(command, edit);
    EXPECT_EQ(refused.outcome, Reply::Outcome::rejected) << command;
    EXPECT_EQ(refused.json,
              R"({"detail":"the optimizer is running for this school; edit its rosters once the )"
              R"(run has ended","kind":"invalidArgument"})")
        << command;
  }
  // A call whose arguments do not read is refused for them, as at any time.
  const Reply unread = call("apply_roster_edit", R"({"schoolId":")" + kDemo + R"("})");
  // This payload lacks the version and the edit. Its refusal must not mention the optimizer, which
  // shows that arguments are read before the running check.
  EXPECT_EQ(unread.outcome, Reply::Outcome::rejected);
  EXPECT_EQ(unread.json.find("the optimizer is running"), std::string::npos) << unread.json;
  call("stop_optimizer");
  // Waiting for the run's reply matters here: the edit below is accepted once the run has ended,
  // not as soon as a stop has been requested.
  ASSERT_EQ(run.get().outcome, Reply::Outcome::resolved);

  EXPECT_EQ(call("apply_roster_edit", edit).outcome, Reply::Outcome::resolved);
  const std::vector<application::RosterResultEntry> results =
      state().service->list_roster_results(application::demo_school_id()).value();
  const auto twelve = std::ranges::find(results, domain::SchoolVersion{12},
                                        [](const auto& entry) { return entry.summary.version; });
  ASSERT_NE(twelve, results.end());
  // One edit, not two: the apply refused during the run must have left nothing behind on version
  // 12.
  EXPECT_EQ(twelve->edit_count, 1u);
}

TEST_F(OptimizerCommandsTest, ABudgetAtOrBelowZeroStopsTheRunAtOnce) {
  for (const std::string budget : {"0", "-5"}) {
    auto channels = std::make_shared<RecordingChannels>();
    // get() has no time limit of its own, so a budget that failed to end the run would show up as
    // a hang, not as a failed check.
    const Reply reply = start("run_optimizer", run_payload(budget), channels).get();
    EXPECT_EQ(reply.outcome, Reply::Outcome::resolved) << reply.json;
  }
}

TEST_F(OptimizerCommandsTest, APageThatHasGoneDoesNotStopTheRunFromEndingAndStoring) {
  // The false argument makes these channels play the page that has gone. Attempts are still
  // counted, and waiting for three shows that the run keeps going after its first message to that
  // page.
  auto gone = std::make_shared<RecordingChannels>(false);
  PendingCall run = start("run_optimizer", run_payload(), gone);
  ASSERT_TRUE(gone->wait_for_attempts(3, 180s));
  call("stop_optimizer");
  const Reply reply = run.get();
  ASSERT_EQ(reply.outcome, Reply::Outcome::resolved) << reply.json;
  const json::Value solution = parsed(reply);
  const json::Value* metadata = solution.find("metadata");
  ASSERT_NE(metadata, nullptr);
  const std::string status = member_text(*metadata, "status");
  // There are two layers: the outer one tells whether the service call succeeded, the inner one
  // whether a roster is stored. The second is checked for statuses that leave a roster to keep.
  auto saved = state().service->get_saved_roster(application::demo_school_id());
  ASSERT_TRUE(saved.has_value());
  // A roster worth keeping is stored, with the version the run read the school at.
  if (status != "Unknown" && status != "Infeasible") {
    ASSERT_TRUE(saved->has_value());
    // The stored roster is written out again and must match the reply character for character, so
    // the page and the store hold the same result.
    EXPECT_EQ(payloads::roster_solution(**saved), reply.json);
  }
}

TEST_F(OptimizerCommandsTest, RunAndExplorationRefuseWhatTheyCannotRunWithTheirErrorObjects) {
  const std::string unknown = "00000000-0000-4000-8000-000000000999";
  struct Case {
    std::string command;
    std::string payload;
    std::string reply;
  };
  // Arguments that do not read are rejected with a plain JSON string, whereas an unknown school
  // gives an error object. The first case leaves out maxSeconds and still gets as far as the
  // school lookup, while the exploration insists on a number and refuses null.
  const std::vector<Case> cases = {
      {"run_optimizer",
       R"({"schoolId":")" + unknown + R"(","onProgress":{"channel":1},"onActivity":{"channel":2}})",
       R"({"detail":{"detail":"school not found","kind":"persistence"},"kind":"service"})"},
      {"run_optimizer", R"({"schoolId":")" + kDemo + R"(","maxSeconds":"30"})",
       "\"invalid args `maxSeconds` for command `run_optimizer`: invalid type: string \\\"30\\\", "
       "expected f64\""},
      {"explore_roster_alternatives", R"({"schoolId":")" + kDemo + R"(","maxSeconds":null})",
       "\"invalid args `maxSeconds` for command `explore_roster_alternatives`: invalid type: "
       "null, expected f64\""},
      {"explore_roster_alternatives", R"({"schoolId":")" + unknown + R"(","maxSeconds":120})",
       R"({"detail":{"detail":"school not found","kind":"persistence"},"kind":"service"})"},
  };
  for (const Case& c : cases) {
    const Reply reply = call(c.command, c.payload);
    EXPECT_EQ(reply.outcome, Reply::Outcome::rejected) << c.payload;
    EXPECT_EQ(reply.json, c.reply) << c.payload;
  }
}

TEST_F(OptimizerCommandsTest, AStopAlsoEndsAnExploration) {
  PendingCall exploring =
      start("explore_roster_alternatives", R"({"schoolId":")" + kDemo + R"(","maxSeconds":120})");
  // No channel messages are awaited here, so a short pause gives the exploration time to get
  // going. The earlier test covers a stop sent without any pause.
  std::this_thread::sleep_for(300ms);
  call("stop_optimizer");
  ASSERT_TRUE(exploring.answered_within(10s));
  const Reply reply = exploring.get();
  EXPECT_EQ(reply.outcome, Reply::Outcome::resolved) << reply.json;
  EXPECT_TRUE(reply.json.starts_with("[")) << reply.json;
}

// Builds an object from label keys to English texts by following each entry's member pointer.
// Values are escaped by json_string_text but keys are not, so a key must not need escaping. The
// size test puts a comma before each entry except the first, as the text starts out as a lone
// brace.
std::string labels_json() {
  const exporters::ExportLabels labels = exporters::english_export_labels();
  std::string text = "{";
  for (const auto& label : exporters::kExportLabelKeys) {
    if (text.size() > 1) text += ",";
    text += "\"" + std::string(label.key) + "\":" + json_string_text(labels.*label.member);
  }
  return text + "}";
}

TEST_F(OptimizerCommandsTest, ExportWritesBelowAnAbsoluteExistingFolderOnly) {
  const std::filesystem::path out = folder() / "out";
  std::filesystem::create_directories(out);
  // The path goes through json_string_text so that characters special to JSON survive, which lets
  // the same helper send good and bad folders.
  auto export_into = [&](const std::string& output) {
    return call("export_roster_pdfs", R"({"schoolId":")" + kDemo + R"(","outputDir":)" +
                                          json_string_text(output) + R"(,"labels":)" +
                                          labels_json() + "}");
  };
  // The demo's runs are saved versions; opening one makes it the latest roster.
  ASSERT_EQ(call("open_roster_version", R"({"schoolId":")" + kDemo + R"(","version":12})").outcome,
            Reply::Outcome::resolved);
  const Reply written = export_into(out.string());
  ASSERT_EQ(written.outcome, Reply::Outcome::resolved) << written.json;
  const std::string export_dir = member_text(parsed(written), "outputDir");
  // The trailing slash matters: the export must land in a folder below out, and neither out itself
  // nor a sibling such as out2 would pass.
  EXPECT_TRUE(export_dir.starts_with(out.string() + "/")) << export_dir;

  EXPECT_EQ(
      export_into("relative/out").json,
      R"({"detail":"the output folder must be an absolute path: relative/out","kind":"invalidArgument"})");
  // A missing folder is refused rather than created.
  EXPECT_EQ(export_into((out / "missing").string()).json,
            R"({"detail":"the output folder does not exist: )" + (out / "missing").string() +
                R"(","kind":"invalidArgument"})");
  const Reply no_roster =
      call("export_roster_pdfs",
           R"({"schoolId":"00000000-0000-4000-8000-000000000999","outputDir":)" +
               json_string_text(out.string()) + R"(,"labels":)" + labels_json() + "}");
  // For a school that is not stored, the export reports the lack of a roster, unlike a run, which
  // answers "school not found".
  EXPECT_EQ(no_roster.json, R"({"detail":"no roster to export","kind":"invalidArgument"})");
}

// Drops the task without running it and returns the error text at once, in the place of a function
// that would start a thread.
std::expected<void, std::string> no_thread(std::function<void()>) {
  return std::unexpected(std::string("Resource temporarily unavailable"));
}

// As under a small address-space limit: no task of a long-running command can start.
class CommandsWithoutThreads : public StartedAppTest {
 protected:
  CommandsWithoutThreads() : StartedAppTest(no_thread) {}
};

// Each is answered with its own error object, as when its task fails, and a run leaves the
// slot free.
TEST_F(CommandsWithoutThreads, ALongRunningCommandWhoseTaskCannotStartAnswersItsOwnError) {
  const std::string reason = "Resource temporarily unavailable";
  struct Case {
    std::string command;
    std::string payload;
    std::string reply;
  };
  // The same reason is wrapped differently by each command: a run and an export put their own
  // prefix before it, while an exploration passes it on bare. The export has its own kind as well.
  const std::vector<Case> cases = {
      {"run_optimizer", run_payload("5"),
       R"({"detail":"solver task failed: )" + reason + R"(","kind":"setup"})"},
      {"explore_roster_alternatives", R"({"schoolId":")" + kDemo + R"(","maxSeconds":30})",
       R"({"detail":")" + reason + R"(","kind":"setup"})"},
      {"export_roster_pdfs",
       R"({"schoolId":")" + kDemo + R"(","outputDir":)" + json_string_text(folder().string()) +
           R"(,"labels":)" + labels_json() + "}",
       R"({"detail":"export task failed: )" + reason + R"(","kind":"export"})"},
  };
  for (const Case& c : cases) {
    const Reply reply = call(c.command, c.payload);
    EXPECT_EQ(reply.outcome, Reply::Outcome::rejected) << c.command;
    EXPECT_EQ(reply.json, c.reply) << c.command;
  }
  // The failed run has let go of the slot: a second one is refused for want of a thread, not
  // because a run seems to be going on.
  EXPECT_EQ(call("run_optimizer", run_payload("5")).json, cases[0].reply);
}

TEST_F(OptimizerCommandsTest, RevealOpensOnlyAnExistingFolder) {
  const std::filesystem::path file = folder() / "file.txt";
  { std::ofstream(file) << "x"; }
  struct Case {
    std::string path;
    std::string reply;
  };
  // The cases separate a path that exists but is a file from one that does not exist, though both
  // get the same reason. A leading dash and an empty path have messages of their own, so they must
  // be caught before the folder check.
  const std::vector<Case> cases = {
      {folder().string(), "null"},
      {"-rf", "\"could not open -rf: a path may not start with \\\"-\\\"\""},
      {file.string(), "\"could not open " + file.string() + ": not an existing folder\""},
      {(folder() / "none").string(),
       "\"could not open " + (folder() / "none").string() + ": not an existing folder\""},
      {"", "\"could not open : no folder given\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(call("reveal_path", "{\"path\":" + json_string_text(c.path) + "}").json, c.reply)
        << c.path;
  }
}

}  // namespace
}  // namespace tessaryn::app::testing
