#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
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
constexpr std::size_t kMebibyte = 1024 * 1024;

class ServeRefusals : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  RunningProgram program{folder.path() / "data"};

  std::string token_header() const { return "Authorization: Bearer " + program.token() + "\r\n"; }
};

std::size_t answers_in(const std::string& received) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = received.find("HTTP/1.1 ", at)) != std::string::npos; ++at) {
    ++count;
  }
  return count;
}

// Each head announces a body that never comes: the answer can only come from the head.
TEST_F(ServeRefusals, ARequestIsRefusedFromItsHeadBeforeItsBodyIsRead) {
  ASSERT_GT(program.port(), 0) << program.error_output();

  struct Case {
    std::string name;
    std::string head;
    std::string status;
    std::string text;
  };
  const std::string command = "POST /ipc/list_schools HTTP/1.1\r\n" + host_header(program);
  const std::string json = "Content-Type: application/json\r\n";
  const std::string almost_the_limit = "Content-Length: 16777215\r\n";
  const std::string unauthorized = "unauthorized\n";
  const std::vector<Case> cases = {
      {"no token", command + json + almost_the_limit, "401", unauthorized},
      {"another token",
       command + "Authorization: Bearer " + std::string(64, '0') + "\r\n" + json + almost_the_limit,
       "401", unauthorized},
      {"a chunked body without the token", command + json + "Transfer-Encoding: chunked\r\n", "401",
       unauthorized},
      {"asks to continue without the token",
       command + json + "Expect: 100-continue\r\n" + almost_the_limit, "401", unauthorized},
      {"a channel without the token",
       "POST /ipc/channel HTTP/1.1\r\n" + host_header(program) + json + almost_the_limit, "401",
       unauthorized},
      {"a foreign origin",
       command + token_header() + "Origin: http://evil.example\r\n" + json + almost_the_limit,
       "403", "forbidden\n"},
      {"no command",
       "POST /upload HTTP/1.1\r\n" + host_header(program) + token_header() + json +
           almost_the_limit,
       "404", "not found\n"},
      {"not JSON", command + token_header() + "Content-Type: text/plain\r\n" + almost_the_limit,
       "415", "Content-Type must be application/json\n"},
      {"above the limit", command + token_header() + json + "Content-Length: 16777217\r\n", "413",
       "request too large: a body may have at most 16777216 bytes\n"},
      {"a negative length", command + token_header() + json + "Content-Length: -1\r\n", "400",
       "Content-Length must be a number of bytes\n"},
      {"a length that is no number", command + token_header() + json + "Content-Length: 12ab\r\n",
       "400", "Content-Length must be a number of bytes\n"},
  };
  for (const Case& c : cases) {
    RawConnection connection(program);
    ASSERT_TRUE(connection.send(c.head + "\r\n")) << c.name;
    const std::string answer = connection.receive(kPatience, c.text);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + c.status)) << c.name << ": " << answer;
    EXPECT_TRUE(answer.ends_with("\r\n\r\n" + c.text)) << c.name << ": " << answer;
    EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos) << c.name << ": " << answer;
    EXPECT_TRUE(connection.closed_within(kPatience)) << c.name;
  }
  EXPECT_EQ(program.stop(), 0) << program.error_output();
}

std::string chunk_of(std::size_t size) {
  char length[32];
  std::snprintf(length, sizeof length, "%zx\r\n", size);
  return length + std::string(size, ' ') + "\r\n";
}

TEST_F(ServeRefusals, AChunkedBodyIsCountedAsItArrives) {
  ASSERT_GT(program.port(), 0) << program.error_output();
  const std::string head = "POST /ipc/list_schools HTTP/1.1\r\n" + host_header(program) +
                           token_header() +
                           "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";

  // Within the limit: read and answered, also when it comes in pieces.
  RawConnection within(program);
  ASSERT_TRUE(within.send(head + "1\r\n{\r\n" + chunk_of(kMebibyte) + "1\r\n}\r\n0\r\n\r\n"));
  EXPECT_TRUE(within.receive(kPatience, "\r\n\r\n").starts_with("HTTP/1.1 200"));

  // Above it: refused before the body has ended, ...
  RawConnection above(program);
  ASSERT_TRUE(above.send(head));
  for (int i = 0; i < 17; ++i) ASSERT_TRUE(above.send(chunk_of(kMebibyte))) << i;
  const std::string text = "request too large: a body may have at most 16777216 bytes\n";
  const std::string answer = above.receive(kPatience, text);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 413")) << answer.substr(0, 300);
  EXPECT_TRUE(answer.ends_with("\r\n\r\n" + text)) << answer.substr(0, 300);
  // ... and what the client still sends is taken in and dropped: it can finish and read.
  for (int i = 17; i < 40; ++i) EXPECT_TRUE(above.send(chunk_of(kMebibyte))) << i;
  EXPECT_TRUE(above.send("0\r\n\r\n"));
  EXPECT_TRUE(above.closed_within(kPatience));
  EXPECT_EQ(answers_in(above.receive(0ms)), 1u);
  EXPECT_EQ(program.stop(), 0) << program.error_output();
}

// The bytes after a request that could not be read are never taken for further requests.
TEST_F(ServeRefusals, AMalformedRequestIsAnsweredAndItsConnectionClosed) {
  ASSERT_GT(program.port(), 0) << program.error_output();

  struct Case {
    std::string name;
    std::string request;
    std::string status;
    std::string text;
  };
  const std::string host = host_header(program);
  const std::vector<Case> cases = {
      {"a NUL in the path", std::string("GET /a\0b HTTP/1.1\r\n", 19) + host + "\r\n", "400",
       "bad request\n"},
      {"a header line above 8 KiB",
       "GET / HTTP/1.1\r\n" + host + "X-Big: " + std::string(9000, 'a') + "\r\n\r\n", "400",
       "bad request\n"},
      {"a head of 1 MiB",
       "GET / HTTP/1.1\r\n" + host + "X-Big: " + std::string(kMebibyte, 'a') + "\r\n\r\n", "431",
       "the request's head exceeds 65536 bytes\n"},
  };
  const std::string next = "GET / HTTP/1.1\r\n" + host + "\r\n";
  for (const Case& c : cases) {
    RawConnection connection(program);
    ASSERT_TRUE(connection.send(c.request + next + next)) << c.name;
    EXPECT_TRUE(connection.closed_within(kPatience)) << c.name;
    const std::string answer = connection.receive(0ms);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + c.status)) << c.name << ": " << answer;
    EXPECT_TRUE(answer.ends_with("\r\n\r\n" + c.text)) << c.name << ": " << answer;
    EXPECT_EQ(answers_in(answer), 1u) << c.name << ": " << answer;
  }
  EXPECT_EQ(program.stop(), 0) << program.error_output();
}

}  // namespace
}  // namespace tessaryn::app::testing
