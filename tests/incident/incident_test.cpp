// Incidents found in the maker's synthetic drives: each where and as strong as the maker made it, none on calm ones.
#include "incident/incident.h"

#include <gtest/gtest.h>

#include <cmath>

#include "recording_kit/drive_scenario.h"
#include "support/temp_dir.h"

namespace tarvix {
namespace {

using kit::ScenarioEvent;
using kit::ScenarioEventKind;
using kit::ScenarioOptions;

// Both the length of a slice and the duration given to its recording, so the recordings follow
// each other without a gap.
constexpr std::int32_t kRecordingMs = 60000;

// The scenario cut into consecutive one-minute recordings of one drive starting at 13:00:00.
struct CutDrive {
  Drive drive;
  std::vector<DriveSample> track;
  // Kept for its incidents, the truth that the detector's results are compared with.
  kit::Scenario scenario;
};

// Simulates a drive, slices its samples into recordings, groups these back into one drive and
// joins their tracks, so that detection runs on data that has passed through real file joins.
CutDrive Cut(const ScenarioOptions& options) {
  CutDrive cut;
  cut.scenario = kit::SimulateScenario(options);
  // Samples in one recording: at 10 per second, 60 * 10 = 600.
  const std::size_t per_recording = static_cast<std::size_t>(kRecordingMs / 1000 * options.samples_per_second);
  std::vector<CardRecording> recordings;
  std::vector<TelemetryTrack> tracks;
  for (std::size_t first = 0; first < cut.scenario.samples.size(); first += per_recording) {
    const int minute = static_cast<int>(first / per_recording);
    char name[64];
    // The start time is read back from this name, so the minute has to be right: sample 600 of 600
    // per recording gives minute 1, hence 13_01_00. A scenario longer than an hour would run past
    // minute 59.
    std::snprintf(name, sizeof name, "/card/Rec/20150521_001/Rec_15_05_21_13_%02d_00.ts", minute);
    recordings.push_back({name, RecordingKind::Rec, *RecordingStartOf(name), kRecordingMs});
    TelemetryTrack track;
    // The bound keeps a last, shorter slice inside the samples. GPS and g-sensor values are added
    // in pairs, so one index means the same moment in both.
    for (std::size_t i = first; i < std::min(first + per_recording, cut.scenario.samples.size()); ++i) {
      track.gps.push_back(cut.scenario.samples[i].gps);
      track.gsensor.push_back(cut.scenario.samples[i].gsensor);
    }
    // Goes in the same order as the recordings: tracks[i] belongs to recordings[i].
    tracks.push_back(std::move(track));
  }
  // Takes the first drive only; a recording grouped into another one would be missing from the
  // result.
  cut.drive = GroupDrives(recordings).drives.at(0);
  cut.track = BuildDriveTrack(cut.drive, tracks);
  return cut;
}

struct TrackCase {
  const char* name;
  ScenarioOptions options;
};

// 180 s make three recordings with joins at 60 s and 120 s, which is why the cases put jolts at 60
// and 119.9.
ScenarioOptions Drive3Minutes(std::vector<ScenarioEvent> events, bool tilted = false) {
  ScenarioOptions o;
  o.seconds = 180;
  o.events = std::move(events);
  o.tilted_mounting = tilted;
  return o;
}

TEST(IncidentDetection, FindsWhatTheMakerMadeWithinASecondAndNothingElse) {
  ScenarioOptions parked = Drive3Minutes({});
  parked.parked = true;
  const TrackCase cases[] = {
      {"a brake from 60 to 5 km/h in 3 s", Drive3Minutes({{ScenarioEventKind::kHardBrake, 30}})},
      {"a 2.5 g jolt", Drive3Minutes({{ScenarioEventKind::kJolt, 75}})},
      {"a 2.5 g jolt, the camera turned and tilted", Drive3Minutes({{ScenarioEventKind::kJolt, 75}}, true)},
      {"a jolt at a file's join", Drive3Minutes({{ScenarioEventKind::kJolt, 60}})},
      {"a jolt just before a file's join", Drive3Minutes({{ScenarioEventKind::kJolt, 119.9}})},
      {"hard acceleration and a sharp turn",
       Drive3Minutes({{ScenarioEventKind::kHardAcceleration, 20}, {ScenarioEventKind::kSharpTurn, 100}})},
      {"a gentle stop", Drive3Minutes({{ScenarioEventKind::kGentleStop, 50}})},
      {"a parked car with GPS noise", parked},
      {"a GPS gap while driving", Drive3Minutes({{ScenarioEventKind::kGpsGap, 40, 10}})},
      {"a calm drive, the camera turned and tilted", Drive3Minutes({}, true)},
  };
  for (const TrackCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CutDrive cut = Cut(c.options);
    const std::vector<Incident> found = DetectIncidents(cut.drive, cut.track, IncidentThresholds{});
    std::string found_text;
    for (const Incident& i : found)
      found_text += std::string(IncidentKindText(i.kind)) + " at " + std::to_string(*i.drive_ms) + " ms; ";
    // Adds the list of what was found to a failure message, since a wrong count alone would not
    // tell which incident is extra or lacking.
    SCOPED_TRACE(found_text);
    // Has to stop the test on a mismatch, because the loop below indexes both lists with k. For a
    // drive without incidents this is the whole check.
    ASSERT_EQ(found.size(), cut.scenario.incidents.size());
    // Pairs by position, so the detector must report incidents in the scenario's order.
    for (std::size_t k = 0; k < found.size(); ++k) {
      const kit::ScenarioIncident& truth = cut.scenario.incidents[k];
      const Incident& incident = found[k];
      EXPECT_EQ(IncidentKindText(incident.kind), truth.kind);
      EXPECT_NEAR(*incident.drive_ms / 1000.0, truth.at_seconds, 1.0);
      // The margin is 15 % of the true strength: 2.5 g allows 2.125 to 2.875. A missing severity
      // counts as 0 and so falls outside it.
      EXPECT_NEAR(incident.severity_g.value_or(0), truth.severity_g, 0.15 * truth.severity_g);
      // The recording that holds the moment, and the moment in it.
      const auto place = PlaceInDrive(cut.drive, *incident.drive_ms);
      ASSERT_TRUE(place);
      EXPECT_EQ(incident.recording, cut.drive.parts[place->part].path);
      EXPECT_EQ(incident.recording_ms, place->time_ms);
      EXPECT_TRUE(incident.position);
    }
  }
}

// The second 60 s into the drive could be read as the end of the first recording or the start of
// the next. It must be the latter, at exactly 0 ms, where the general test above allows a second
// of error.
TEST(IncidentDetection, AJoltAtAJoinBelongsToTheRecordingThatHoldsIt) {
  const CutDrive cut = Cut(Drive3Minutes({{ScenarioEventKind::kJolt, 60}}));
  const std::vector<Incident> found = DetectIncidents(cut.drive, cut.track, IncidentThresholds{});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].recording, cut.drive.parts[1].path);
  EXPECT_EQ(found[0].recording_ms, 0);
  EXPECT_EQ(IncidentClockText(found[0]), "2015-05-21 13:01:00.0");
}

