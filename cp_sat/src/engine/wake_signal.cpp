/*
 * Wraps an eventfd whose counter holds pending wake-ups. Notifications add up until one drain
 * clears them all, and wait leaves the counter alone, so without a drain the next wait returns at
 * once.
 */
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cp_sat/src/engine/wake_signal.hpp"

namespace tessaryn::cp_sat::engine {

std::expected<WakeSignal, std::string> WakeSignal::create() {
  const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0)
    return std::unexpected(std::string("cannot create an eventfd: ") + std::strerror(errno));
  return WakeSignal(fd);
}

// The source gives up its descriptor, so only one destructor closes it.
WakeSignal::WakeSignal(WakeSignal&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

WakeSignal::~WakeSignal() {
  if (fd_ >= 0) ::close(fd_);
}

void WakeSignal::notify() const {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(fd_, &one, sizeof one);
}

void WakeSignal::drain() const {
  std::uint64_t count = 0;
  // Non-blocking, so draining with nothing pending returns immediately.
  [[maybe_unused]] const ssize_t read = ::read(fd_, &count, sizeof count);
}

void WakeSignal::wait(std::chrono::milliseconds timeout) const {
  pollfd watched{fd_, POLLIN, 0};
  [[maybe_unused]] const int ready = ::poll(&watched, 1, static_cast<int>(timeout.count()));
}

}  // namespace tessaryn::cp_sat::engine
