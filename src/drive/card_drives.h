#pragma once
// The drives of a memory card: its continuous and event recordings found on it, their starts from their names and,
// where grouping needs them, their lengths from the two ends of each file, grouped into drives.
#include <atomic>
#include <string>
#include <vector>

#include "drive/drive.h"

namespace tarvix {

// The continuous recordings in the date folders below Rec and the event recordings in Event, each with its start
// from its name, lengths not read yet. Parking recordings, hidden files and names that carry no start time are
// left out.
std::vector<CardRecording> ReadCardRecordings(const std::string& card_root);

// The card's recordings grouped into drives (GroupDrives). The lengths grouping needs are read on a few threads,
// many reads asked of the storage at once; the others are left for ReadUnknownLengths. Where the next recording
// starts less than half a minute too late to join whatever the length, the recording's size is taken to show that
// it lasts long enough when it holds at least twice what the card's fastest recording read (the drives' ends,
// read first) writes in that time; only the rest are read. A cancel flag set by another thread stops it (nothing
// is grouped then).
DriveGrouping ReadCardDrives(const std::string& card_root, const std::atomic<bool>* cancel = nullptr);

}  // namespace tarvix
