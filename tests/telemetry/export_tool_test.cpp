// The telemetry export tool, run as a user runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "recording_kit/ground_truth.h"
#include "support/temp_dir.h"
#include "telemetry/telemetry_export.h"
#include "telemetry/maker_recordings.h"
#include "telemetry/synthetic_stream.h"

namespace tarvix {
namespace {

using test::RunProgram;
using test::RunResult;
using test::TempDir;

// The recording comes first on the command line and the options follow it. The result holds the
// exit status and both output streams, so tests can tell data from error messages.
RunResult Export(const std::filesystem::path& recording, const std::vector<std::string>& options = {}) {
  std::vector<std::string> argv = {test::BuildPath("tarvix-telemetry").string(), recording.string()};
  argv.insert(argv.end(), options.begin(), options.end());
  return RunProgram(argv);
}

// Only text ended by a newline counts as a line: "a\nb" gives just "a". A last row printed without
// its newline therefore goes missing and fails the comparison.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

constexpr const char* kHeader =
    "index,latitude,longitude,speed_kmh,gx,gy,gz,camera_time,utc_time,utc_offset,utc_offset_source";

TEST(TelemetryExport, PrintsOneCsvRowPerSampleInDegreesKmhAndG) {
  TempDir dir;
  test::SyntheticStream s;
  s.WriteTables();
  s.WriteSample(test::NumberedSample(1), 90000);
  // The hemisphere letters change only the sign: 3722 south is -(37 + 22 / 60) = -37.366667. The
  // speed is 12 * 1.852 = 22.224, printed as 22.22.
  TelemetryPacket south_west = test::NumberedSample(2);
  south_west.gps.latitude_hemisphere = 'S';
  south_west.gps.longitude_hemisphere = 'W';
  s.WriteSample(south_west, 99000);

  const RunResult result = Export(s.Save(dir));
  EXPECT_EQ(result.status, 0);
  // 3721 and 12707 are 37 and 127 degrees plus one minute; 11 and 12 knots; A0, A1, A2 as written.
  EXPECT_EQ(Lines(result.out), (std::vector<std::string>{
                                   kHeader,
                                   "0,37.350000,127.116667,20.37,0.0100,-0.0200,2.0000,,,,unknown",
                                   "1,-37.366667,-127.133333,22.22,0.0200,-0.0400,3.0000,,,,unknown",
                               }));
}

TEST(TelemetryExport, WritesAGpxTrackOfTheMakersDrive) {
  TempDir dir;
  // The maker leaves its ground truth beside the recording, under the same name with the extension
  // .truth.
  const auto recording = test::MakeTestRecording(dir, "Rec_15_05_21_13_08_51.ts", {"--route", "buenos-aires"});
  kit::GroundTruth truth;
  ASSERT_TRUE(kit::ReadGroundTruth(std::filesystem::path(recording).replace_extension(".truth").string(), &truth));

  const RunResult gpx = Export(recording, {"--format", "gpx"});
  EXPECT_EQ(gpx.status, 0);
  // Searching backwards from position 0 can match only at 0, so this checks how the output begins.
  EXPECT_EQ(gpx.out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\"", 0), 0u);
  EXPECT_NE(gpx.out.find("<name>Rec_15_05_21_13_08_51.ts</name>"), std::string::npos);
  std::size_t points = 0;
  // Only points whose latitude starts with -34.60 are counted, so a point that is missing or lies
  // elsewhere makes the count fall short of the truth. Stepping on by one keeps the search from
  // finding the same point again.
  for (std::size_t at = 0; (at = gpx.out.find("<trkpt lat=\"-34.60", at)) != std::string::npos; ++at) ++points;
  EXPECT_EQ(points, truth.samples.size());
  EXPECT_NE(gpx.out.find("lon=\"-58.38"), std::string::npos);
  EXPECT_EQ(gpx.out.substr(gpx.out.size() - 7), "</gpx>\n");

