#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>
#include <string>
#include <thread>

#include "command_call.hpp"
#include "demo_run.hpp"
#include "json/src/parser.hpp"
#include "raw_connection.hpp"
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

// The answer of a change is being written, to a reader slower than the program, when the
// signal comes: the program ends only once the answer has arrived whole.
TEST(ServeShutdownWhileAnswering, AnAnswerBeingWrittenAtTheSignalArrivesWhole) {
  TemporaryFolder folder;
  RunningProgram program(folder.path() / "data");
  ASSERT_GT(program.port(), 0) << program.error_output();
  const Answer created = call(program, "create_school", R"({"name": "Instituto Norte"})");
  ASSERT_EQ(created.status, 200) << created.body;
  const std::string school = text_of(created.value, "id");
  // A school of 8 MB, whose every answer is too large for the sockets' buffers.
  const Answer added =
      call(program, "add_teacher",
           R"({"schoolId": ")" + school + R"(", "idCard": "T0001", "fullName": ")" +
               std::string(8'000'000, 'n') + R"("})");
  ASSERT_EQ(added.status, 200) << added.body.substr(0, 300);

  RawConnection slow(program, 4096);
  const std::string body = R"({"id": ")" + school + R"(", "newName": "Instituto Sur"})";
  ASSERT_TRUE(slow.send("POST /ipc/rename_school HTTP/1.1\r\nHost: 127.0.0.1:" +
                        std::to_string(program.port()) + "\r\nAuthorization: Bearer " +
                        program.token() + "\r\nContent-Type: application/json\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body));
  // The change is stored once its answer has begun to arrive.
  const std::string head = slow.receive(60s, "\r\n\r\n");
  ASSERT_TRUE(head.starts_with("HTTP/1.1 200")) << head.substr(0, 300);
  program.send_signal(SIGTERM);
  // Time enough for the program to finish its commands and stop its server.
  std::this_thread::sleep_for(2s);

  EXPECT_TRUE(slow.closed_within(60s));
  const std::string answer = slow.receive(0ms);
  const std::size_t body_at = answer.find("\r\n\r\n") + 4;
  const std::string length = "Content-Length: ";
  const std::size_t length_at = answer.find(length);
  ASSERT_NE(length_at, std::string::npos) << answer.substr(0, 300);
  EXPECT_EQ(answer.size() - body_at, std::stoull(answer.substr(length_at + length.size())));
  auto renamed = json::parse(answer.substr(body_at));
  ASSERT_TRUE(renamed) << answer.size();
  EXPECT_EQ(text_of(*renamed, "name"), "Instituto Sur");
  EXPECT_EQ(program.wait(), 0) << program.error_output();
}

INSTANTIATE_TEST_SUITE_P(TerminationSignals, ServeShutdown, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "Sigterm" : "Sigint");
                         });

}  // namespace
}  // namespace tessaryn::app::testing
