#pragma once
// An event recording of the recording maker long enough that a window test never sees it end (ending starts the
// next recording, and between the two nothing plays).
#include <filesystem>

namespace tarvix::test {

inline constexpr const char* kLongEventName = "Event_15_05_21_13_09_12.ts";

// A minute long, made once per build of the maker and shared by every test process; read only. Front camera
// reddish, rear camera bluish.
std::filesystem::path SharedLongRecording();

// A card folder below `root` whose Event folder holds that recording alone.
void CopyLongRecordingCard(const std::filesystem::path& root);

}  // namespace tarvix::test
