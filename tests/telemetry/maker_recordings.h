#pragma once
// Recordings made by the built recording maker, for tests that need real two-channel streams.
// The ffmpeg part is made once per build and shared; each variant only adds telemetry to it.
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tarvix::test {

struct RunResult {
  int status = -1;  // exit status, -1 when the program could not run or did not exit normally
  std::string out;
  std::string err;
};

// Runs a program with its arguments (no shell) and collects what it prints.
RunResult RunProgram(const std::vector<std::string>& argv);

// "make-recording video OUT" of a 320x180 two-channel video with audio, its frame counters after LABEL, with that
// many B-frames between reference pictures.
RunResult MakeVideo(const std::filesystem::path& out, int seconds, const std::string& label, int bframes = 0);

// A three-second video made by MakeVideo on first use and shared.
std::filesystem::path SharedVideo();

// "make-recording recording DIR/NAME --video <shared video> OPTIONS..."; the ground truth lies at
// DIR/NAME with the extension ".truth". Fails the test when the maker fails.
std::filesystem::path MakeTestRecording(const TempDir& dir, const std::string& name,
                                        const std::vector<std::string>& options);

}  // namespace tarvix::test
