/*
 * Checks which requests a loopback server on a given port accepts, judged by their Host, Origin,
 * Authorization and content type, and whether a raw request head shows the token. LoopbackAccess
 * is called directly with text, so no server or socket is involved. The last test covers the
 * random token generator separately.
 */
#include "src/platform/loopback_access.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/system/random_token.hpp"

namespace tessaryn::app {
namespace {

TEST(LoopbackAccess, OnlyThisServersHostOriginAndToken) {
  const LoopbackAccess access(4242, "secret");
  EXPECT_TRUE(access.host_allowed("127.0.0.1:4242"));
  EXPECT_TRUE(access.host_allowed("LOCALHOST:4242"));
  // The port is part of the match: a different port fails, and so does the right address with no
  // port.
  EXPECT_FALSE(access.host_allowed("127.0.0.1:4243"));
  EXPECT_FALSE(access.host_allowed("evil.example:4242"));
  EXPECT_FALSE(access.host_allowed("127.0.0.1"));

  // A missing Origin passes, but the literal text "null", which browsers send for an opaque
  // origin, is refused like a foreign site.
  EXPECT_TRUE(access.origin_allowed(std::nullopt));
  EXPECT_TRUE(access.origin_allowed("http://localhost:4242"));
  EXPECT_FALSE(access.origin_allowed("https://localhost:4242"));
  EXPECT_FALSE(access.origin_allowed("http://evil.example"));
  EXPECT_FALSE(access.origin_allowed("null"));

  EXPECT_TRUE(access.authorization_allowed("Bearer secret"));
  // The token must match in full: a prefix fails, and so does one trailing space.
  EXPECT_FALSE(access.authorization_allowed("Bearer secre"));
  EXPECT_FALSE(access.authorization_allowed("Bearer secret "));
  EXPECT_FALSE(access.authorization_allowed("Basic secret"));
  EXPECT_FALSE(access.authorization_allowed(""));
  // An empty configured token admits nobody, even though the presented token equals it.
  EXPECT_FALSE(LoopbackAccess(1, "").token_allowed(""));

  EXPECT_TRUE(is_json_content_type("application/json"));
  // The media type is compared without regard to case, and parameters after the semicolon are
  // ignored.
  EXPECT_TRUE(is_json_content_type("Application/JSON; charset=utf-8"));
  EXPECT_FALSE(is_json_content_type("text/plain"));
  EXPECT_FALSE(is_json_content_type(""));
}

TEST(LoopbackAccess, AHeadShowsTheTokenInItsAuthorizationOrInItsQuery) {
  const LoopbackAccess access(4242, "secret");
  struct Case {
    std::string head;
    bool shows;
  };
  // Header names match in any case but as whole names, so X-Authorization does not count, and
  // neither does the query parameter xtoken. Unlike authorization_allowed above, the head reader
  // tolerates a space after the token.
  const std::vector<Case> cases = {
      {"POST /ipc/list_schools HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer secret\r\n\r\n", true},
      {"POST /ipc/list_schools HTTP/1.1\r\nauthorization:Bearer secret \r\n\r\n", true},
      {"GET /ipc/events?token=secret HTTP/1.1\r\n\r\n", true},
      {"GET /?lang=es&token=secret HTTP/1.1\r\n\r\n", true},
      {"POST /ipc/list_schools HTTP/1.1\r\nAuthorization: Bearer secre\r\n\r\n", false},
      {"POST /ipc/list_schools HTTP/1.1\r\nX-Authorization: Bearer secret\r\n\r\n", false},
      {"GET /?xtoken=secret HTTP/1.1\r\n\r\n", false},
      {"GET /?token=secret2 HTTP/1.1\r\n\r\n", false},
      {"GET /secret HTTP/1.1\r\nHost: secret\r\n\r\n", false},
      // After the head's end nothing counts.
      {"POST /ipc/x HTTP/1.1\r\n\r\nAuthorization: Bearer secret\r\n", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(access.head_shows_token(c.head), c.shows) << c.head;
}

TEST(RandomToken, IsSixtyFourHexDigitsAndNewEachTime) {
  const std::string first = new_random_token().value();
  EXPECT_EQ(first.size(), 64u);
  // npos means no character outside the set was found, so uppercase hex digits would fail too.
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(first, new_random_token().value());
}

}  // namespace
}  // namespace tessaryn::app
