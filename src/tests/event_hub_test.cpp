#include "src/platform/event_hub.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace tessaryn::app {
namespace {

using namespace std::chrono_literals;

TEST(EventHub, DeliversEachChannelsMessagesInSendOrderToEveryOpenStream) {
  EventHub hub;
  const std::uint64_t progress = hub.create_channel();
  const std::uint64_t activity = hub.create_channel();
  EXPECT_NE(progress, activity);
  EXPECT_FALSE(hub.send(progress, "{}")) << "no stream is open";

  auto first = hub.open_stream();
  auto second = hub.open_stream();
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
    EXPECT_EQ(stream->next(10ms), std::nullopt);
  }

  hub.close_stream(first);
  EXPECT_TRUE(first->closed());
  hub.close_all();
  EXPECT_TRUE(second->closed());
  EXPECT_FALSE(channel.send("{}")) << "the page is gone";
  EXPECT_TRUE(hub.open_stream()->closed());
}

}  // namespace
}  // namespace tessaryn::app
