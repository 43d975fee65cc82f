/*
 * Checks how telemetry gets from loaded records to what the window draws: choosing a sample for a
 * playback position, turning its GPS and acceleration values into text, and plotting the graph
 * with its marker. The tracks are built in memory, so no recording is opened. Two kinds of
 * expected value are used: tables worked out by hand, and slower reference calculations such as
 * SpanShownByTheDisplay and test::EveryPoint, which the display code has to match. The tests share
 * only constants and builder functions, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "telemetry/degrees_text.h"
#include "telemetry/gsensor_graph.h"
#include "telemetry/gsensor_graph_reference.h"
#include "telemetry/record_builders.h"
#include "telemetry/telemetry_sample.h"
#include "telemetry/telemetry_texts.h"

namespace tarvix {
namespace {

using test::Gps;
using test::GSensor;

// NaN fails every ordered comparison, so a range check written as "reject if below or above" would
// let it through. The tables below use it together with the infinities for that reason.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A track whose sample i has speed i knots and A0 = i × 0.0039 g (i counts), so a shown value names its sample.
TelemetryTrack NumberedTrack(int n) {
  // The extra 0.0001 g keeps each value just above a whole count, because the conversion to counts
  // drops the fraction. Sample 5 holds 0.0196 g, which is 5.03 counts and shows as 5; without the
  // offset, rounding in the double could land just under 5 and show 4. The length of the track is
  // not set here, so tests that work with time set duration_ms themselves.
  TelemetryTrack track;
  track.result = TelemetryReadResult::kRead;
  for (int i = 0; i < n; ++i) {
    track.gps.push_back(Gps(3720.6339, 12706.3599, i));
    track.gsensor.push_back(GSensor(i * 0.0039 + 0.0001, 0, 0));
  }
  return track;
}

// Position 0.99 of 10 samples gives 9.9 and so index 9, while 1.0 gives 10 and is held at 9.
// Positions below the range and NaN give 0, those above it give the last sample, and a count of
// zero or less gives -1. Half of 2^40 samples is 2^39, which does not fit in 32 bits, so the index
// stops one below the largest int32.
TEST(SampleIndex, PositionPicksFloorOfPositionTimesCountWithinTheSamples) {
  struct Case {
    double position;
    std::int64_t count;
    std::int32_t index;
  } const cases[] = {
      {0.0, 10, 0},      {0.05, 10, 0},  {0.1, 10, 1},         {0.99, 10, 9},
      {1.0, 10, 9},      {1.0, 1, 0},    {0.5, 1, 0},          {0.999999999999, 3, 2},
      {-0.5, 10, 0},     {-kInf, 10, 0}, {kNaN, 10, 0},        {1.5, 10, 9},
      {kInf, 10, 9},     {1e300, 10, 9}, {0.5, 0, -1},         {0.5, -4, -1},
      {0.5, 1LL << 40, std::numeric_limits<std::int32_t>::max() - 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SampleIndexForPosition(c.position, c.count), c.index) << c.position << " of " << c.count;
  }
}

// The samples the display shows while the playback position runs through [from_ms, to_ms), found by asking the
// display's own rule at every 1/64 ms (exact in binary, so positions on sample boundaries are asked too).
SampleSpan SpanShownByTheDisplay(const TelemetryTrack& track, std::int64_t from_ms, std::int64_t to_ms) {
  // The track must hold samples: without them the index would be -1, which turns into a huge
  // number when cast to size_t. The range is cut to the recording first, since the display rule
  // would otherwise clamp outside positions to the first or last sample and count them as shown.
  std::optional<std::size_t> first;
  std::size_t last = 0;
  const std::int64_t from = std::max<std::int64_t>(from_ms, 0) * 64;
  const std::int64_t to = std::min<std::int64_t>(to_ms, track.duration_ms) * 64;
  // The end is left out, so the last position asked is 1/64 ms before it. Indexes never fall as
  // the position grows, which is why the first and last ones seen describe the whole span.
  for (std::int64_t tick = from; tick < to; ++tick) {
    const double position = static_cast<double>(tick) / 64.0 / track.duration_ms;
    const auto count = static_cast<std::int64_t>(track.gps.size());
    const auto i = static_cast<std::size_t>(SampleIndexForPosition(position, count));
    if (!first) first = i;
    last = i;
  }
  return first ? SampleSpan{*first, last + 1} : SampleSpan{0, 0};
}

TEST(SampleSpan, ATimeRangeHoldsExactlyTheSamplesTheDisplayShowsDuringIt) {
  // 7 samples over 1000 ms: no boundary falls on a whole millisecond; 8 over 1200 ms: every one does (150 ms).
  for (const auto& [count, duration] : std::vector<std::pair<int, std::int32_t>>{{7, 1000}, {8, 1200}, {1, 500}}) {
    TelemetryTrack track = NumberedTrack(count);
    track.duration_ms = duration;
    // Ranges start before the recording and run past its end, so clamping is covered on both
    // sides. The 25 ms step also lands on every 150 ms boundary of the 8-sample track.
    for (std::int64_t from = -50; from <= duration + 50; from += 25) {
      for (std::int64_t to = from; to <= duration + 100; to += 25) {
        const SampleSpan span = SampleSpanForTimeRange(track, from, to);
        const SampleSpan shown = SpanShownByTheDisplay(track, from, to);
        // An empty span may stand at any index, so only its emptiness is compared, not where it
        // lies.
        if (shown.first == shown.end) {
          EXPECT_EQ(span.first, span.end) << from << ".." << to << " of " << count;
          continue;
        }
        EXPECT_EQ(span.first, shown.first) << from << ".." << to << " of " << count;
        EXPECT_EQ(span.end, shown.end) << from << ".." << to << " of " << count;
      }
    }
  }
}

// With 8 samples over 1200 ms each lasts 150 ms, so the range 150 to 300 holds sample 1 alone and
// its end is 2. A range that starts at the very end of the recording is empty, as is any range of
// a track without a length or without samples.
TEST(SampleSpan, EmptyWithoutSamplesOrALengthAndTheWholeTrackForTheWholeRecording) {
  TelemetryTrack track = NumberedTrack(8);
  track.duration_ms = 1200;
  EXPECT_EQ(SampleSpanForTimeRange(track, 0, 1200).first, 0u);
  EXPECT_EQ(SampleSpanForTimeRange(track, 0, 1200).end, 8u);
  EXPECT_EQ(SampleSpanForTimeRange(track, 150, 300).end, 2u);  // 300 is where sample 2 begins
  const SampleSpan after_the_end = SampleSpanForTimeRange(track, 1200, 5000);
  EXPECT_EQ(after_the_end.first, after_the_end.end);
  track.duration_ms = 0;
  const SampleSpan no_length = SampleSpanForTimeRange(track, 0, 1000);
  EXPECT_EQ(no_length.first, no_length.end);
  TelemetryTrack empty;
  empty.duration_ms = 1000;
  EXPECT_EQ(SampleSpanForTimeRange(empty, 0, 1000).end, 0u);
}

// Position 0.55 of 10 samples is 5.5, so sample 5 is due. Its speed, its index and its A0 count
// are all 5, which shows that the GPS and acceleration parts come from the same sample.
TEST(UpdateTelemetry, ShowsTheSampleOfThePlaybackPositionAndNeverOnePastTheLast) {
  const TelemetryTrack track = NumberedTrack(10);
  for (const auto& [position, index] : std::vector<std::pair<double, int>>{{0.0, 0}, {0.55, 5}, {1.0, 9}}) {
    const TelemetryUpdate update = UpdateTelemetry(track, FileType::Ts, position);
    ASSERT_TRUE(update.fix && update.gsensor) << position;
    EXPECT_EQ(update.fix->speed_knots, index);
    EXPECT_EQ(update.gsensor->index, index);
    EXPECT_EQ(update.gsensor->counts[0], index);
  }
}

// The second half passes a track that does have records, so it is the file type alone that leaves
// the update empty.
TEST(UpdateTelemetry, NothingWithoutRecordsOrForARecordingThatIsNotATransportStream) {
  const TelemetryUpdate empty = UpdateTelemetry(TelemetryTrack{}, FileType::Ts, 0.5);
  EXPECT_FALSE(empty.fix);
  EXPECT_FALSE(empty.gsensor);
  for (FileType type : {FileType::Mp4, FileType::Other}) {
    const TelemetryUpdate other = UpdateTelemetry(NumberedTrack(3), type, 0.5);
    EXPECT_FALSE(other.fix);
    EXPECT_FALSE(other.gsensor);
  }
}

// At position 1.0 the four GPS records give sample 3 while the two acceleration records give
// sample 1. Clearing one array drops only its own half of the update.
TEST(UpdateTelemetry, UnequalArraysAreNeverReadPastTheirEnds) {
  TelemetryTrack track = NumberedTrack(4);
  track.gsensor.resize(2);
  TelemetryUpdate update = UpdateTelemetry(track, FileType::Ts, 1.0);
  EXPECT_EQ(update.fix->speed_knots, 3);
  EXPECT_EQ(update.gsensor->index, 1);
  track.gps.clear();
  update = UpdateTelemetry(track, FileType::Ts, 1.0);
  EXPECT_FALSE(update.fix);
  EXPECT_EQ(update.gsensor->index, 1);
}

// The start position is in the same degrees-and-minutes form as a record: 3720.6339 is 37 degrees
// and 20.6339 minutes, and 20.6339 / 60 = 0.343898. Southern and western records come out
// negative, and a default sample has index -1, which no real sample can have.
TEST(LoadOnOpen, FirstRecordOrTheStartPositionWithoutTelemetry) {
  const PositionTexts none = PositionDisplayTexts(FixOnOpen(TelemetryTrack{}), SpeedUnit::kKmh);
  EXPECT_EQ(none.latitude, "37.343898");
  EXPECT_EQ(none.longitude, "127.105998");
  EXPECT_EQ(none.speed, "  0");

  TelemetryTrack track = NumberedTrack(3);
  track.gps[0] = Gps(3500, 12900, 10, 'S', 'W');
  const GpsFix fix = FixOnOpen(track);
  EXPECT_EQ(fix.latitude_nmea, -3500);
  EXPECT_EQ(fix.longitude_nmea, -12900);
  EXPECT_EQ(fix.speed_knots, 10);
  EXPECT_EQ(GSensorSample{}.index, -1);
}

TEST(PositionDisplay, RangeChecksHemispheresAndUnits) {
  struct Case {
    GpsRecord record;
    SpeedUnit unit;
    const char* latitude;
    const char* longitude;
    const char* speed;
  } const cases[] = {
      {Gps(3720.6339, 12706.3599, 10), SpeedUnit::kKmh, "37.343898", "127.105998", " 18"},
      {Gps(3720.6339, 12706.3599, 10), SpeedUnit::kMph, "37.343898", "127.105998", " 11"},
      {Gps(3720.6339, 12706.3599, 10, 'S', 'W'), SpeedUnit::kKmh, "-37.343898", "-127.105998", " 18"},
      {Gps(9000.5, -18000.5, 301), SpeedUnit::kKmh, "0.000000", "0.000000", "  0"},
      {Gps(9000.5, 18000.5, 0, 'S', 'W'), SpeedUnit::kKmh, "0.000000", "0.000000", "  0"},
      {Gps(9000, 18000, 300), SpeedUnit::kKmh, "90.000000", "180.000000", "555"},
      {Gps(9000, 18000, 300), SpeedUnit::kMph, "90.000000", "180.000000", "345"},
      {Gps(1e308, -1e308, -1), SpeedUnit::kKmh, "0.000000", "0.000000", "  0"},
      {Gps(kNaN, kNaN, kNaN), SpeedUnit::kKmh, "0.000000", "0.000000", "  0"},
      {Gps(kInf, -kInf, kInf), SpeedUnit::kMph, "0.000000", "0.000000", "  0"},
  };
  for (const auto& c : cases) {
    const GpsFix fix = FixOfRecord(c.record);
    const PositionTexts texts = PositionDisplayTexts(fix, c.unit);
    EXPECT_EQ(texts.latitude, c.latitude) << c.record.latitude;
    EXPECT_EQ(texts.longitude, c.longitude) << c.record.longitude;
    EXPECT_EQ(texts.speed, c.speed) << c.record.speed_knots;
    // The map marker gets exactly the texts the window shows.
    EXPECT_EQ(MovePosArguments(fix.latitude_nmea, fix.longitude_nmea),
              (std::vector<std::string>{texts.latitude, texts.longitude}));
  }
}

// One count is 0.0039 g and the fraction is dropped toward zero: 1.0 g is 256.4 and gives 256,
// -0.05 g is -12.8 and gives -12. The text shows up to 9999 counts either way, so 38.9962 g still
// appears while 39.0001 g, which is 10000 counts, reads 0000.
TEST(GSensorDisplay, CountsTextsAndResets) {
  struct Case {
    double a0, a1, a2;
    const char* x;  // from A2
    const char* y;  // from A1
    const char* z;  // from A0
  } const cases[] = {
      {1.0, 0, 0, "X:0000", "Y:0000", "Z:0256"},
      {0, -0.05, 40.0, "X:0000", "Y:-012", "Z:0000"},
      {0, 38.9962, -38.9962, "X:-9999", "Y:9999", "Z:0000"},
      {39.0001, -39.0001, 0, "X:0000", "Y:0000", "Z:0000"},
      {kNaN, kInf, -kInf, "X:0000", "Y:0000", "Z:0000"},
      {1e300, -1e300, 9e18, "X:0000", "Y:0000", "Z:0000"},
  };
  for (const auto& c : cases) {
    GSensorSample sample;
    sample.counts = GSensorCountsOf(GSensor(c.a0, c.a1, c.a2));
    const GSensorTexts texts = GSensorDisplayTexts(sample);
    EXPECT_EQ(texts.x, c.x) << c.a2;
    EXPECT_EQ(texts.y, c.y) << c.a1;
    EXPECT_EQ(texts.z, c.z) << c.a0;
  }
  // The counts themselves keep 10256 although the text for it would read 0000, so the display
  // limit belongs to the text step. Only values beyond int32 are held at its end.
  EXPECT_EQ(GSensorCountsOf(GSensor(40.0, -0.05, 1e300)),
            (std::array<std::int32_t, 3>{10256, -12, std::numeric_limits<std::int32_t>::max()}));

  // Reset texts are padded with spaces, which sets them apart from a measured zero, "X:0000".
  const GSensorTexts reset = GSensorResetTexts();
  EXPECT_EQ(reset.x, "X:   0");
  EXPECT_EQ(reset.y, "Y:   0");
  EXPECT_EQ(reset.z, "Z:   0");
}

TEST(GSensorGraph, LinesStartOnTheirBaseLinesAndFallThirteenCountsPerPixel) {
  const auto graph = GSensorGraphGeometry({GSensor(1.0, 0, 0), GSensor(0, -0.5, 2.0)}, 0, false);
  ASSERT_TRUE(graph);
  EXPECT_EQ(graph->lines[0], (std::vector<GraphPoint>{{0, 20}, {1, 39}, {276, 20}}));
  EXPECT_EQ(graph->lines[1], (std::vector<GraphPoint>{{0, 40}, {1, 40}, {276, 30}}));
  EXPECT_EQ(graph->lines[2], (std::vector<GraphPoint>{{0, 60}, {1, 60}, {276, 99}}));
}

// Heights are held to 0..99. NaN stays on its base line, plus infinity goes to 99 and minus
// infinity to 0. Even an ordinary 3.0 g needs this on the lowest line: 769 counts are 59 pixels,
// and 60 + 59 is past the edge.
TEST(GSensorGraph, NonsenseValuesStayInsideThePicture) {
  const auto graph =
      GSensorGraphGeometry({GSensor(kNaN, kInf, -kInf), GSensor(1e300, -1e300, 40.0), GSensor(-40.0, 0, 3.0)}, 0,
                           false);
  ASSERT_TRUE(graph);
  EXPECT_EQ(graph->lines[0], (std::vector<GraphPoint>{{0, 20}, {1, 20}, {184, 99}, {368, 0}}));
  EXPECT_EQ(graph->lines[1], (std::vector<GraphPoint>{{0, 40}, {1, 99}, {184, 0}, {368, 40}}));
  EXPECT_EQ(graph->lines[2], (std::vector<GraphPoint>{{0, 60}, {1, 0}, {184, 99}, {368, 99}}));
}

// The x is 1 plus j × 550 / n rounded, and at most 550. Sample 99 of 100 lies at 1 + 544.5, giving
// 546; sample 1099 of 1100 would reach 551 and is held at 550.
TEST(GSensorGraph, SampleXSpreadsTheSamplesOverTheWidth) {
  EXPECT_EQ(GraphX(0, 1), 1);
  EXPECT_EQ(GraphX(549, 550), 550);
  EXPECT_EQ(GraphX(99, 100), 546);
  EXPECT_EQ(GraphX(1099, 1100), 550);
  EXPECT_EQ(GraphX(1, 1100), 2);  // 0.5 rounds up
}

// A click on the graph picks the sample drawn nearest to it, within the track.
TEST(GSensorGraph, TheSampleAtAnXIsTheOneDrawnThere) {
  // The comparison is between x values, not indexes, because beyond 550 samples several share one
  // x and any of them is a right answer. The step is at least 1, or the loop would never advance
  // for short tracks.
  for (const std::int64_t n : {1, 30, 100, 550, 1100, 5000}) {
    for (std::int64_t j = 0; j < n; j += std::max<std::int64_t>(1, n / 37)) {
      EXPECT_EQ(GraphX(SampleAtGraphX(GraphX(j, n), n), n), GraphX(j, n)) << j << " of " << n;
    }
    EXPECT_EQ(SampleAtGraphX(0, n), 0);
    EXPECT_EQ(SampleAtGraphX(551, n), n - 1);
  }
  EXPECT_EQ(SampleAtGraphX(275, 100), 50);
  EXPECT_EQ(SampleAtGraphX(10, 0), 0);
}

// The table takes both ends of each band. The shift from sample to marker is -15 for 20..59, +10
// for 60..99, +3 for 100..139, none for 140..500 and +2 above that. The marker can therefore step
// back as playback advances: 99 gives 109 but 100 gives 103.
TEST(GSensorGraph, MarkerRules) {
  struct Case {
    int sample_x;
    int marker_x;
  } const cases[] = {{0, 0},     {1, 0},     {19, 0},    {20, 5},    {59, 44},   {60, 70},  {99, 109},
                     {100, 103}, {139, 142}, {140, 140}, {500, 500}, {501, 503}, {550, 552}};
  for (const auto& c : cases) EXPECT_EQ(MarkerX(c.sample_x, false), c.marker_x) << c.sample_x;
  EXPECT_EQ(MarkerX(300, true), kMarkerXAtEnd);
  EXPECT_EQ(MarkerX(0, true), 552);
}

// An index past the last sample gives no marker index and puts the marker at 0. The ended flag
// overrides the place only: the marker stands at 552, yet index 5 is still reported.
TEST(GSensorGraph, MarkerStandsAtTheIndexAskedFor) {
  const TelemetryTrack track = NumberedTrack(10);  // x of sample j: 55 j + 1
  struct Case {
    std::int32_t index;
    bool ended;
    int marker_x;
    std::optional<std::int32_t> marker_index;
  } const cases[] = {
      {5, false, 276, 5},  // 276 is left as it is
      {1, false, 41, 1},   // 56 lies in 20..59
      {-1, false, 0, 0},   // a negative index counts as sample 0 at x 1, below 20
      {9, false, 496, 9},
      {10, false, 0, std::nullopt},
      {std::numeric_limits<std::int32_t>::max(), false, 0, std::nullopt},
      {5, true, 552, 5},
      {10, true, 552, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto graph = GSensorGraphGeometry(track.gsensor, c.index, c.ended);
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->marker_x, c.marker_x) << c.index;
    EXPECT_EQ(graph->marker_index, c.marker_index) << c.index;
  }
}

TEST(GSensorGraph, OneSampleIsDrawnAtXOneWithTheMarkerAtZero) {
  const auto graph = GSensorGraphGeometry({GSensor(0, 0, 0)}, 0, false);
  ASSERT_TRUE(graph);
  EXPECT_EQ(graph->lines[0].back(), (GraphPoint{1, 20}));
  EXPECT_EQ(graph->marker_x, 0);
}

// Past 550 samples several points fall on one x. Equality with the reference shows that none of
// them is merged yet at these sizes.
TEST(GSensorGraph, UpTo1833SamplesEveryPointIsKept) {
  for (std::size_t n : {1u, 3u, 10u, 366u, 367u, 549u, 550u, 551u, 1100u, 1833u}) {
    const std::vector<GSensorRecord> samples = test::NoisySamples(n, static_cast<unsigned>(n));
    const auto graph = GSensorGraphGeometry(samples, 0, false);
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->lines, test::EveryPoint(samples)) << n << " samples";
  }
}

// Per column: the y range the line covers there, and the points where it comes in and goes out.
struct ColumnTrace {
  // The starting values lie outside the picture's 0..99, so a column without points cannot be
  // mistaken for a drawn one, and two empty columns compare equal.
  int low = 1000, high = -1, first = -1, last = -1;
  bool operator==(const ColumnTrace& o) const {
    return low == o.low && high == o.high && first == o.first && last == o.last;
  }
};

// The x values run from 0 to 550, hence one entry more than the width. A negative first means that
// the column has had no point so far, which works because heights are never negative.
std::vector<ColumnTrace> ColumnsOf(const std::vector<GraphPoint>& line) {
  std::vector<ColumnTrace> columns(kGSensorGraphWidth + 1);
  for (std::size_t i = 1; i < line.size(); ++i) {  // after the start point
    ColumnTrace& c = columns[static_cast<std::size_t>(line[i].x)];
    c.low = std::min(c.low, line[i].y);
    c.high = std::max(c.high, line[i].y);
    if (c.first < 0) c.first = line[i].y;
    c.last = line[i].y;
  }
  return columns;
}

// Four points can carry all that ColumnTrace compares: where the line enters, its lowest and
// highest y, and where it leaves. That bounds the line at 4 × 550 points plus the start point,
// even for 121000 samples, about 220 to a column.
TEST(GSensorGraph, ALongTrackKeepsWhatEachColumnShowsInAFewPointsPerColumn) {
  for (std::size_t n : {1834u, 5000u, 121000u}) {
    const std::vector<GSensorRecord> samples = test::NoisySamples(n, 7);
    const GSensorGraphOutline outline(samples);
    const auto every = test::EveryPoint(samples);
    for (int axis = 0; axis < 3; ++axis) {
      const auto& line = outline.Lines()[axis];
      EXPECT_LE(line.size(), 4u * 550 + 1) << n;
      EXPECT_EQ(line.front(), (GraphPoint{0, kGSensorBaseLines[axis]}));
      EXPECT_TRUE(std::is_sorted(line.begin(), line.end(), [](auto& a, auto& b) { return a.x < b.x; }));
      EXPECT_TRUE(ColumnsOf(line) == ColumnsOf(every[axis])) << n << " samples, axis " << axis;
    }
    // The marker is placed by the sample's own x, as before.
    const auto graph = GSensorGraphGeometry(outline, static_cast<std::int32_t>(n / 3), false);
    ASSERT_TRUE(graph);
    // For 1834 samples the marker is asked for at sample 611, whose x is 1 + 183.2, so 184. The
    // outline must keep the original sample count for this, since its lines no longer have one
    // point per sample.
    EXPECT_EQ(graph->marker_x, MarkerX(GraphX(static_cast<std::int64_t>(n / 3), static_cast<std::int64_t>(n)), false));
    EXPECT_EQ(graph->marker_index, static_cast<std::int32_t>(n / 3));
  }
}

// An empty track gives no graph at all, so callers have to test the result before using it.
TEST(GSensorGraph, NothingToDrawWithoutSamples) { EXPECT_FALSE(GSensorGraphGeometry({}, 0, false)); }

}  // namespace
}  // namespace tarvix
