#pragma once

namespace tessaryn::cp_sat::platform {

// Gives the heap's free pages back to the system, those of every thread's arena too: memory a
// large model freed stays counted in the process's resident size until then.
void return_free_heap_pages();

}  // namespace tessaryn::cp_sat::platform