  const RunResult csv = Export(recording);
  // One line more than there are samples, for the header.
  EXPECT_EQ(Lines(csv.out).size(), truth.samples.size() + 1);
}

TEST(TelemetryExport, ReportsWhatItCannotReadAndPrintsOnlyTheHeaderWithoutTelemetry) {
  TempDir dir;
  const RunResult missing = Export(dir.path() / "missing.ts");
  EXPECT_EQ(missing.status, 1);
  // Standard output stays empty on failure, without even the header, so a failed export cannot
  // pass for a recording without samples.
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("tarvix-telemetry: cannot read"), std::string::npos);

  EXPECT_NE(missing.err.find(": the folder or file is gone"), std::string::npos) << missing.err;

  const RunResult not_ts = Export(dir.Write("notes.ts", "shopping list\n"));
  EXPECT_EQ(not_ts.status, 1);
  EXPECT_EQ(not_ts.out, "");

  // A pipe named like a recording is refused at once instead of waited on for ever, and so is a folder.
  const std::filesystem::path pipe = dir.path() / "Event_24_05_17_08_30_15.ts";
  // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
  // here, and RunProgram waits without a time limit, so a tool that simply opened it would hang
  // the test.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directory(dir.path() / "folder.ts");
  for (const auto& not_a_file : {pipe, dir.path() / "folder.ts"}) {
    const RunResult refused = Export(not_a_file);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("it is not a file"), std::string::npos) << refused.err;
  }

  // A readable stream without samples is a success, unlike the text file above: status 0 and the
  // header alone.
  test::SyntheticStream without;
  without.WriteTables(false);
  without.WriteVideo(100, 90000);
  const RunResult empty = Export(without.Save(dir));
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, std::string(kHeader) + "\n");

  // The same stream has just been exported with status 0, so the unknown format alone causes the
  // 2. Status 1 is kept for recordings that cannot be read.
  EXPECT_EQ(Export(without.Save(dir), {"--format", "kml"}).status, 2);
}

// What a writer prints, captured in memory.
std::string Printed(const std::function<void(std::FILE*)>& write) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  write(out);
  // The buffer and its size are dependable only after a flush or close, so the text is copied
  // after this line. The writer must leave the stream open, since it is closed here. The buffer is
  // allocated by the library and freed by the caller.
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

TEST(TelemetryExport, ASpanWritesOnlyItsSamplesWithTheirIndicesInTheRecording) {
  // The track is filled by hand, with no recording involved. Both lists grow together, because
  // position i in each belongs to the same sample.
  TelemetryTrack track;
  track.result = TelemetryReadResult::kRead;
  for (int i = 0; i < 6; ++i) {
    const TelemetryPacket sample = test::NumberedSample(i);
    track.gps.push_back(sample.gps);
    track.gsensor.push_back(sample.gsensor);
  }
  const auto csv_lines = [&](SampleSpan span) {
    return Lines(Printed([&](std::FILE* out) { WriteTelemetryCsv(out, track, span); }));
  };
  // Keeps only the track points, so the surrounding GPX text, which is there for an empty span
  // too, does not enter the comparison.
  const auto points = [&](SampleSpan span) {
    std::vector<std::string> lines;
    for (const auto& line : Lines(Printed([&](std::FILE* out) { WriteTelemetryGpx(out, track, "x", span); })))
      if (line.find("<trkpt") != std::string::npos) lines.push_back(line);
    return lines;
  };
  // The default span covers the whole track and serves as the reference for the partial ones. The
  // header takes row 0, so sample i is all_rows[i + 1] but all_points[i].
  const std::vector<std::string> all_rows = csv_lines({});
  const std::vector<std::string> all_points = points({});
  ASSERT_EQ(all_rows.size(), 7u);
  ASSERT_EQ(all_points.size(), 6u);
  EXPECT_EQ(csv_lines({0, 6}), all_rows);

  // The end is exclusive: {2, 4} gives samples 2 and 3, which are rows 3 and 4. Their index column
  // still counts from the start of the recording, not of the span.
  EXPECT_EQ(csv_lines({2, 4}), (std::vector<std::string>{kHeader, all_rows[3], all_rows[4]}));
  EXPECT_EQ(all_rows[3].substr(0, 2), "2,");
  EXPECT_EQ(points({2, 4}), (std::vector<std::string>{all_points[2], all_points[3]}));
  // An end beyond the track stops at its end; an empty span leaves only the frame.
  EXPECT_EQ(csv_lines({5, 100}), (std::vector<std::string>{kHeader, all_rows[6]}));
  EXPECT_EQ(csv_lines({4, 4}), (std::vector<std::string>{kHeader}));
  // A start past both the track and the span's own end must count as empty, not wrap round to a
  // huge length.
  EXPECT_EQ(csv_lines({9, 3}), (std::vector<std::string>{kHeader}));
  EXPECT_TRUE(points({3, 3}).empty());
}

