#pragma once

#include <functional>
#include <thread>

namespace tessaryn::app {

// SIGINT and SIGTERM, delivered to one waiting thread instead of interrupting any other.
// `block` must run before the first other thread starts, so that every thread inherits it.
void block_termination_signals();

// A thread that waits for SIGINT or SIGTERM and then calls `on_signal` once.
std::jthread wait_for_termination_signal(std::function<void()> on_signal);

}  // namespace tessaryn::app
