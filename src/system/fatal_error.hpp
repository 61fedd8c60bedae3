#pragma once

#include <source_location>
#include <string_view>

namespace tessaryn::app {

// The exit status of every failed start.
inline constexpr int kStartupFailureExitCode = 101;

// Reports the failure on standard error (the thread's name, where it happened, the message)
// and ends the process with status 101 at once, cleaning nothing up.
[[noreturn]] void fatal_error(std::string_view message,
                              std::source_location where = std::source_location::current());

}  // namespace tessaryn::app
