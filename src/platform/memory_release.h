#pragma once
// Keeping the C library's heap from growing over a long session. The media library starts and ends threads for
// every recording; each thread that allocates gets a heap arena of its own, and memory freed there is kept for
// reuse, so a program that plays recording after recording grows by what every generation of threads left behind.
namespace tarvix {

// Caps the number of arenas; called first thing in main, before any thread exists.
void LimitHeapArenas();
// Hands the freed parts of every arena back to the system. Takes a few milliseconds: not on the GUI thread.
void ReturnFreedHeapMemory();

}  // namespace tarvix
