/*
 * Keeps the flag as an eventfd counter: raise adds one, lower reads it back to zero, and a count
 * above zero makes the descriptor readable. wait_for polls without reading, so the flag stays
 * raised for later waiters until lower is called.
 */
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "src/system/ready_flag.hpp"

namespace tessaryn::app {

std::expected<ReadyFlag, std::string> ReadyFlag::create() {
  const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0) return std::unexpected(std::string("eventfd: ") + std::strerror(errno));
  return ReadyFlag(fd);
}

ReadyFlag::ReadyFlag(ReadyFlag&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ReadyFlag& ReadyFlag::operator=(ReadyFlag&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

ReadyFlag::~ReadyFlag() {
  if (fd_ >= 0) ::close(fd_);
}

void ReadyFlag::raise() const noexcept {
  const std::uint64_t one = 1;
  // Fails only when the counter is full, and then the flag is raised already.
  [[maybe_unused]] const auto written = ::write(fd_, &one, sizeof one);
}

void ReadyFlag::lower() const noexcept {
  std::uint64_t count = 0;
  // The descriptor is non-blocking, so lowering a flag that is already down returns at once.
  [[maybe_unused]] const auto read = ::read(fd_, &count, sizeof count);
}

bool ReadyFlag::wait_for(std::chrono::milliseconds timeout) const {
  // A fixed deadline keeps signal interruptions from extending the wait.
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    pollfd watch{.fd = fd_, .events = POLLIN, .revents = 0};
    // Past the deadline left can be negative, which poll would take as no limit; zero makes it
    // check once and return.
    const int ready = ::poll(&watch, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

}  // namespace tessaryn::app
