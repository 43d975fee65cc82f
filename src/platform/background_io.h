#pragma once
// Work in the background that reads much of a disk gives way to reads someone waits for (a player starting).

namespace tarvix {

// Puts the calling thread's disk reads in the idle class: the disk serves them when nothing else asks. Returns
// false where the system does not allow it; the reads then go on as before.
bool LowerThisThreadsDiskPriority();

}  // namespace tarvix
