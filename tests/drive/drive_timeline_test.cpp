// The drive timeline's geometry: columns and moments, and the stretches it shows.
#include "drive/drive_timeline.h"

#include <gtest/gtest.h>

namespace tarvix {
namespace {

TEST(DriveTimeline, AClickedColumnIsTheMomentDrawnThere) {
  // A drive of 151 s on 151 columns: a second a column; on 100 columns, 1.51 s.
  struct Case {
    int width;
    std::int64_t drive_ms;
    int x;
  } cases[] = {{151, 0, 0}, {151, 60999, 60}, {151, 61000, 61}, {151, 151000, 150}, {151, 999999, 150},
               {151, -5, 0}, {100, 75500, 50}, {1, 70000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drive_ms);
    EXPECT_EQ(TimelineXOf(c.drive_ms, 151000, c.width), c.x);
    // The moment under a column is drawn in that column.
    EXPECT_EQ(TimelineXOf(DriveMsAtTimelineX(c.x, c.width, 151000), 151000, c.width), c.x);
  }
  EXPECT_EQ(DriveMsAtTimelineX(61, 151, 151000), 61500);
  EXPECT_EQ(DriveMsAtTimelineX(500, 151, 151000), 150500) << "beyond the strip: its last column";
  EXPECT_EQ(DriveMsAtTimelineX(3, 0, 151000), 0);
  EXPECT_EQ(TimelineXOf(1000, 0, 151), 0) << "a drive without length";
}

TEST(DriveTimeline, RecordingsAndTheirGapsAndEventsHaveTheirColumns) {
  Drive drive;
  drive.parts = {{"a", {}, 0, 60000, true}, {"b", {}, 90000, 60000, true}};  // 30 s apart
  drive.events = {{"e", {}, 100000, 0, false}};                                // its length unknown
  const std::vector<TimelineSegment> segments = TimelineSegments(drive, 150);
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[0].left, 0);
  EXPECT_EQ(segments[0].right, 60);
  EXPECT_EQ(segments[1].left, 90) << "the gap stays empty";
  EXPECT_EQ(segments[1].right, 150) << "the last one reaches the end";
  EXPECT_TRUE(segments[2].event);
  EXPECT_EQ(segments[2].left, 100);
  EXPECT_EQ(segments[2].right, 101) << "an event without length is still seen";
  EXPECT_FALSE(segments[0].event);
}

}  // namespace
}  // namespace tarvix
