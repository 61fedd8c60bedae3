#include "cp_sat/src/platform/free_heap.hpp"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define TESSARYN_HEAP_IS_THE_SANITIZERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARYN_HEAP_IS_THE_SANITIZERS 1
#endif
#endif

namespace tessaryn::cp_sat::platform {
namespace {

constexpr int kOwnPagesFrom = 256 * 1024;

}  // namespace

void return_free_heap_pages() {
  // Under AddressSanitizer the heap is the sanitizer's own: glibc's arenas were never set up,
  // and two threads that trim them first race their setup and crash.
#ifndef TESSARYN_HEAP_IS_THE_SANITIZERS
  malloc_trim(0);
#endif
}

void return_large_blocks_when_freed() {
#ifndef TESSARYN_HEAP_IS_THE_SANITIZERS
  mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
#endif
}

}  // namespace tessaryn::cp_sat::platform
