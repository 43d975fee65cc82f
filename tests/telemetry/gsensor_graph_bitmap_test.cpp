#include "telemetry/gsensor_graph_bitmap.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <cstring>
#include <limits>
#include <vector>

namespace tarvix {
namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << "(" << c.r << "," << c.g << "," << c.b << ")"; }

Rgb At(const wxImage& image, int x, int y) { return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}; }

Rgb Of(const wxColour& colour) { return {colour.Red(), colour.Green(), colour.Blue()}; }

GSensorRecord GSensor(double a0, double a1, double a2) {
  GSensorRecord record;
  std::memset(&record, 0, sizeof record);
  record.a0 = a0;
  record.a1 = a1;
  record.a2 = a2;
  return record;
}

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

  const Rgb red{230, 0, 0}, green{0, 140, 0}, blue{0, 150, 220}, background{32, 32, 32}, marker{200, 220, 200};
  EXPECT_EQ(Of(kGSensorLineColours[0]), red);
  for (int x : {5, 60, 300, 450}) {  // the lines end at the last sample, x 496
    EXPECT_EQ(At(image, x, 20), red) << x;
    EXPECT_EQ(At(image, x, 40), green) << x;
    EXPECT_EQ(At(image, x, 60), blue) << x;
    for (int y : {0, 10, 19, 21, 30, 39, 41, 59, 61, 80, 99}) EXPECT_EQ(At(image, x, y), background) << x << "," << y;
  }
  // Sample 3's red line drops to y 39 at x 166 and climbs back; the other lines stay put there.
  EXPECT_EQ(At(image, 166, 39), red);
  EXPECT_EQ(At(image, 166, 20), background);
  EXPECT_EQ(At(image, 166, 40), green);
  // The marker: a two-pixel column over the whole height, covering the lines it crosses.
  for (int y : {0, 20, 50, 99}) EXPECT_EQ(At(image, 386, y), marker) << y;
  int marker_columns = 0;
  for (int x = 380; x <= 392; ++x) marker_columns += At(image, x, 50) == marker;
  EXPECT_EQ(marker_columns, 2);
}

TEST(GSensorGraphBitmap, MarkerAtTheEndAndNonsenseValuesDrawNothingOutsideThePicture) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::vector<GSensorRecord> samples(5, GSensor(kInf, -kInf, std::numeric_limits<double>::quiet_NaN()));
  const auto graph = GSensorGraphGeometry(samples, 2, true);
  ASSERT_TRUE(graph);
  EXPECT_EQ(graph->marker_x, 552);
  const wxImage image = DrawGSensorGraphBitmap(*graph).ConvertToImage();
  const Rgb marker{200, 220, 200};
  for (int x = 0; x < 550; ++x) EXPECT_NE(At(image, x, 50), marker) << x;
  // Infinite values run along the bottom and top edges; the NaN axis stays on its base line.
  EXPECT_EQ(At(image, 300, 99), (Rgb{230, 0, 0}));
  EXPECT_EQ(At(image, 300, 0), (Rgb{0, 140, 0}));
  EXPECT_EQ(At(image, 300, 60), (Rgb{0, 150, 220}));
}

}  // namespace
}  // namespace tarvix
