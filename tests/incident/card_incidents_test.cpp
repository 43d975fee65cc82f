// The incidents of a whole card as the window lists them and steps through them, on a card of the maker's drives.
#include "incident/card_incidents.h"

#include <gtest/gtest.h>

#include <cmath>

#include "incident/incident_steps.h"
#include "recording_kit/drive_card.h"
#include "support/temp_dir.h"

namespace tarvix {
namespace {

// Two drives ten minutes apart: the first of three recordings with a brake, a jolt right at its first join and a
// camera event, and a 20 s gap before its last recording; the second calm (a gentle stop, a GPS gap); and a camera
// event long after both, in no drive.
class CardIncidentsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    card_ = new test::TempDir;
    kit::DriveCardOptions options;
    kit::CardDrive first;
    first.recordings = 3;
    first.gaps = {0, 20};
    first.scenario.events = {{kit::ScenarioEventKind::kHardBrake, 30}, {kit::ScenarioEventKind::kJolt, 60}};
    first.camera_events = {100};
    kit::CardDrive second;
    second.recordings = 2;
    second.scenario.events = {{kit::ScenarioEventKind::kGentleStop, 20}, {kit::ScenarioEventKind::kGpsGap, 70, 10}};
    options.drives = {first, second};
    std::string error;
    ASSERT_TRUE(kit::MakeDriveCard(card_->path().string(), options, &error)) << error;
    ASSERT_TRUE(kit::ReadDriveCardTruth(card_->path().string(), &truth_));
    found_ = FindCardIncidents(card_->path().string(), IncidentThresholds{}, nullptr,
                               [](const CardIncidents& so_far) { steps_.push_back(so_far); });
  }
  static void TearDownTestSuite() {
    delete card_;
    card_ = nullptr;
  }
  static test::TempDir* card_;
  static kit::DriveCardTruth truth_;
  static CardIncidents found_;
  static std::vector<CardIncidents> steps_;
};
test::TempDir* CardIncidentsTest::card_ = nullptr;
kit::DriveCardTruth CardIncidentsTest::truth_;
CardIncidents CardIncidentsTest::found_;
std::vector<CardIncidents> CardIncidentsTest::steps_;

TEST_F(CardIncidentsTest, FindsEveryIncidentOfTheCardNewestFirstAndNothingOnTheCalmDrive) {
  ASSERT_EQ(found_.drives.size(), 2u);
  // The maker's incidents and its camera events in drives, each within a second; the calm drive has none.
  std::size_t expected = truth_.incidents.size();
  for (const auto& event : truth_.events) expected += event.drive >= 0 ? 1 : 0;
  ASSERT_EQ(found_.incidents.size(), expected);
  for (const auto& truth : truth_.incidents) {
    ASSERT_EQ(truth.drive, 0) << "the second drive is calm";
    bool seen = false;
    for (const CardIncident& f : found_.incidents) {
      if (f.drive == std::optional<std::size_t>(0) && IncidentKindText(f.incident.kind) == truth.kind &&
          std::abs(*f.incident.drive_ms / 1000.0 - truth.drive_seconds) <= 1.0)
        seen = true;
    }
    EXPECT_TRUE(seen) << truth.kind << " at " << truth.drive_seconds;
  }
  for (std::size_t i = 1; i < found_.incidents.size(); ++i)
    EXPECT_GE(IncidentClockMs(found_.incidents[i - 1].incident), IncidentClockMs(found_.incidents[i].incident));
}

TEST_F(CardIncidentsTest, TellsWhatItFoundAfterGroupingAndAfterEachDriveNewestFirst) {
  ASSERT_EQ(steps_.size(), 3u);  // grouped, the second (calm) drive read, the first read
  EXPECT_TRUE(steps_[0].incidents.empty());
  EXPECT_TRUE(steps_[1].incidents.empty());
  EXPECT_FALSE(steps_[0].complete);
  EXPECT_FALSE(steps_[1].complete);
  EXPECT_TRUE(steps_[2].complete);
  EXPECT_EQ(steps_[2].incidents.size(), found_.incidents.size());
  for (const CardIncidents& step : steps_) EXPECT_EQ(step.drives.size(), 2u);
}

TEST_F(CardIncidentsTest, StartsAFewSecondsBeforeAnIncidentInWhicheverRecordingHoldsThatMoment) {
  const Drive& drive = *found_.drives[0];
  ASSERT_EQ(drive.parts.size(), 3u);
  struct Case {
    const char* what;
    std::int64_t incident_drive_ms;
    std::size_t part;
    std::int64_t recording_ms;
  } cases[] = {
      {"within one recording", 30000, 0, 27000},
      {"just after a join: the recording before", 61000, 0, 58000},
      {"near the drive's start", 1000, 0, 0},
      // The third recording starts 20 s after the second ends (at 140 s): 3 s before 141 s lies in the gap.
      {"just after a gap: the next recording's start", 141000, 2, 0},
  };
  for (const Case& c : cases) {
    CardIncident incident;
    incident.drive = 0;
    incident.incident.drive_ms = c.incident_drive_ms;
    const IncidentStart start = StartBefore(found_, incident);
    EXPECT_EQ(start.drive, found_.drives[0]) << c.what;
    EXPECT_EQ(start.path, drive.parts[c.part].path) << c.what;
    EXPECT_EQ(start.recording_ms, c.recording_ms) << c.what;
    EXPECT_EQ(start.drive_ms, drive.parts[c.part].offset_ms + c.recording_ms) << c.what;
  }
  // A camera event in no drive plays on its own from its start.
  CardIncident loose;
  loose.incident.recording = "/card/Event/EVT_15_05_21_14_00_00.ts";
  const IncidentStart own = StartBefore(found_, loose);
  EXPECT_EQ(own.drive, nullptr);
  EXPECT_EQ(own.path, loose.incident.recording);
  EXPECT_EQ(own.recording_ms, 0);
}

TEST(IncidentSteps, NextAndPreviousFromWherePlaybackStands) {
  // Incidents at 100 s, 200 s and 205 s of the clock, newest first.
  std::vector<CardIncident> incidents(3);
  const std::int64_t at[] = {205000, 200000, 100000};
  for (std::size_t i = 0; i < 3; ++i) {
    incidents[i].incident.recording_start = RecordingClock{1970, 1, 1, 0, 0, 0};
    incidents[i].incident.recording_ms = at[i];
  }
  struct Case {
    std::int64_t now_ms;
    int direction;
    std::optional<std::int64_t> goes_to;  // the incident's clock
  } cases[] = {
      {0, +1, 100000},
      {97000, +1, 200000},   // just landed before the first: the next is the second
      {97400, +1, 200000},   // the players' report a little later still counts as that landing
      {150000, +1, 200000},
      {197000, +1, 205000},  // two close together: each is one step
      {202000, +1, std::nullopt},
      {197000, -1, 100000},  // just landed before the second: back to the first
      {150000, -1, 100000},
      {101000, -1, 100000},  // just passed: that one again
      {99000, -1, std::nullopt},  // 1 s before the first: nothing before it
      {300000, -1, 205000},
  };
  for (const Case& c : cases) {
    const std::optional<std::size_t> index = IncidentToGoTo(incidents, c.now_ms, c.direction);
    std::optional<std::int64_t> got;
    if (index) got = IncidentClockMs(incidents[*index].incident);
    EXPECT_EQ(got, c.goes_to) << "from " << c.now_ms << " direction " << c.direction;
  }
}

}  // namespace
}  // namespace tarvix
