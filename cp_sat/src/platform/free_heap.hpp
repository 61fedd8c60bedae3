#pragma once

namespace tessaryn::cp_sat::platform {

// Gives the heap's free pages back to the system, those of every thread's arena too: memory a
// large model freed stays counted in the process's resident size until then.
void return_free_heap_pages();

// Has the heap give every block of at least a quarter megabyte pages of its own, returned to
// the system when the block is freed. Left to itself, glibc raises that size to the largest
// such block freed so far (up to 32 MB), and the rounds' programs, domains and solutions below
// it stay resident once freed, fragmented over the threads' arenas: 60-100 MB on the largest
// models. For the whole process, from the first call on.
void return_large_blocks_when_freed();

}  // namespace tessaryn::cp_sat::platform