TEST(IncidentDetection, ThresholdsDecideAndCameraEventsAreIncidents) {
  CutDrive cut = Cut(Drive3Minutes({{ScenarioEventKind::kHardBrake, 30}}));
  IncidentThresholds strict;
  // From 60 to 5 km/h is 15.3 m/s, lost in 3 s: about 5.1 m/s², or 0.52 g.
  strict.hard_braking_g = 0.6;  // the brake's 0.52 g is under it
  EXPECT_TRUE(DetectIncidents(cut.drive, cut.track, strict).empty());

  const char* event_path = "/card/Event/Event_15_05_21_13_01_30.ts";
  // 13:01:30 lies 90 s after the drive's start at 13:00:00, hence 90000.
  cut.drive.events.push_back({event_path, *RecordingStartOf(event_path), 90000, 20000});
  const std::vector<Incident> found = DetectIncidents(cut.drive, cut.track, strict);
  // The camera event is reported whatever the thresholds are, while the brake stays filtered out.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].kind, IncidentKind::kCameraEvent);
  EXPECT_EQ(found[0].drive_ms, 90000);
  // The event's own file, not the drive's second recording, which also covers that moment.
  EXPECT_EQ(found[0].recording, event_path);
  EXPECT_FALSE(found[0].severity_g);
  // The drive's track is the only telemetry passed in, so the position comes from there.
  EXPECT_TRUE(found[0].position);
  EXPECT_EQ(IncidentClockText(found[0]), "2015-05-21 13:01:30.0");
}

TEST(IncidentThresholds, AreKeptAmongTheUsersSettings) {
  test::TempDir dir;
  // An explicit path keeps the test away from the settings of whoever runs it.
  UserSettings settings((dir.path() / "settings").string());
  EXPECT_EQ(ReadIncidentThresholds(settings).hard_braking_g, IncidentThresholds{}.hard_braking_g);
  IncidentThresholds mine;
  mine.hard_braking_g = 0.45;
  mine.impact_g = 2.25;
  StoreIncidentThresholds(mine, settings);
  ASSERT_TRUE(settings.Save());
  // A second object on the same path, so the values can only come from the saved file.
  UserSettings again((dir.path() / "settings").string());
  ASSERT_TRUE(again.Load());
  // Compared exactly: 0.45 has no exact binary form, so the stored text needs enough digits to
  // give the same double back.
  EXPECT_EQ(ReadIncidentThresholds(again).hard_braking_g, 0.45);
  EXPECT_EQ(ReadIncidentThresholds(again).impact_g, 2.25);
  // Nonsense keeps the default.
  for (const char* bad : {"", "abc", "0", "-1", "0.3g", "1e9", "nan"}) {
    // Text after the number, as in "0.3g", and numbers out of range, as in "1e9", are refused like
    // plain words. "nan" needs care, as comparisons such as nan <= 0 are false.
    again.Set(kSharpTurnKey, bad);
    EXPECT_EQ(ReadIncidentThresholds(again).sharp_turn_g, IncidentThresholds{}.sharp_turn_g) << bad;
  }
}

}  // namespace
}  // namespace tarvix
