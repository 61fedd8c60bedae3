#pragma once

#include <expected>
#include <functional>
#include <string>

namespace tessaryn::app {

// Starts `work` on a thread of its own that nobody joins; the system's reason when no thread
// can be started.
std::expected<void, std::string> start_detached_thread(std::function<void()> work);

}  // namespace tessaryn::app
