#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace tessaryn::app {

// The calling thread's name as the system knows it ("main" for the first thread).
std::string current_thread_name();

// Runs `work` on a new thread of `name` with a stack of `stack_bytes` and waits for it. Fails
// with the system's error text when the thread cannot be started.
std::expected<void, std::string> run_on_thread_with_stack(std::string_view name,
                                                          std::size_t stack_bytes,
                                                          std::function<void()> work);

}  // namespace tessaryn::app
