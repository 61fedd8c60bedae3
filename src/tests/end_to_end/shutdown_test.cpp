#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>
#include <string>

#include "command_call.hpp"
#include "demo_run.hpp"
#include "running_program.hpp"

namespace tessaryn::app::testing {
namespace {

using namespace std::chrono_literals;

class ServeShutdown : public ::testing::TestWithParam<int> {};

TEST_P(ServeShutdown, ASignalDuringARunAnswersTheRunAndEndsWithStatusZero) {
  ServedDemo served;
  ASSERT_FALSE(served.school.empty()) << served.program.error_output();
  RunCall run = start_run(served.program, served.school);
  // The run has started once it reports.
  ASSERT_FALSE(served.events.messages(run.activity, 1, 90s).empty());

  EXPECT_EQ(served.program.stop(GetParam()), 0) << served.program.error_output();
  ASSERT_EQ(run.answer.wait_for(60s), std::future_status::ready);
  const Answer answered = run.answer.get();
  EXPECT_EQ(answered.status, 200) << answered.body;
  EXPECT_NE(answered.value.find("metadata"), nullptr) << answered.body;
}

INSTANTIATE_TEST_SUITE_P(TerminationSignals, ServeShutdown, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "Sigterm" : "Sigint");
                         });

}  // namespace
}  // namespace tessaryn::app::testing
