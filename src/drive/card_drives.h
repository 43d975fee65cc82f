#pragma once
// The drives of a memory card: its continuous and event recordings found on it, their starts from their names and
// their lengths from the two ends of each file, grouped into drives.
#include <atomic>
#include <string>
#include <vector>

#include "drive/drive.h"

namespace tarvix {

// The continuous recordings in the date folders below Rec and the event recordings in Event, each with its start
// (from its name) and length. Parking recordings, hidden files and names that carry no start time are left out.
std::vector<CardRecording> ReadCardRecordings(const std::string& card_root, const std::atomic<bool>* cancel = nullptr);

// ReadCardRecordings grouped into drives (GroupDrives).
DriveGrouping ReadCardDrives(const std::string& card_root, const std::atomic<bool>* cancel = nullptr);

}  // namespace tarvix
