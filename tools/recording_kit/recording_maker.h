#pragma once
// Makes one complete test recording (video from ffmpeg, telemetry inserted by us) with its ground
// truth, and lays out a whole demo memory card of them.
#include <string>

#include "recording_kit/drive_simulator.h"
#include "recording_kit/telemetry_inserter.h"
#include "recording_kit/video_source.h"

namespace tarvix::kit {

struct RecordingOptions {
  VideoOptions video;
  std::string video_source;  // an existing two-channel stream to use instead of running ffmpeg
  DriveOptions drive;
  InsertOptions insert;
  bool with_telemetry = true;
};

// Writes the recording to `path` and its ground truth to `truth_path` (skipped when empty).
bool MakeRecording(const RecordingOptions& options, const std::string& path, const std::string& truth_path,
                   std::string* error);

// The ground truth's default place beside a recording: "NAME.ts" gives "NAME.truth", a name the
// viewer does not take for a recording.
std::string DefaultTruthPath(const std::string& recording_path);

// Length and picture size of a demo card's recordings. The default is a card worth watching: long
// enough to see a drive, its braking event and the next recording; tests ask for short ones.
struct DemoCardOptions {
  double seconds = 24.0;
  int width = 640;
  int height = 360;
};

// A demo card below `folder`: Rec/<date folder>/Rec_..., Event/Event_..., Parking/Parking_...,
// setting/setup.old and the Camera/normal marker folder.
bool MakeDemoCard(const std::string& folder, const DemoCardOptions& options, std::string* error);

}  // namespace tarvix::kit
