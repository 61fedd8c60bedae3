#include "src/system/async_runtime.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace tessaryn::app {
namespace {

using namespace std::chrono_literals;

// Held by a task; lets go of what it holds slowly, as a call's reply handle and stores do.
struct SlowRelease {
  std::shared_ptr<std::atomic<bool>> released;
  ~SlowRelease() {
    std::this_thread::sleep_for(300ms);
    released->store(true);
  }
};

TEST(AsyncRuntime, IsIdleOnlyOnceEveryTaskHasLetGoOfWhatItHeld) {
  auto released = std::make_shared<std::atomic<bool>>(false);
  AsyncRuntime runtime;
  ASSERT_TRUE(runtime.spawn([held = std::make_shared<SlowRelease>(released)] {}));
  ASSERT_TRUE(runtime.wait_idle_for(30s));
  EXPECT_TRUE(released->load()) << "idle while a task still held its call";
}

TEST(AsyncRuntime, ATaskThatThrowsEndsOnlyItself) {
  AsyncRuntime runtime;
  std::atomic<int> ran = 0;
  ASSERT_TRUE(runtime.spawn([] { throw std::runtime_error("failed"); }));
  ASSERT_TRUE(runtime.spawn([&ran] { ++ran; }));
  ASSERT_TRUE(runtime.wait_idle_for(30s));
  EXPECT_EQ(ran.load(), 1);
}

}  // namespace
}  // namespace tessaryn::app
