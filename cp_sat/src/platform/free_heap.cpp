#include "cp_sat/src/platform/free_heap.hpp"

#include <malloc.h>

namespace tessaryn::cp_sat::platform {

void return_free_heap_pages() { malloc_trim(0); }

}  // namespace tessaryn::cp_sat::platform
