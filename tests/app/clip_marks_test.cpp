// The clip marks: clamped to the recording, kept in order, and the span they give an export.
#include "app/clip_marks.h"

#include <gtest/gtest.h>

#include "clip/clip_request.h"
#include "drive/drive.h"

namespace tarvix {
namespace {

TEST(ClipMarks, WithoutMarksTheSpanIsTheWholeRecording) {
  ClipMarks marks;
  marks.Reset(30000);
  EXPECT_FALSE(marks.Any());
  EXPECT_EQ(marks.Span().from_ms, 0);
  EXPECT_EQ(marks.Span().to_ms, kClipToEnd);
  EXPECT_FALSE(marks.StartShare());
  // One mark alone: the other end stays open.
  marks.SetStart(5000);
  EXPECT_EQ(marks.Span().from_ms, 5000);
  EXPECT_EQ(marks.Span().to_ms, kClipToEnd);
  marks.Reset(30000);
  marks.SetEnd(12000);
  EXPECT_EQ(marks.Span().from_ms, 0);
  EXPECT_EQ(marks.Span().to_ms, 12000);
  EXPECT_DOUBLE_EQ(*marks.EndShare(), 0.4);
}

TEST(ClipMarks, MarksSetAcrossEachOtherStartANewSpanAndMarksOnOnePlaceStay) {
  struct Case {
    const char* what;
    std::int64_t first_start, first_end;  // set in this order
    bool then_start;                      // the second step sets the start (else the end)
    std::int64_t then_ms;
    std::optional<std::int64_t> start, end;
  };
  const Case cases[] = {
      {"start before the end", 5000, 20000, true, 8000, 8000, 20000},
      {"start on the end", 5000, 20000, true, 20000, 20000, 20000},
      {"start after the end", 5000, 20000, true, 25000, 25000, std::nullopt},
      {"end after the start", 5000, 20000, false, 9000, 5000, 9000},
      {"end on the start", 5000, 20000, false, 5000, 5000, 5000},
      {"end before the start", 5000, 20000, false, 1000, std::nullopt, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClipMarks marks;
    marks.Reset(30000);
    marks.SetStart(c.first_start);
    marks.SetEnd(c.first_end);
    if (c.then_start) {
      marks.SetStart(c.then_ms);
    } else {
      marks.SetEnd(c.then_ms);
    }
    EXPECT_EQ(marks.Start(), c.start);
    EXPECT_EQ(marks.End(), c.end);
    if (marks.Start() && marks.End()) {
      EXPECT_LE(*marks.Start(), *marks.End());
    }
    // Marks on one place are a span of no length, never the whole recording.
    EXPECT_EQ(marks.Empty(), c.start && c.end && *c.start == *c.end);
  }
}

TEST(ClipMarks, MarksStayInsideTheRecording) {
  ClipMarks marks;
  marks.Reset(30000);
  marks.SetStart(-200);
  EXPECT_EQ(marks.Start(), 0);
  marks.SetEnd(45000);
  EXPECT_EQ(marks.End(), 30000);
  EXPECT_DOUBLE_EQ(*marks.EndShare(), 1.0);
  EXPECT_EQ(marks.Span().to_ms, kClipToEnd);
  // An end at the very beginning marks nothing, unless the start stands there too.
  marks.Reset(30000);
  marks.SetEnd(0);
  EXPECT_FALSE(marks.Any());
  marks.SetStart(0);
  marks.SetEnd(0);
  EXPECT_TRUE(marks.Empty());

  // Set before the length was known, then clamped to it; a start pushed onto the end goes.
  marks.Reset(0);
  marks.SetStart(40000);
  EXPECT_EQ(marks.Start(), 40000);
  EXPECT_FALSE(marks.StartShare());
  marks.SetLength(30000);
  EXPECT_EQ(marks.Start(), 30000);
  marks.Reset(0);
  marks.SetStart(35000);
  marks.SetEnd(40000);
  marks.SetLength(30000);
  EXPECT_FALSE(marks.Start());
  EXPECT_EQ(marks.End(), 30000);

  // Another recording clears them.
  marks.SetStart(1000);
  marks.Reset(10000);
  EXPECT_FALSE(marks.Any());
}

TEST(ClipMarks, InADriveOneMarkAloneKeepsToItsRecordingAndNoMarkMeansTheRecordingShown) {
  // Three minute-long recordings, the third after a 20 s gap.
  Drive drive;
  for (std::int64_t offset : {0, 60000, 140000}) drive.parts.push_back(DrivePart{"", {}, offset, 60000, true});
  struct Case {
    const char* what;
    std::optional<std::int64_t> start, end;
    std::size_t current;
    std::int64_t from, to;
  };
  const Case cases[] = {
      {"no marks: the recording shown", std::nullopt, std::nullopt, 1, 60000, 120000},
      {"a start alone: to the end of its recording", 70000, std::nullopt, 0, 70000, 120000},
      {"an end alone: from the start of its recording", std::nullopt, 150000, 0, 140000, 150000},
      {"an end alone in a gap: from the start of the recording before", std::nullopt, 130000, 0, 60000, 130000},
      {"a start alone in a gap: to the end of the next recording", 125000, std::nullopt, 0, 125000, 200000},
      {"both: across the recordings", 50000, 170000, 2, 50000, 170000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClipMarks marks;
    marks.Reset(drive.DurationMs());
    if (c.start) marks.SetStart(*c.start);
    if (c.end) marks.SetEnd(*c.end);
    const MarkedSpan span = DriveSpanOfMarks(marks, drive, c.current);
    EXPECT_EQ(span.from_ms, c.from);
    EXPECT_EQ(span.to_ms, c.to);
  }
}

}  // namespace
}  // namespace tarvix
