#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "command_call.hpp"
#include "raw_connection.hpp"
#include "running_program.hpp"

namespace tessaryn::app::testing {
namespace {

using namespace std::chrono_literals;

// Generous: these run beside other tests on a loaded machine.
constexpr auto kPatience = 20s;

// The program on a data directory of its own.
class ServeConnections : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  RunningProgram program{folder.path() / "data"};
};

std::string event_stream_request(const RunningProgram& program) {
  return "GET /ipc/events?token=" + program.token() + " HTTP/1.1\r\n" + host_header(program) + "\r\n";
}

// An event stream the program has accepted: its answer's head has arrived.
std::unique_ptr<RawConnection> open_event_stream(const RunningProgram& program) {
  auto stream = std::make_unique<RawConnection>(program);
  stream->send(event_stream_request(program));
  stream->receive(kPatience, "\r\n\r\n");
  return stream;
}

TEST_F(ServeConnections, ACommandIsAnsweredWhileManyEventStreamsAndSlowSendersAreOpen) {
  ASSERT_GT(program.port(), 0) << program.error_output();

  std::vector<std::unique_ptr<RawConnection>> streams;
  for (int i = 0; i < 100; ++i) {
    streams.push_back(open_event_stream(program));
    ASSERT_TRUE(streams.back()->receive(0ms).starts_with("HTTP/1.1 200")) << i;
  }
  // Slow senders: a request line, then a byte now and then, never a whole request.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 100; ++i) {
    slow.push_back(std::make_unique<RawConnection>(program));
    ASSERT_TRUE(slow.back()->send("POST /ipc/list_schools HTTP/1.1\r\nX"));
  }
  for (auto& connection : slow) connection->send("x");

  const auto asked = std::chrono::steady_clock::now();
  const Answer schools = call(program, "list_schools", "{}", 10s);
  const auto latency = std::chrono::steady_clock::now() - asked;
  EXPECT_EQ(schools.status, 200) << schools.body;
  std::cout << "list_schools answered in "
            << std::chrono::duration_cast<std::chrono::milliseconds>(latency).count()
            << " ms beside 100 event streams and 100 slow senders\n";
  EXPECT_EQ(program.stop(), 0) << program.error_output();
}

TEST_F(ServeConnections, ASurplusEventStreamIsRefusedWithATextAndAClosedOneFreesItsSlotAtOnce) {
  ASSERT_GT(program.port(), 0) << program.error_output();

  constexpr int kStreamLimit = 128;
  std::vector<std::unique_ptr<RawConnection>> streams;
  for (int i = 0; i < kStreamLimit; ++i) {
    streams.push_back(open_event_stream(program));
    ASSERT_TRUE(streams.back()->receive(0ms).starts_with("HTTP/1.1 200")) << i;
  }
  auto surplus = open_event_stream(program);
  const std::string refused = surplus->receive(kPatience, "(at most 128)\n");
  EXPECT_TRUE(refused.starts_with("HTTP/1.1 503")) << refused;
  EXPECT_NE(refused.find("Content-Type: text/plain"), std::string::npos) << refused;
  EXPECT_TRUE(refused.ends_with("\r\n\r\ntoo many event streams are open (at most 128)\n"))
      << refused;

  // The program notices the close while it waits for events, not at its next keep-alive
  // comment 15 s later.
  streams.front().reset();
  bool reopened = false;
  for (const auto until = std::chrono::steady_clock::now() + 8s;
       !reopened && std::chrono::steady_clock::now() < until;) {
    auto again = open_event_stream(program);
    reopened = again->receive(0ms).starts_with("HTTP/1.1 200");
    if (reopened) streams.front() = std::move(again);
  }
  EXPECT_TRUE(reopened);
  EXPECT_EQ(program.stop(), 0) << program.error_output();
}

TEST_F(ServeConnections, ConnectionsBeyondTheLimitAreRefusedWithATextAtOnce) {
  ASSERT_GT(program.port(), 0) << program.error_output();

  constexpr int kConnectionLimit = 256;
  std::vector<std::unique_ptr<RawConnection>> connections;
  for (int i = 0; i < kConnectionLimit + 20; ++i) {
    connections.push_back(std::make_unique<RawConnection>(program));
    ASSERT_TRUE(connections.back()->connected()) << i;
  }
  int refused = 0;
  for (int i = kConnectionLimit; i < kConnectionLimit + 20; ++i) {
    const std::string answer = connections[i]->receive(kPatience, "(at most 256)\n");
    if (answer.empty()) continue;  // an earlier one was closed as idle and this one let in
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 503")) << answer;
    EXPECT_TRUE(answer.ends_with("\r\n\r\ntoo many connections are open (at most 256)\n"))
        << answer;
    ++refused;
  }
  EXPECT_GT(refused, 0);

  connections.clear();
  EXPECT_EQ(call(program, "list_schools", "{}").status, 200);
  EXPECT_EQ(program.stop(), 0) << program.error_output();
}

TEST_F(ServeConnections, ARequestThatDoesNotArriveWholeInTimeIsAnswered408AndClosed) {
  ASSERT_GT(program.port(), 0) << program.error_output();

  RawConnection slow(program);
  ASSERT_TRUE(slow.send("POST /ipc/list_schools HTTP/1.1\r\n" + host_header(program)));
  const auto started = std::chrono::steady_clock::now();
  // A header byte every half second; the request's deadline is 10 s from its first byte.
  while (!slow.closed_within(500ms) && std::chrono::steady_clock::now() - started < 60s) {
    slow.send("x");
  }
  const auto cut_after = std::chrono::steady_clock::now() - started;
  const std::string answer = slow.receive(0ms);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 408")) << answer;
  EXPECT_TRUE(answer.ends_with("the request did not arrive whole within 10 s\n")) << answer;
  EXPECT_GE(cut_after, 9s);
  EXPECT_LT(cut_after, 60s);
  EXPECT_EQ(program.stop(), 0) << program.error_output();
}

TEST_F(ServeConnections, TheLibrarysOwnRefusalsCarryAText) {
  ASSERT_GT(program.port(), 0) << program.error_output();

  struct Case {
    std::string request;
    std::string status;
    std::string text;
  };
  const std::string host = host_header(program);
  const std::vector<Case> cases = {
      {"POST /nothing HTTP/1.1\r\n" + host + "Content-Length: 0\r\n\r\n", "404", "not found\n"},
      {"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n" + host + "\r\n", "414",
       "request line too long\n"},
      {"NONSENSE\r\n\r\n", "400", "bad request\n"},
      {"POST /ipc/list_schools HTTP/1.1\r\n" + host +
           "Content-Type: application/json\r\nContent-Length: 16777217\r\n\r\n" +
           std::string(16777217, ' '),
       "413", "request too large: a body may have at most 16777216 bytes\n"},
  };
  for (const Case& c : cases) {
    RawConnection connection(program);
    ASSERT_TRUE(connection.send(c.request)) << c.status;
    const std::string answer = connection.receive(kPatience, c.text);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + c.status)) << answer.substr(0, 200);
    EXPECT_NE(answer.find("Content-Type: text/plain"), std::string::npos) << answer.substr(0, 200);
    EXPECT_TRUE(answer.ends_with("\r\n\r\n" + c.text)) << answer.substr(0, 200);
  }
  EXPECT_EQ(program.stop(), 0) << program.error_output();
}

}  // namespace
}  // namespace tessaryn::app::testing
