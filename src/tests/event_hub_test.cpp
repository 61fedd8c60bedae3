/*
 * Checks how messages sent on a hub's channels reach its open streams, how many streams may be
 * open at once, and when a stream's descriptor polls readable. Each test builds its own hub, sends
 * through it or a Channel, and reads the streams with next, which waits, or take, which empties
 * the queue.
 */
#include "src/platform/event_hub.hpp"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <string>
#include <vector>

namespace tessaryn::app {
namespace {

using namespace std::chrono_literals;

TEST(EventHub, DeliversEachChannelsMessagesInSendOrderToEveryOpenStream) {
  EventHub hub;
  const std::uint64_t progress = hub.create_channel();
  const std::uint64_t activity = hub.create_channel();
  EXPECT_NE(progress, activity);
  EXPECT_FALSE(hub.send(progress, "{}")) << "no stream is open";

  auto first = hub.open_stream().value();
  auto second = hub.open_stream().value();
  // The hub lives on the stack, so the shared pointer gets a deleter that does nothing.
  const Channel channel(std::shared_ptr<ChannelSink>(&hub, [](ChannelSink*) {}), progress);
  EXPECT_TRUE(channel.send(R"({"solutionIndex":1})"));
  EXPECT_TRUE(hub.send(activity, R"({"kind":"rosterFound"})"));
  EXPECT_TRUE(channel.send(R"({"solutionIndex":2})"));
  for (const auto& stream : {first, second}) {
    EXPECT_EQ(stream->next(1s),
              "{\"channel\":" + std::to_string(progress) + R"(,"message":{"solutionIndex":1}})");
    EXPECT_EQ(stream->next(1s),
              "{\"channel\":" + std::to_string(activity) + R"(,"message":{"kind":"rosterFound"}})");
    EXPECT_EQ(stream->next(1s),
              "{\"channel\":" + std::to_string(progress) + R"(,"message":{"solutionIndex":2}})");
    // Nothing is left, so the wait runs out and yields no value.
    EXPECT_EQ(stream->next(10ms), std::nullopt);
  }

  hub.close_stream(first);
  EXPECT_TRUE(first->closed());
  hub.close_all();
  EXPECT_TRUE(second->closed());
  EXPECT_FALSE(channel.send("{}")) << "the page is gone";
  // After close_all a stream can still be opened, but it comes already closed.
  EXPECT_TRUE(hub.open_stream().value()->closed());
}

TEST(EventHub, RefusesAStreamBeyondItsLimitUntilOneCloses) {
  EventHub hub;
  std::vector<std::shared_ptr<EventStream>> open;
  // Fills the hub to its limit, so that the next stream is the first one too many.
  for (std::size_t i = 0; i < EventHub::kMaxStreams; ++i) open.push_back(hub.open_stream().value());
  auto refused = hub.open_stream();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "too many event streams are open (at most 128)");
  hub.close_stream(open.back());
  EXPECT_TRUE(hub.open_stream());
}

TEST(EventStream, ItsDescriptorIsReadableExactlyWhileAMessageWaitsOrItIsClosed) {
  EventHub hub;
  const std::uint64_t channel = hub.create_channel();
  auto stream = hub.open_stream().value();
  pollfd watch{.fd = stream->ready_fd(), .events = POLLIN, .revents = 0};
  EXPECT_EQ(::poll(&watch, 1, 0), 0);
  hub.send(channel, "1");
  hub.send(channel, "2");
  EXPECT_EQ(::poll(&watch, 1, 0), 1);
  // One take returns both waiting messages in send order, after which the descriptor is no longer
  // readable.
  EXPECT_EQ(stream->take(), (std::vector<std::string>{R"({"channel":1,"message":1})",
                                                      R"({"channel":1,"message":2})"}));
  EXPECT_EQ(::poll(&watch, 1, 0), 0);
  hub.close_stream(stream);
  // A closed stream stays readable with nothing to take, which wakes a poller so it can notice the
  // end.
  EXPECT_EQ(::poll(&watch, 1, 0), 1);
  EXPECT_TRUE(stream->take().empty());
}

}  // namespace
}  // namespace tessaryn::app
