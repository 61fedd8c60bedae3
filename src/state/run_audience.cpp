#include "src/state/run_audience.hpp"

namespace tessaryn::app {

bool RunAudience::follow(RunFollower follower) {
  concurrency::MutexLock lock(mutex_);
  if (ended_) return false;
  followers_.push_back(std::move(follower));
  return true;
}

void RunAudience::send_progress(const std::string& json) {
  concurrency::MutexLock lock(mutex_);
  for (const RunFollower& follower : followers_) follower.progress(json);
}

void RunAudience::send_activity(const std::string& json) {
  concurrency::MutexLock lock(mutex_);
  for (const RunFollower& follower : followers_) follower.activity(json);
}

void RunAudience::end(const RunEnd& end) {
  std::vector<RunFollower> ending;
  {
    concurrency::MutexLock lock(mutex_);
    ended_ = true;
    ending.swap(followers_);
  }
  for (RunFollower& follower : ending) follower.end(end);
}

}  // namespace tessaryn::app
