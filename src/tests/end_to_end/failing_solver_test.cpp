// The program with a solver program that fails: the caller learns why, from the answer, the
// activity and the log, and the program goes on answering.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "command_call.hpp"
#include "cp_sat/tests/fake_clasp.hpp"
#include "demo_run.hpp"
#include "one_solver_worker.hpp"
#include "running_program.hpp"

namespace tessaryn::app::testing {
namespace {

using namespace std::chrono_literals;
using cp_sat::testing::FakeClasp;

constexpr std::string_view kPrefix = "internal solver failure: ";

class ServeFailingSolver : public OneSolverWorkerTest {};

// The messages of the run's solverFailed activity, which the stream may bring after the answer.
std::vector<std::string> failures_reported(EventStreamReader& events, const RunCall& run) {
  for (std::size_t wanted = 1;; ++wanted) {
    const std::vector<json::Value> messages = events.messages(run.activity, wanted, 30s);
    std::vector<std::string> failures;
    for (const json::Value& message : messages) {
      if (text_of(message, "kind") == "solverFailed")
        failures.push_back(text_of(message, "message"));
    }
    if (!failures.empty() || messages.size() < wanted) return failures;
  }
}

TEST_F(ServeFailingSolver, AfterAFirstRosterTheAnswerKeepsItAndNamesTheFailure) {
  // The solver works until the flag file exists, then ends at once as if it had been killed.
  const TemporaryFolder flags;
  const std::filesystem::path failing = flags.path() / "failing";
  const FakeClasp solver("if [ -e '" + failing.string() +
                         "' ]; then cat > /dev/null; kill -9 $$; fi\nexec /usr/bin/clasp \"$@\"");
  ServedDemo served;
  ASSERT_FALSE(served.school.empty()) << served.program.error_output();
  RunningProgram& program = served.program;

  // A first run, stopped at its first solution, stores a roster.
  RunCall first = start_run(program, served.school);
  ASSERT_FALSE(served.events.messages(first.progress, 1, 90s).empty());
  call(program, "stop_optimizer", "{}");
  const Answer sound = first.answer.get();
  ASSERT_EQ(sound.status, 200) << sound.body;
  EXPECT_EQ(sound.value.find("solverFailure"), nullptr) << sound.body;

  std::ofstream(failing) << "";
  RunCall second = start_budgeted_run(program, served.school, 30);
  const Answer kept = second.answer.get();
  ASSERT_EQ(kept.status, 200) << kept.body;
  const std::string failure = text_of(kept.value, "solverFailure");
  EXPECT_TRUE(failure.starts_with(kPrefix)) << kept.body;
  EXPECT_NE(failure.find("clasp ended without a result"), std::string::npos) << failure;
  ASSERT_NE(kept.value.find("assignments"), nullptr);
  EXPECT_FALSE(kept.value.find("assignments")->elements().empty());

  const std::vector<std::string> reported = failures_reported(served.events, second);
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.front(), failure);
  EXPECT_NE(program.error_output().find(failure), std::string::npos) << program.error_output();
  EXPECT_EQ(call(program, "list_schools", "{}").status, 200);
}

TEST_F(ServeFailingSolver, ASolverBrokenByAMemoryLimitEndsTheRunWithItsCauseAndTheProgramGoesOn) {
  struct Case {
    const char* limit_kib;  // of the solver's address space
    const char* cause;
  };
  const Case cases[] = {
      // Too small for the solver to load its libraries.
      {"4000", "failed to map segment"},
      // Enough to load, too little for the demo's model: the solver reports its error and
      // then a result of its own.
      {"12000", "std::bad_alloc"},
  };
  for (const Case& limit : cases) {
    SCOPED_TRACE(limit.limit_kib);
    const FakeClasp solver(std::string("ulimit -v ") + limit.limit_kib +
                           "; exec /usr/bin/clasp \"$@\"");
    ServedDemo served;
    ASSERT_FALSE(served.school.empty()) << served.program.error_output();
    RunningProgram& program = served.program;
    // A copy of the demo has no roster to seed the run's hints.
    const Answer copied = call(program, "copy_school",
                               R"({"sourceId":")" + served.school + R"(","newName":"Copia"})");
    ASSERT_EQ(copied.status, 200) << copied.body;
    const std::string copy = text_of(copied.value, "id");

    RunCall run = start_budgeted_run(program, copy, 30);
    const Answer failed = run.answer.get();
    ASSERT_EQ(failed.status, 400) << failed.body;
    EXPECT_EQ(text_of(failed.value, "kind"), "setup") << failed.body;
    const std::string detail = text_of(failed.value, "detail");
    EXPECT_TRUE(detail.starts_with(kPrefix)) << failed.body;
    EXPECT_NE(detail.find("clasp failed"), std::string::npos) << detail;
    EXPECT_NE(detail.find(limit.cause), std::string::npos) << detail;
    const std::vector<std::string> reported = failures_reported(served.events, run);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.front(), detail);
    EXPECT_NE(program.error_output().find(detail), std::string::npos) << program.error_output();

    // The program is up and runs the next command.
    const Answer schools = call(program, "list_schools", "{}");
    EXPECT_EQ(schools.status, 200) << schools.body;
    EXPECT_EQ(program.stop(), 0) << program.error_output();
  }
}

}  // namespace
}  // namespace tessaryn::app::testing
