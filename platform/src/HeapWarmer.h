// Fresh memory costs a page fault for every 4 KB at its first write, and SDL zeroes every surface it
// makes on the game thread: a 640 x 480 picture is 300 faults, several milliseconds on a virtual
// machine. Big blocks are therefore kept in the heap (reused after a free instead of being unmapped),
// the heap is grown ahead of use, and workers write each new page of it once, so that the game
// thread's pictures and screens land on memory that is already there.
#pragma once

#include <cstddef>

namespace Platform::HeapWarmer {

// Grows the heap by at least bytes (under 32 MB) past what is in use and starts shared workers writing each
// free page at its top once (after an earlier warming has ended). Does nothing where the heap is not glibc's
// own (under a sanitizer's allocator). Returns the bytes being warmed.
std::size_t Warm(std::size_t bytes);

// The first call warms bytes; later calls do nothing (DxLib_Init may come again in one process).
void WarmOnce(std::size_t bytes);

// Once a frame: when the heap has grown past what was warmed, warms the new part on workers (unless
// a warming is still at work). Cheap when nothing grew.
void Follow();

// Waits until every page has been written.
void Wait();

} // namespace Platform::HeapWarmer
