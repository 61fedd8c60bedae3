#pragma once

#include <poll.h>

#include <chrono>
#include <span>

namespace tessaryn::app {

// poll(2) over `watches` until `until`, again after a signal; the count of ready descriptors.
int poll_until(std::span<pollfd> watches, std::chrono::steady_clock::time_point until);

}  // namespace tessaryn::app
