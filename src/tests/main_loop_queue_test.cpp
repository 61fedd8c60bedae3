/*
 * Checks the queue that hands work from other threads to the GUI thread: post stores a task and
 * wakes the loop, drain runs the tasks in order, and close drops what is left and refuses more.
 * The second test sends channel messages through a PageBridge from several threads while the
 * test's own thread plays the GUI thread and collects the scripts.
 */
#include "src/platform/shell/main_loop_queue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "src/platform/shell/page_bridge.hpp"

namespace tessaryn::app {
namespace {

// Stands in for the GUI thread: drains whenever the queue has been woken.
class GuiThread {
 public:
  // The callback runs inside post, on whichever thread posts, which is why woken_ is atomic. It
  // captures `this` before woken_ is constructed, so nothing may post until the constructor is
  // done.
  GuiThread() : queue_(std::make_shared<MainLoopQueue>([this] { woken_.fetch_add(1); })) {}

  const std::shared_ptr<MainLoopQueue>& queue() { return queue_; }
  void drain_while(const std::function<bool()>& busy) {
    while (busy() || woken_.load() > drained_) {
      // The count is taken before draining. A wake that arrives during drain() then leaves woken_
      // above drained_ and causes another round; reading it afterwards could miss that wake.
      drained_ = woken_.load();
      queue_->drain();
      std::this_thread::yield();
    }
    queue_->drain();
  }

 private:
  std::shared_ptr<MainLoopQueue> queue_;
  std::atomic<int> woken_{0};
  int drained_ = 0;
};

TEST(MainLoopQueue, RunsWorkInPostOrderAndRefusesItOnceClosed) {
  int wakes = 0;
  MainLoopQueue queue([&wakes] { ++wakes; });
  std::vector<int> ran;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(queue.post([&ran, i] { ran.push_back(i); }));
  EXPECT_EQ(wakes, 1) << "woken only when it turned non-empty";
  queue.drain();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  // The drain emptied the queue, so this post turns it non-empty again and wakes a second time.
  EXPECT_TRUE(queue.post([&ran] { ran.push_back(3); }));
  EXPECT_EQ(wakes, 2);
  queue.close();
  EXPECT_FALSE(queue.post([&ran] { ran.push_back(4); }));
  queue.drain();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2})) << "what was queued at the close is dropped";
}

TEST(MainLoopQueue, ChannelMessagesFromManyThreadsArriveInSendOrderPerChannel) {
  GuiThread gui;
  // Needs no lock: the script callback fills it during drain(), which runs on this thread alone.
  std::map<std::uint64_t, std::vector<int>> received;
  const AppConfiguration config = app_configuration();
  PageBridge bridge(
      config, "tessaryn://app", gui.queue(),
      [&received](const std::string& script) {
        // window.__tessaryn&&window.__tessaryn.message(N,M);
        const auto open = script.find("message(") + 8;
        // In "message(2,4001);" the 8 skips "message(", so the channel reads as 2 and the message
        // as 4001.
        const auto comma = script.find(',', open);
        const auto close = script.find(')', comma);
        received[std::stoull(script.substr(open, comma - open))].push_back(
            std::stoi(script.substr(comma + 1, close - comma - 1)));
      },
      [](Invocation) { return true; });

  constexpr int kThreads = 6;
  constexpr int kMessages = 2000;
  std::atomic<int> running{kThreads};
  std::vector<std::jthread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      // Two threads share each channel; each thread's own messages must stay in order.
      Channel channel(bridge.channels(), static_cast<std::uint64_t>(t % 3 + 1));
      for (int i = 0; i < kMessages; ++i)
        ASSERT_TRUE(channel.send(std::to_string(t * kMessages + i)));
      // Counted down after the thread's last send, so once it reaches zero every message is
      // already posted.
      running.fetch_sub(1);
    });
  }
  gui.drain_while([&] { return running.load() > 0; });
  // Destroying a jthread joins it, so no producer is left when the final drain runs.
  producers.clear();
  gui.queue()->drain();

  std::size_t total = 0;
  for (const auto& [channel, messages] : received) {
    total += messages.size();
    std::map<int, int> last_of_thread;
    for (int message : messages) {
      // Messages are numbered t * kMessages + i, so division gives the sender back: 4005 / 2000 is
      // thread 2, which sends on channel 3.
      const int thread = message / kMessages;
      EXPECT_EQ(thread % 3 + 1, static_cast<int>(channel));
      // A thread's first message is just recorded; later ones must each be one higher. Losses at
      // the start or end of a run show up in the total of 12000 instead.
      auto [at, inserted] = last_of_thread.try_emplace(thread, message);
      if (!inserted) {
        EXPECT_EQ(message, at->second + 1) << "channel " << channel;
        at->second = message;
      }
    }
  }
  EXPECT_EQ(total, std::size_t{kThreads * kMessages});
}

}  // namespace
}  // namespace tessaryn::app