TEST(TelemetryExport, NumbersAreWrittenExactlyAsPrintfWritesThem) {
  // The fixed values aim at rounding: 0.5, 1.5 and 2.5 are exact ties without decimals and give 0,
  // 2 and 2, while 999999.9999995 with four decimals carries through every digit to 1000000.0000.
  // Negative zero keeps its sign.
  std::vector<double> values = {0.0, -0.0, 0.125, 2.675, 1.00005, -0.00005, 0.5, 1.5, 2.5, 999999.9999995,
                                37.3438983, -127.1059983, 1e300, -1e300, std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  // Any bit pattern; exact binary fractions, many of them ties at some precision; plain numbers of every size.
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> plain(-20000.0, 20000.0);
  for (int i = 0; i < 3000; ++i) {
    std::uint64_t bits = random();
    double any;
    // Copying the bytes reinterprets them legally as a double, which brings in NaNs, infinities
    // and denormals as well.
    std::memcpy(&any, &bits, sizeof any);
    values.push_back(any);
    // A whole number divided by a power of two is exact in binary: 1 / 2^3 = 0.125 lies halfway
    // between 0.12 and 0.13.
    values.push_back(std::ldexp(static_cast<double>(random() % 2000000) - 1000000.0, -static_cast<int>(random() % 40)));
    values.push_back(std::ldexp(plain(random), static_cast<int>(random() % 100) - 60));
    values.push_back(plain(random));
  }
  const int precisions[] = {0, 2, 4, 6, 9};
  std::string expected;
  for (double value : values) {
    for (int precision : precisions) {
      // The longest text is the largest double with nine decimals: a sign, 309 digits, a point, 9
      // decimals, the semicolon and the final null make 322 characters.
      char text[400];
      std::snprintf(text, sizeof text, "%.*f;", precision, value);
      expected += text;
    }
  }
  // Values and precisions must be visited in the same order as above, since the two results are
  // compared as single strings. The semicolons keep neighbouring numbers apart.
  const std::string written = Printed([&](std::FILE* out) {
    TextOutput text(out);
    for (double value : values) {
      for (int precision : precisions) {
        text.AppendFixed(value, precision);
        text.Append(";");
      }
    }
    text.Flush();
  });
  EXPECT_EQ(written, expected);
}

// Covers both ways past the buffer's end: one piece of 307200 characters, then 100000 pieces of
// one digit each. The digits cycle from 0 to 9, so a lost or swapped block shows up in the
// comparison.
TEST(TelemetryExport, TextLongerThanTheBufferArrivesWholeAndInOrder) {
  const std::string name(300 * 1024, 'n');
  const std::string written = Printed([&](std::FILE* out) {
    TextOutput text(out);
    text.Append("<");
    text.Append(name);
    for (std::size_t i = 0; i < 100000; ++i) text.AppendUnsigned(i % 10);
    text.Append(">");
    text.Flush();
  });
  std::string digits;
  for (std::size_t i = 0; i < 100000; ++i) digits += static_cast<char>('0' + i % 10);
  EXPECT_EQ(written, "<" + name + digits + ">");
}

}  // namespace
}  // namespace tarvix
