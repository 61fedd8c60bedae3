#pragma once

#include <poll.h>

#include <chrono>
#include <cstddef>
#include <span>

namespace tessaryn::app {

// Bytes a loopback socket is read by at a time.
inline constexpr std::size_t kSocketReadChunk = 16 * 1024;

// poll(2) over `watches` until `until`, again after a signal; the count of ready descriptors.
int poll_until(std::span<pollfd> watches, std::chrono::steady_clock::time_point until);

}  // namespace tessaryn::app
