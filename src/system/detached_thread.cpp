/*
 * Moves the work into a detached std::thread and turns the std::system_error of a failed start
 * into a returned message.
 */
#include "src/system/detached_thread.hpp"

#include <system_error>
#include <thread>

namespace tessaryn::app {

std::expected<void, std::string> start_detached_thread(std::function<void()> work) {
  try {
    std::thread(std::move(work)).detach();
    return {};
  } catch (const std::system_error& failure) {
    return std::unexpected(std::string(failure.what()));
  }
}

}  // namespace tessaryn::app
