#pragma once

#include <expected>
#include <functional>
#include <string>

namespace tessaryn::app {

// Starts `work` on a thread of its own that nobody joins; the system's reason when no thread
// can be started.
std::expected<void, std::string> start_detached_thread(std::function<void()> work);

// How threads are started: `start_detached_thread`, or a stand-in that fails as a system short
// of threads or memory does.
using ThreadStarter = std::expected<void, std::string> (*)(std::function<void()> work);

}  // namespace tessaryn::app
