#pragma once
// Work in the background that reads much of a disk gives way to reads someone waits for (a player starting).

namespace tarvix {

// Puts the calling thread's disk reads in the idle class: the disk serves them when nothing else asks. Returns
// false where the system does not allow it; the reads then go on as before.
bool LowerThisThreadsDiskPriority();
// Makes the calling thread ten steps nicer than it is (at most the nicest): it takes a processor core when the
// threads that play need less than all of them. Returns false where the system does not allow it.
bool LowerThisThreadsProcessorPriority();

}  // namespace tarvix
