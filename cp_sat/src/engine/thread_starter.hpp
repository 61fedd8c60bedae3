#pragma once

// How the engine starts the threads of its local searches.

#include <functional>
#include <thread>
#include <utility>

namespace tessaryn::cp_sat::engine {

// Starts a thread running the body; throws std::system_error when none can start, as
// std::thread does. Replaceable so that a failing start can be tested.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;
inline std::thread start_thread(std::function<void()> body) { return std::thread(std::move(body)); }

}  // namespace tessaryn::cp_sat::engine
