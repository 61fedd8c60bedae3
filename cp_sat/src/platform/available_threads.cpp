/*
 * Derives a thread count of at least 1; the affinity call fails where the kernel's CPU mask is
 * larger than cpu_set_t, and the hardware count then stands in.
 */
#include "cp_sat/src/platform/available_threads.hpp"

#include <sched.h>

#include <thread>

namespace tessaryn::cp_sat::platform {

std::int32_t available_threads() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? static_cast<std::int32_t>(hardware) : 1;
}

}  // namespace tessaryn::cp_sat::platform
