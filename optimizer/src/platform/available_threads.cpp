/*
 * Counts the CPUs the calling thread may run on, and looks up environment variables.
 */
#include "optimizer/src/platform/available_threads.hpp"

#include <sched.h>

#include <cstdlib>
#include <thread>

namespace tessaryn::optimizer::platform {

std::int32_t available_threads() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask is asked first, since it reflects CPU pinning.
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  // hardware_concurrency returns 0 when the count is unknown; the result is then 1.
  return hardware > 0 ? static_cast<std::int32_t>(hardware) : 1;
}

std::optional<std::string> environment_variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace tessaryn::optimizer::platform
