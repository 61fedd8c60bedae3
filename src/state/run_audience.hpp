#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "concurrency/src/thread_safety.hpp"
#include "domain/src/values/entity_id.hpp"
#include "json/src/value.hpp"

namespace tessaryn::app {

// What a page that did not start the run in progress learns of it: the school it runs for, its
// budget and when it started.
struct RunDescription {
  domain::EntityId school;
  // None when the run has no budget.
  std::optional<double> budget_seconds;
  std::chrono::steady_clock::time_point started;
};

// How a run ended, as its own caller learns it: the JSON text it resolved with, or the error
// value it was rejected with.
using RunEnd = std::variant<std::string, json::Value>;

// A page that follows a run it did not start: the run's messages, and its end.
struct RunFollower {
  std::function<void(const std::string& json)> progress;
  std::function<void(const std::string& json)> activity;
  std::move_only_function<void(const RunEnd& end)> end;
};

// The pages that follow one optimizer run besides the one that started it (a reloaded page, a
// second window). A page that joins gets the run's messages so far (the last
// `kMessagesKept` of each kind), then the later ones as they come, so that it shows the run as
// its own page does without waiting for the next message. Safe to use from any thread.
class RunAudience {
 public:
  // As many as the page keeps of a run's activity.
  static constexpr std::size_t kMessagesKept = 300;

  explicit RunAudience(RunDescription description) : description_(std::move(description)) {}

  const RunDescription& description() const { return description_; }

  // Sends `follower` the messages so far and adds it; false, dropping it, once the run has ended.
  bool follow(RunFollower follower);
  void send_progress(const std::string& json);
  void send_activity(const std::string& json);
  // Tells every follower how the run ended; later follows are refused.
  void end(const RunEnd& end);

 private:
  const RunDescription description_;
  concurrency::Mutex mutex_;
  std::vector<RunFollower> followers_ GUARDED_BY(mutex_);
  std::deque<std::string> progress_sent_ GUARDED_BY(mutex_);
  std::deque<std::string> activity_sent_ GUARDED_BY(mutex_);
  bool ended_ GUARDED_BY(mutex_) = false;
};

}  // namespace tessaryn::app
