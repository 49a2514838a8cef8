// Memory the allocator keeps after large work is freed. glibc keeps freed memory in each
// thread's arena for reuse; after a catalogue build or a catalogue-wide computation that is
// hundreds of megabytes the process still counts as its own.
#pragma once

namespace tavoro::fw {

// Any thread. Gives the free memory of every arena back to the system on a thread of its own
// (trimming a few hundred megabytes takes a quarter of a second); a call while one runs asks
// for one more pass after it.
void releaseFreedMemorySoon();

// How many passes have run (for tests).
int freedMemoryReleases();

} // namespace tavoro::fw
