// A solve's clasp child, and whatever it starts, never outlives its round or the process that
// started it, and a run ends in time whatever clasp does.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cp_sat/src/engine/engine.hpp"
#include "cp_sat/src/engine/solution_callback.hpp"
#include "cp_sat/src/engine/solution_response.hpp"
#include "cp_sat/tests/fake_clasp.hpp"
#include "cp_sat/tests/scripted_clasps.hpp"
#include "cp_sat/tests/test_models.hpp"

namespace tessaryn::cp_sat {
namespace {

using Clock = std::chrono::steady_clock;

// Asks `done` until it holds or `limit` has passed; whether it held.
bool poll_until(Clock::duration limit, const std::function<bool()>& done) {
  const Clock::time_point give_up = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() >= give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Gone, or dead and waiting to be reaped by whoever took it over.
bool process_ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return true;
  std::string line;
  std::getline(stat, line);
  const std::size_t name_end = line.rfind(')');
  return name_end == std::string::npos || line.substr(name_end + 2, 1) == "Z";
}

std::optional<pid_t> read_pid(const std::filesystem::path& file) {
  std::ifstream in(file);
  pid_t pid = 0;
  if (in >> pid && pid > 0) return pid;
  return std::nullopt;
}

// A process of its own that solves a model without a deadline, until it is killed.
pid_t start_solving_process() {
  const pid_t solver = ::fork();
  if (solver == 0) {
    auto engine = engine::Engine::create();
    engine->set_parameters(testing::workers(1));
    engine->solve(testing::long_running_model(), std::nullopt);
    ::_exit(0);
  }
  return solver;
}

class ScriptedClaspTest : public ::testing::Test {
 protected:
  std::string script(const testing::ScriptedClasp& clasp) const {
    return testing::note_process_group(groups_file) + clasp.body;
  }
  ~ScriptedClaspTest() override { std::filesystem::remove(groups_file); }

  // An engine on one worker whose solves run `scripted` for clasp, as long as the next call.
  std::unique_ptr<engine::Engine> engine_running(const testing::ScriptedClasp& scripted) {
    std::filesystem::remove(groups_file);
    clasp.reset();
    clasp.emplace(script(scripted));
    auto engine = engine::Engine::create();
    engine->set_parameters(testing::workers(1));
    return engine;
  }

