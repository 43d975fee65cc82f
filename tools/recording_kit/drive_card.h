#pragma once
// A memory card of whole drives: each drive simulated with its incidents (drive_scenario.h) and cut into
// consecutive recordings with chosen gaps between them, with event recordings where the camera would write them,
// and the truth of it all in "drive-card.truth" at the card's root.
//
// The truth file, one CSV line per fact:
//   drive,INDEX,START,END,RECORDINGS,DISTANCE_KM,TOP_KMH,AVERAGE_KMH   (times "YYYY-MM-DD hh:mm:ss")
//   recording,DRIVE_INDEX,RELATIVE_PATH                                  (continuous recordings, in order)
//   event,DRIVE_INDEX,RELATIVE_PATH,DRIVE_SECONDS                        (event recordings; -1: in no drive)
//   incident,DRIVE_INDEX,KIND,DRIVE_SECONDS,SEVERITY_G                   (what the simulation made, in time order)
#include <string>
#include <vector>

#include "library/recording_time.h"
#include "recording_kit/drive_scenario.h"

namespace tarvix::kit {

struct CardDrive {
  int recordings = 3;
  std::vector<double> gaps;           // whole seconds from the end of recording k to the start of k + 1 (default 0)
  ScenarioOptions scenario;           // its length is set from the recordings
  std::vector<double> camera_events;  // drive seconds at which the camera writes an event recording
};

struct DriveCardOptions {
  RecordingClock start{2015, 5, 21, 13, 0, 0};
  double recording_seconds = 60;  // whole seconds
  int width = 160;
  int height = 90;
  int fps = 5;
  double seconds_between_drives = 600;
  std::vector<CardDrive> drives;
  // Each recording's pictures carry the frame code (video_source.h), counting the frames of the drive from its
  // start: recording k of a drive begins with frame (its start in the drive) × fps.
  bool frame_codes = false;
};

bool MakeDriveCard(const std::string& folder, const DriveCardOptions& options, std::string* error);

struct DriveCardTruth {
  struct DriveTruth {
    std::string start, end;
    int recordings = 0;
    double distance_km = 0, top_kmh = 0, average_kmh = 0;
    std::vector<std::string> paths;  // relative to the card root
  };
  struct EventTruth {
    int drive = -1;
    std::string path;
    double drive_seconds = 0;
  };
  struct IncidentTruth {
    int drive = -1;
    std::string kind;
    double drive_seconds = 0;
    double severity_g = 0;
  };
  std::vector<DriveTruth> drives;
  std::vector<EventTruth> events;
  std::vector<IncidentTruth> incidents;
};

bool ReadDriveCardTruth(const std::string& card_folder, DriveCardTruth* truth);

}  // namespace tarvix::kit
