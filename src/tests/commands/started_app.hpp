#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "application/src/demo/demo_ids.hpp"
#include "json/src/parser.hpp"
#include "persistence/tests/support/temporary_folder.hpp"
#include "src/commands/dispatcher.hpp"
#include "src/state/setup_app.hpp"
#include "src/system/async_runtime.hpp"
#include "src/system/folder_opener.hpp"

namespace tessaryn::app::testing {

using namespace std::chrono_literals;

// The channel messages of a page, per channel in arrival order; `delivering` false plays a
// page that has gone away.
class RecordingChannels final : public ChannelSink {
 public:
  explicit RecordingChannels(bool delivering = true) : delivering_(delivering) {}

  bool send(std::uint64_t channel, std::string message) noexcept override {
    std::lock_guard lock(mutex_);
    ++attempts_;
    if (delivering_) messages_[channel].push_back(std::move(message));
    arrived_.notify_all();
    return delivering_;
  }
  // True once `count` sends were attempted, waiting at most `timeout`.
  bool wait_for_attempts(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return attempts_ >= count; });
  }
  std::vector<std::string> messages(std::uint64_t channel) {
    std::lock_guard lock(mutex_);
    return messages_[channel];
  }
  std::size_t attempts() {
    std::lock_guard lock(mutex_);
    return attempts_;
  }

 private:
  bool delivering_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::size_t attempts_ = 0;
  std::map<std::uint64_t, std::vector<std::string>> messages_;
};

// A call in flight; `get` waits for its reply.
class PendingCall {
 public:
  explicit PendingCall(std::future<Reply> reply) : reply_(std::move(reply)) {}
  bool answered_within(std::chrono::milliseconds timeout) {
    return reply_.wait_for(timeout) == std::future_status::ready;
  }
  Reply get() {
    EXPECT_TRUE(answered_within(60s));
    return reply_.get();
  }

 private:
  std::future<Reply> reply_;
};

// The program as start-up builds it, on a fresh data directory with the demo school, its
// commands called in process. The file manager is stood in for by `true`.
class StartedAppTest : public ::testing::Test {
 protected:
  // `start_thread` starts the threads of the long-running commands' tasks.
  explicit StartedAppTest(ThreadStarter start_thread = start_detached_thread)
      : app_(std::make_unique<StartedApp>(setup_app(folder_.path() / "data", diagnostics_))),
        runtime_(std::make_unique<AsyncRuntime>(start_thread)) {
    app_->state.folder_opener = std::make_shared<FolderOpener>("true");
  }
  // A test that ends early (a failed assertion) may leave a run without a budget going: stop
  // it, so the workers can be joined.
  ~StartedAppTest() override {
    call("stop_optimizer");
    runtime_.reset();
  }

  const AppState& state() const { return app_->state; }
  // The store the service keeps the schools and their histories in.
  persistence::SchoolEventStore& school_store() const { return *app_->stores->schools; }

  // The demo's history leaves one class group too large for its laboratories, so the
  // optimizer cannot place it; this does what the timetabler would.
  void fit_demo_class_groups_to_their_rooms() {
    const domain::EntityId demo = application::demo_school_id();
    const application::SchoolView view = state().service->get_school(demo).value();
    for (const auto& group : view.class_groups) {
      if (group.number_of_students <= 24) continue;
      ASSERT_TRUE(state().service->set_class_group_size(demo, group.id, 24).has_value());
    }
  }
  const std::filesystem::path& folder() const { return folder_.path(); }

  PendingCall start(const std::string& command, const std::string& payload_json,
                    std::shared_ptr<ChannelSink> channels = nullptr) {
    auto promise = std::make_shared<std::promise<Reply>>();
    PendingCall pending(promise->get_future());
    auto payload = json::parse(payload_json);
    EXPECT_TRUE(payload.has_value()) << payload_json;
    const bool known = invoke_dispatcher(
        app_->state, *runtime_,
        Invocation{.command = command,
                   .payload = payload ? *payload : json::Value::object(),
                   .reply = ReplyHandle(command, [promise](Reply r) { promise->set_value(r); }),
                   .channels = std::move(channels)});
    EXPECT_TRUE(known) << command;
    return pending;
  }
  Reply call(const std::string& command, const std::string& payload_json = "{}") {
    return start(command, payload_json).get();
  }

 private:
  persistence::testing::TemporaryFolder folder_;
  std::ostringstream diagnostics_;
  std::unique_ptr<StartedApp> app_;
  // Ended first: its tasks use the state.
  std::unique_ptr<AsyncRuntime> runtime_;
};

}  // namespace tessaryn::app::testing
