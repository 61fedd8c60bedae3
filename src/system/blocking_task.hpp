#pragma once

#include <exception>
#include <expected>
#include <string>
#include <type_traits>

namespace tessaryn::app {

// Runs the blocking part of a long-running command on its task: the part's result, or, when it
// ends by an exception, the runtime's description of that failure as a value (a failed task is
// an answer of its own, not the dispatcher's last-resort one).
template <class Job>
auto run_blocking_task(Job&& job) -> std::expected<std::invoke_result_t<Job>, std::string> {
  using Result = std::expected<std::invoke_result_t<Job>, std::string>;
  try {
    return Result(std::in_place, job());
  } catch (const std::exception& failure) {
    return std::unexpected(std::string(failure.what()));
  } catch (...) {
    return std::unexpected(std::string("unknown failure"));
  }
}

}  // namespace tessaryn::app
