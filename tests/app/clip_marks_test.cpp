// The clip marks: clamped to the recording, kept in order, and the span they give an export.
#include "app/clip_marks.h"

#include <gtest/gtest.h>

#include "clip/clip_request.h"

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

}  // namespace
}  // namespace tarvix