  std::optional<testing::FakeClasp> clasp;
  const std::filesystem::path groups_file =
      std::filesystem::temp_directory_path() /
      ("tessaryn-clasp-groups-" + std::to_string(::getpid()) + ".txt");
};

class FirstSolution final : public engine::SolutionCallback {
 public:
  void on_solution(const CpSolverResponse&) override { found = true; }
  std::atomic<bool> found{false};
};

TEST_F(ScriptedClaspTest, ARunEndsAtItsDeadlineAndLeavesNothingOfItsClaspsBehind) {
  constexpr auto kBudget = std::chrono::seconds(3);
  for (const testing::ScriptedClasp& scripted : testing::kScriptedClasps) {
    SCOPED_TRACE(scripted.name);
    const auto engine = engine_running(scripted);
    const Clock::time_point start = Clock::now();
    const CpSolverResponse response = engine->solve(testing::long_running_model(), start + kBudget);
    const Clock::duration took = Clock::now() - start;
    // clasp has a second after its interrupt before it is killed; half a second more is for a
    // loaded machine.
    EXPECT_LE(took, kBudget + std::chrono::milliseconds(1500));
    std::cout << "[ measured ] " << scripted.name << ": a run of 3 s ended after "
              << std::chrono::duration<double>(took).count() << " s\n";
    EXPECT_EQ(response.status(), FEASIBLE) << response.solution_info();
    // However an interrupted clasp ends, its round has ended as asked.
    EXPECT_EQ(response.solution_info().find(engine::kInternalFailure), std::string::npos)
        << response.solution_info();
    const std::vector<pid_t> groups = testing::noted_process_groups(groups_file);
    EXPECT_FALSE(groups.empty());
    EXPECT_TRUE(testing::groups_end_within(groups, std::chrono::milliseconds(500)));
  }
}

TEST_F(ScriptedClaspTest, AStopEndsTheRunWithinASecond) {
  for (const testing::ScriptedClasp& scripted : testing::kScriptedClasps) {
    SCOPED_TRACE(scripted.name);
    const auto engine = engine_running(scripted);
    FirstSolution first;
    engine->set_solution_callback(&first);
    std::optional<CpSolverResponse> response;
    std::atomic<bool> returned{false};
    std::thread solving([&] {
      response = engine->solve(testing::long_running_model(), std::nullopt);
      returned = true;
    });
    ASSERT_TRUE(poll_until(std::chrono::seconds(60), [&] { return first.found.load(); }));
    const Clock::time_point stopped = Clock::now();
    engine->stop_search();
    const bool in_time = poll_until(std::chrono::seconds(1), [&] { return returned.load(); });
    if (!in_time) {
      for (pid_t group : testing::noted_process_groups(groups_file)) ::kill(-group, SIGKILL);
    }
    solving.join();
    std::cout << "[ measured ] " << scripted.name << ": the stop took "
              << std::chrono::duration<double>(Clock::now() - stopped).count() << " s\n";
    EXPECT_TRUE(in_time) << "the stop took "
                         << std::chrono::duration<double>(Clock::now() - stopped).count() << " s";
    EXPECT_EQ(response->status(), FEASIBLE) << response->solution_info();
    EXPECT_TRUE(testing::groups_end_within(testing::noted_process_groups(groups_file),
                                           std::chrono::milliseconds(500)));
  }
}

// Killed, the process leaves neither the real clasp behind a wrapper nor a helper running.
TEST_F(ScriptedClaspTest, NothingOfItsClaspOutlivesTheProcessKilled) {
  clasp.emplace(script(testing::kScriptedClasps[3]));
  const pid_t solver = start_solving_process();
  ASSERT_GE(solver, 0);
  // Killed once the real clasp runs.
  const bool started = poll_until(std::chrono::seconds(60), [&] {
    const std::vector<pid_t> groups = testing::noted_process_groups(groups_file);
    return !groups.empty() && testing::living_members(groups.front()).size() >= 3;
  });
  ::kill(solver, SIGKILL);
  ::waitpid(solver, nullptr, 0);
  ASSERT_TRUE(started);
  EXPECT_TRUE(testing::groups_end_within(testing::noted_process_groups(groups_file),
                                         std::chrono::seconds(5)));
}

TEST(ClaspChildTest, EndsWhenTheProcessThatStartedItIsKilled) {
  const std::filesystem::path pid_file =
      std::filesystem::temp_directory_path() /
      ("tessaryn-clasp-child-" + std::to_string(::getpid()) + ".pid");
  std::filesystem::remove(pid_file);
  // A clasp that says who it is, then takes its time.
  const testing::FakeClasp clasp("echo $$ > " + pid_file.string() + ".part; mv " +
                                 pid_file.string() + ".part " + pid_file.string() +
                                 "; exec sleep 300");

  const pid_t solver = start_solving_process();
  ASSERT_GE(solver, 0);
  std::optional<pid_t> child;
  const bool started = poll_until(std::chrono::seconds(60), [&] {
    child = read_pid(pid_file);
    return child.has_value();
  });
  ::kill(solver, SIGKILL);
  ::waitpid(solver, nullptr, 0);
  std::filesystem::remove(pid_file);
  ASSERT_TRUE(started);

  const bool ended = poll_until(std::chrono::seconds(30), [&] { return process_ended(*child); });
  if (!ended) ::kill(*child, SIGKILL);  // nothing is left behind by a failing test
  EXPECT_TRUE(ended) << "clasp " << *child << " outlived its parent";
}

}  // namespace
}  // namespace tessaryn::cp_sat
