#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "command_call.hpp"
#include "raw_connection.hpp"
#include "running_program.hpp"
#include "tokenless_siege.hpp"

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
  return "GET /ipc/events?token=" + program.token() + " HTTP/1.1\r\n" + host_header(program) +
         "\r\n";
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

// A request head that shows the token and announces a body of `length` bytes.
std::string authorized_head(const RunningProgram& program, std::size_t length) {
  return "POST /ipc/list_schools HTTP/1.1\r\n" + host_header(program) + "Authorization: Bearer " +
         program.token() +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(length) +
         "\r\n\r\n";
}

TEST_F(ServeConnections, ConnectionsThatShowTheTokenBeyondTheLimitAreRefusedWithATextAtOnce) {
  ASSERT_GT(program.port(), 0) << program.error_output();

  constexpr int kConnectionLimit = 256;
  std::vector<std::unique_ptr<RawConnection>> connections;
  for (int i = 0; i < kConnectionLimit + 20; ++i) {
    connections.push_back(std::make_unique<RawConnection>(program));
    ASSERT_TRUE(connections.back()->send(authorized_head(program, 2))) << i;
  }
  int refused = 0;
  for (int i = kConnectionLimit; i < kConnectionLimit + 20; ++i) {
    const std::string answer = connections[i]->receive(kPatience, "(at most 256)\n");
    if (answer.empty()) continue;  // an earlier one timed out and this one was let in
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

TEST_F(ServeConnections, BeyondTheConnectionsWaitingForTheirRequestTheOldestIsClosed) {
  ASSERT_GT(program.port(), 0) << program.error_output();

  constexpr int kWaitingLimit = 512;
  std::vector<std::unique_ptr<RawConnection>> waiting;
  for (int i = 0; i < kWaitingLimit + 10; ++i) {
    waiting.push_back(std::make_unique<RawConnection>(program));
    ASSERT_TRUE(waiting.back()->connected()) << i;
  }
  const std::string answer = waiting.front()->receive(kPatience, "(at most 512)\n");
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 503")) << answer;
  EXPECT_TRUE(answer.ends_with(
      "\r\n\r\ntoo many connections are waiting for their request (at most 512)\n"))
      << answer;
  EXPECT_TRUE(waiting.front()->closed_within(kPatience));
  // The newest are still waiting, and a request on one of them is answered.
  ASSERT_TRUE(waiting.back()->send("GET / HTTP/1.1\r\n" + host_header(program) + "\r\n"));
  EXPECT_TRUE(waiting.back()->receive(kPatience, "\r\n\r\n").starts_with("HTTP/1.1 200"));
  EXPECT_EQ(program.stop(), 0) << program.error_output();
}

TEST_F(ServeConnections, ARequestThatDoesNotArriveInTimeIsAnswered408AndClosed) {
  ASSERT_GT(program.port(), 0) << program.error_output();

  struct Case {
    std::string name;
    // Sent at once; then a byte every half second.
    std::string start;
    std::string text;
    std::chrono::milliseconds earliest;
    std::chrono::milliseconds latest;
  };
  // Without the token, the head must arrive within 2 s of the connection; with it, the whole
  // request within 10 s of its first byte.
  const std::vector<Case> cases = {
      {"head without the token", "POST /ipc/list_schools HTTP/1.1\r\n" + host_header(program),
       "the request's head did not arrive within 2 s\n", 1500ms, 8s},
      {"body after the token", authorized_head(program, 99),
       "the request did not arrive whole within 10 s\n", 9s, 30s},
  };
  for (const Case& c : cases) {
    RawConnection slow(program);
    ASSERT_TRUE(slow.send(c.start)) << c.name;
    const auto started = std::chrono::steady_clock::now();
    while (!slow.closed_within(500ms) && std::chrono::steady_clock::now() - started < 60s) {
      slow.send("x");
    }
    const auto cut_after = std::chrono::steady_clock::now() - started;
    const std::string answer = slow.receive(0ms);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 408")) << c.name << ": " << answer;
    EXPECT_TRUE(answer.ends_with(c.text)) << c.name << ": " << answer;
    EXPECT_GE(cut_after, c.earliest) << c.name;
    EXPECT_LT(cut_after, c.latest) << c.name;
  }
  EXPECT_EQ(program.stop(), 0) << program.error_output();
}

// 300 connections without the token hold their heads back and connect again as soon as they
// are closed, more than the connections the program keeps for those that show the token.
TEST_F(ServeConnections, ThePageIsServedWhileConnectionsWithoutTheTokenHoldTheirHeadsBack) {
  ASSERT_GT(program.port(), 0) << program.error_output();
  TokenlessSiege siege(program, 300, 1s);
  // Long enough for the siege to connect all and for the first of them to be cut.
  std::this_thread::sleep_for(3s);

  for (int round = 0; round < 3; ++round) {
    httplib::Client assets("127.0.0.1", program.port());
    assets.set_read_timeout(kPatience);
    auto page = assets.Get("/");
    ASSERT_TRUE(page) << round;
    EXPECT_EQ(page->status, 200) << round;

    const Answer schools = call(program, "list_schools", "{}", kPatience);
    EXPECT_EQ(schools.status, 200) << round << ": " << schools.body;
    const Answer channel = call(program, "channel", "{}", kPatience);
    EXPECT_EQ(channel.status, 200) << round << ": " << channel.body;

    auto stream = open_event_stream(program);
    EXPECT_TRUE(stream->receive(0ms).starts_with("HTTP/1.1 200")) << round;
    std::this_thread::sleep_for(1s);
  }
  EXPECT_GT(siege.closed_by_program(), 0u);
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
      // Refused from its head; the body the client sends all the same is taken in and dropped.
      {"POST /ipc/list_schools HTTP/1.1\r\n" + host + "Authorization: Bearer " + program.token() +
           "\r\nContent-Type: application/json\r\nContent-Length: 16777217\r\n\r\n" +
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
