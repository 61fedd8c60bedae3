/*
 * Checks how a run's messages reach its followers: those who join late are first given the
 * messages kept so far, then receive new ones along with the rest until the run ends. Each test
 * sends through a `RunAudience` and looks at what a `Received` has collected. The checks come
 * straight after the calls, so they rely on delivery being finished when a call returns.
 */
#include "src/state/run_audience.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaryn::app {
namespace {

struct Received {
  std::vector<std::string> progress;
  std::vector<std::string> activity;
  int ends = 0;
};

// The callbacks hold a reference to `received`, so it must outlive any use the audience makes of
// the follower.
RunFollower follower_into(Received& received) {
  return {.progress = [&received](const std::string& json) { received.progress.push_back(json); },
          .activity = [&received](const std::string& json) { received.activity.push_back(json); },
          .end = [&received](const RunEnd&) { ++received.ends; }};
}

RunAudience new_audience() {
  return RunAudience(RunDescription{.school = domain::EntityId::new_v4(),
                                    .budget_seconds = 30.0,
                                    .started = std::chrono::steady_clock::now()});
}

TEST(RunAudience, AFollowerGetsTheMessagesSoFarThenTheLaterOnesEachOnce) {
  RunAudience audience = new_audience();
  audience.send_progress("p1");
  audience.send_activity("a1");
  audience.send_progress("p2");
  Received early;
  ASSERT_TRUE(audience.follow(follower_into(early)));
  EXPECT_EQ(early.progress, (std::vector<std::string>{"p1", "p2"}));
  EXPECT_EQ(early.activity, (std::vector<std::string>{"a1"}));

  audience.send_activity("a2");
  Received late;
  ASSERT_TRUE(audience.follow(follower_into(late)));
  audience.send_progress("p3");
  EXPECT_EQ(early.progress, (std::vector<std::string>{"p1", "p2", "p3"}));
  EXPECT_EQ(early.activity, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(late.progress, early.progress);
  EXPECT_EQ(late.activity, early.activity);

  audience.end(RunEnd{std::string("{}")});
  EXPECT_EQ(early.ends, 1);
  EXPECT_EQ(late.ends, 1);
  Received after_the_end;
  // Once the run has ended, following is refused and nothing is replayed, not even the kept
  // messages.
  EXPECT_FALSE(audience.follow(follower_into(after_the_end)));
  EXPECT_TRUE(after_the_end.progress.empty());
}

TEST(RunAudience, KeepsTheLatestMessagesOfALongRun) {
  RunAudience audience = new_audience();
  // Five more than are kept: messages "0" to "4" drop out, so the replay starts at "5" and ends
  // with the last one sent.
  const std::size_t sent = RunAudience::kMessagesKept + 5;
  for (std::size_t i = 0; i < sent; ++i) audience.send_progress(std::to_string(i));
  Received received;
  ASSERT_TRUE(audience.follow(follower_into(received)));
  ASSERT_EQ(received.progress.size(), RunAudience::kMessagesKept);
  EXPECT_EQ(received.progress.front(), "5");
  EXPECT_EQ(received.progress.back(), std::to_string(sent - 1));
}

}  // namespace
}  // namespace tessaryn::app
