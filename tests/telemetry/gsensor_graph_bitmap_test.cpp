#include "telemetry/gsensor_graph_bitmap.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <limits>
#include <vector>

#include "skin/control_test_support.h"
#include "telemetry/gsensor_graph_reference.h"
#include "telemetry/record_builders.h"

namespace tarvix {
namespace {

using test::GSensor;
using test::PixelText;

const std::string kRed = test::ColourText(wxColour(230, 0, 0));
const std::string kGreen = test::ColourText(wxColour(0, 140, 0));
const std::string kBlue = test::ColourText(wxColour(0, 150, 220));
const std::string kBackground = test::ColourText(wxColour(32, 32, 32));
const std::string kMarker = test::ColourText(wxColour(200, 220, 200));

// Ten samples at x = 55 j + 1; sample 3 has A0 = 1 g, the rest lie on the base lines.
std::vector<GSensorRecord> TenSamples() {
  std::vector<GSensorRecord> samples(10, GSensor(0, 0, 0));
  samples[3] = GSensor(1.0, 0, 0);
  return samples;
}

TEST(GSensorGraphBitmap, ThreeColouredLinesOnTheirBaseLinesAndTheMarkerColumn) {
  const auto graph = GSensorGraphGeometry(TenSamples(), 7, false);  // sample 7 at x 386
  ASSERT_TRUE(graph);
  const wxBitmap bitmap = DrawGSensorGraphBitmap(*graph);
  ASSERT_EQ(bitmap.GetWidth(), 550);
  ASSERT_EQ(bitmap.GetHeight(), 100);
  const wxImage image = bitmap.ConvertToImage();

  EXPECT_EQ(test::ColourText(kGSensorLineColours[0]), kRed);
  for (int x : {5, 60, 300, 450}) {  // the lines end at the last sample, x 496
    EXPECT_EQ(PixelText(image, x, 20), kRed) << x;
    EXPECT_EQ(PixelText(image, x, 40), kGreen) << x;
    EXPECT_EQ(PixelText(image, x, 60), kBlue) << x;
    for (int y : {0, 10, 19, 21, 30, 39, 41, 59, 61, 80, 99}) {
      EXPECT_EQ(PixelText(image, x, y), kBackground) << x << "," << y;
    }
  }
  // Sample 3's red line drops to y 39 at x 166 and climbs back; the other lines stay put there.
  EXPECT_EQ(PixelText(image, 166, 39), kRed);
  EXPECT_EQ(PixelText(image, 166, 20), kBackground);
  EXPECT_EQ(PixelText(image, 166, 40), kGreen);
  // The marker: a two-pixel column over the whole height, covering the lines it crosses.
  for (int y : {0, 20, 50, 99}) EXPECT_EQ(PixelText(image, 386, y), kMarker) << y;
  int marker_columns = 0;
  for (int x = 380; x <= 392; ++x) marker_columns += PixelText(image, x, 50) == kMarker;
  EXPECT_EQ(marker_columns, 2);
}

TEST(GSensorGraphBitmap, MarkerAtTheEndAndNonsenseValuesDrawNothingOutsideThePicture) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::vector<GSensorRecord> samples(5, GSensor(kInf, -kInf, std::numeric_limits<double>::quiet_NaN()));
  const auto graph = GSensorGraphGeometry(samples, 2, true);
  ASSERT_TRUE(graph);
  EXPECT_EQ(graph->marker_x, 552);
  const wxImage image = DrawGSensorGraphBitmap(*graph).ConvertToImage();
  for (int x = 0; x < 550; ++x) EXPECT_NE(PixelText(image, x, 50), kMarker) << x;
  // Infinite values run along the bottom and top edges; the NaN axis stays on its base line.
  EXPECT_EQ(PixelText(image, 300, 99), kRed);
  EXPECT_EQ(PixelText(image, 300, 0), kGreen);
  EXPECT_EQ(PixelText(image, 300, 60), kBlue);
}

// A long track is drawn from a few points per column; the picture is the one every sample drawn gives.
TEST(GSensorGraphBitmap, ALongTrackDrawsTheSamePixelsAsEverySampleDrawnOneByOne) {
  for (std::size_t n : {3000u, 121000u}) {
    const std::vector<GSensorRecord> samples = test::NoisySamples(n, 11);
    const auto reduced = GSensorGraphGeometry(samples, static_cast<std::int32_t>(n / 2), false);
    ASSERT_TRUE(reduced);
    GSensorGraph every = *reduced;
    every.lines = test::EveryPoint(samples);
    ASSERT_LT(reduced->lines[0].size(), every.lines[0].size());
    const wxImage expected = DrawGSensorGraphBitmap(every).ConvertToImage();
    const wxImage drawn = DrawGSensorGraphBitmap(*reduced).ConvertToImage();
    int different = 0;
    for (int y = 0; y < kGSensorGraphHeight; ++y) {
      for (int x = 0; x < kGSensorGraphWidth; ++x) {
        if (PixelText(drawn, x, y) != PixelText(expected, x, y) && different++ < 5) {
          ADD_FAILURE() << n << " samples: pixel " << x << "," << y << " is " << PixelText(drawn, x, y) << ", not "
                        << PixelText(expected, x, y);
        }
      }
    }
    EXPECT_EQ(different, 0) << n << " samples";
  }
}

}  // namespace
}  // namespace tarvix
