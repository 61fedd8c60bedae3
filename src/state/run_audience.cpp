/*
 * Keeps a bounded backlog of each message kind and passes new messages to the followers. One mutex
 * covers storing and sending, so followers get messages in the order they were stored; the end is
 * told outside it.
 */
#include "src/state/run_audience.hpp"

namespace tessaryn::app {
namespace {

// At 300 kept messages the oldest goes first: the 301st pushes out the first.
void keep(std::deque<std::string>& sent, const std::string& json) {
  if (sent.size() == RunAudience::kMessagesKept) sent.pop_front();
  sent.push_back(json);
}

}  // namespace

bool RunAudience::follow(RunFollower follower) {
  concurrency::MutexLock lock(mutex_);
  if (ended_) return false;
  // Under the lock, so that no message is sent twice or missed between these and the later ones.
  for (const std::string& json : progress_sent_) follower.progress(json);
  for (const std::string& json : activity_sent_) follower.activity(json);
  followers_.push_back(std::move(follower));
  return true;
}

void RunAudience::send_progress(const std::string& json) {
  concurrency::MutexLock lock(mutex_);
  keep(progress_sent_, json);
  for (const RunFollower& follower : followers_) follower.progress(json);
}

void RunAudience::send_activity(const std::string& json) {
  concurrency::MutexLock lock(mutex_);
  keep(activity_sent_, json);
  for (const RunFollower& follower : followers_) follower.activity(json);
}

void RunAudience::end(const RunEnd& end) {
  std::vector<RunFollower> ending;
  {
    concurrency::MutexLock lock(mutex_);
    ended_ = true;
    ending.swap(followers_);
    progress_sent_.clear();
    activity_sent_.clear();
  }
  // The list was swapped out under the lock, so a second call finds no followers and none is told
  // twice.
  for (RunFollower& follower : ending) follower.end(end);
}

}  // namespace tessaryn::app
