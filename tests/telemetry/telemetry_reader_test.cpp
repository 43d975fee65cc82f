/*
 * Writes small transport streams to a temporary folder and reads them back through ReadTelemetry,
 * LoadTelemetry and ReadTelemetrySamples. NumberedSample gives each sample values that follow from
 * its number, so ExpectSample can tell a lost, repeated or shifted one. ReadTelemetry is called
 * twice, first to count and then to fill arrays of that size, while LoadTelemetry returns a whole
 * track with a result code. Further tests cover odd packet sizes, long paths, diagnostics,
 * cancelling and a stored set of streams on which the three ways of reading must agree.
 */
#include "telemetry/telemetry_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "support/temp_dir.h"
#include "telemetry/maker_recordings.h"
#include "telemetry/synthetic_stream.h"

namespace tarvix {
namespace {

using test::NumberedSample;
using test::SyntheticStream;
using test::TempDir;

// Timestamps tick at 90 kHz, so samples are 9000 ticks or 100 ms apart. The first one is at one
// second rather than zero, so a length taken from the last timestamp alone would come out 1000 ms
// too long.
std::uint64_t Pts(int i) { return 90000 + static_cast<std::uint64_t>(i) * 9000; }

// Samples 0..count-1 with a video packet before each, as a camera interleaves them.
SyntheticStream StreamWithSamples(int count) {
  // The tables must come first: they tell the reader which PID carries telemetry, and without them
  // a stream has no program to read.
  SyntheticStream s;
  s.WriteTables();
  for (int i = 0; i < count; ++i) {
    s.WriteVideo(300, Pts(i));
    s.WriteSample(NumberedSample(i), Pts(i));
  }
  return s;
}

// Doubles are compared exactly because the reader passes the stored values on without calculating
// with them.
void ExpectSample(const GpsRecord& gps, const GSensorRecord& g, int i) {
  const TelemetryPacket expected = NumberedSample(i);
  EXPECT_EQ(gps.latitude, expected.gps.latitude) << "sample " << i;
  EXPECT_EQ(gps.longitude, expected.gps.longitude);
  EXPECT_EQ(gps.speed_knots, expected.gps.speed_knots);
  EXPECT_EQ(gps.latitude_hemisphere, 'N');
  EXPECT_EQ(gps.longitude_hemisphere, 'E');
  EXPECT_EQ(g.a0, expected.gsensor.a0);
  EXPECT_EQ(g.a1, expected.gsensor.a1);
  EXPECT_EQ(g.a2, expected.gsensor.a2);
}

// Null arrays with capacity 0 ask for the count alone, and the caller then allocates that many.
// The length runs from the first timestamp to the last, so 12 samples give 11 × 100 ms, not 1200.
// It is set back to -1 in between to prove that the filling call reports it as well.
TEST(ReadTelemetry, CountsFirstThenFillsBothArraysInStreamOrder) {
  TempDir dir;
  const std::string path = StreamWithSamples(12).Save(dir).string();
  std::int32_t duration = -1;
  const std::int32_t n = ReadTelemetry(path, nullptr, nullptr, &duration, 0);
  ASSERT_EQ(n, 12);
  EXPECT_EQ(duration, 11 * 100);

  std::vector<GpsRecord> gps(n);
  std::vector<GSensorRecord> gsensor(n);
  duration = -1;
  ASSERT_EQ(ReadTelemetry(path, gps.data(), gsensor.data(), &duration, n), n);
  EXPECT_EQ(duration, 11 * 100);
  for (int i = 0; i < n; ++i) ExpectSample(gps[i], gsensor[i], i);
}

// Either array may be null, and so may the length. The return value is still the number of
// samples, and the last element is checked to show that the given array was filled to its end.
TEST(ReadTelemetry, CopiesOnlyIntoTheArraysGiven) {
  TempDir dir;
  const std::string path = StreamWithSamples(5).Save(dir).string();
  std::vector<GpsRecord> gps(5);
  std::vector<GSensorRecord> gsensor(5);
  EXPECT_EQ(ReadTelemetry(path, gps.data(), nullptr, nullptr, 5), 5);
  EXPECT_EQ(gps[4].speed_knots, 14.0);
  EXPECT_EQ(ReadTelemetry(path, nullptr, gsensor.data(), nullptr, 5), 5);
  EXPECT_EQ(gsensor[4].a2, 5.0);
}

// With a capacity of 4 the call returns 4, not the 10 samples in the file, so the result never
// exceeds what the arrays hold.
TEST(ReadTelemetry, NeverWritesPastTheCapacityWhenTheFileHasMore) {
  TempDir dir;
  const std::string path = StreamWithSamples(10).Save(dir).string();
  // Exactly-sized heap arrays, so the sanitizer build catches any write past them.
  auto gps = std::make_unique<GpsRecord[]>(4);
  auto gsensor = std::make_unique<GSensorRecord[]>(4);
  EXPECT_EQ(ReadTelemetry(path, gps.get(), gsensor.get(), nullptr, 4), 4);
  ExpectSample(gps[3], gsensor[3], 3);
}

// The extra packets use the telemetry PID too, so their size is all that tells them from samples.
struct LengthCase {
  const char* name;
  std::vector<std::size_t> private_sizes;  // written between the samples
  std::int32_t expected;
};

// The sizes 135 and 137 miss a sample's 136 bytes by one on either side. 272 is exactly two
// samples long and must be skipped whole, not split into two.
const LengthCase kLengthCases[] = {
    {"OnlyWholePackets", {}, 3},
    {"ShortByOneIsSkipped", {135}, 3},
    {"LongByOneIsSkipped", {137}, 3},
    {"EmptyAndDoubleAreSkipped", {0, 272, 135, 137}, 3},
};

class ReadTelemetryLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ReadTelemetryLengths, CountsOnlyPacketsOf136Bytes) {
  TempDir dir;
  SyntheticStream s;
  s.WriteTables();
  for (int i = 0; i < 3; ++i) {
    for (std::size_t size : GetParam().private_sizes) s.WritePrivate(size, Pts(i));
    s.WriteSample(NumberedSample(i), Pts(i));
  }
  const std::string path = s.Save(dir).string();
  ASSERT_EQ(ReadTelemetry(path, nullptr, nullptr, nullptr, 0), GetParam().expected);
  std::vector<GpsRecord> gps(3);
  std::vector<GSensorRecord> gsensor(3);
  ASSERT_EQ(ReadTelemetry(path, gps.data(), gsensor.data(), nullptr, 3), GetParam().expected);
  // Sample i must still be at index i, so a skipped packet may neither leave a gap nor shift those
  // after it.
  for (int i = 0; i < 3; ++i) ExpectSample(gps[i], gsensor[i], i);
}

// The case name becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores and wants each name to be unique.
INSTANTIATE_TEST_SUITE_P(Cases, ReadTelemetryLengths, ::testing::ValuesIn(kLengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A path of exactly `length` characters below the temporary folder.
std::filesystem::path PathOfLength(const TempDir& dir, std::size_t length) {
  // Folders of 50 characters, slash included, are added until at most 60 remain, and the file name
  // takes up the rest, so no single name nears the file system's limit. From a 20-character start,
  // length 128 adds one folder to reach 70, then 55 letters and ".ts". The length must exceed the
  // starting path by more than 3, as the subtraction is unsigned.
  std::string path = dir.path().string() + "/";
  while (path.size() + 60 < length) path += std::string(49, 'd') + "/";
  path += std::string(length - path.size() - 3, 'f') + ".ts";
  return path;
}

// The 41 video packets span 40 steps of 100 ms, so the length is 4000 ms although there is no
// telemetry stream. A count of 0 here therefore does not mean that the file could not be opened.
TEST(ReadTelemetry, ReadsPathsOfAnyLengthAndReportsTheLengthWithoutTelemetry) {
  TempDir dir;
  SyntheticStream without;
  without.WriteTables(false);
  for (int i = 0; i <= 40; ++i) without.WriteVideo(200, Pts(i));
  for (std::size_t length : {127u, 128u, 400u}) {
    const auto path = PathOfLength(dir, length);
    ASSERT_EQ(path.string().size(), length);
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::copy_file(without.Save(dir), path);
    std::int32_t duration = -1;
    EXPECT_EQ(ReadTelemetry(path.string(), nullptr, nullptr, &duration, 0), 0);
    EXPECT_EQ(duration, 4000) << "path length " << length;
  }
  const auto long_path = PathOfLength(dir, 300);
  std::filesystem::create_directories(long_path.parent_path());
  std::filesystem::copy_file(StreamWithSamples(3).Save(dir), long_path);
  EXPECT_EQ(ReadTelemetry(long_path.string(), nullptr, nullptr, nullptr, 0), 3);
}

// By default a session's log names no recording; asked for, the two diagnostic lines come, with a name's control
// characters (here a terminal's escape sequence) written out instead of reaching the terminal.
TEST(ReadTelemetry, WritesTheTwoDiagnosticLinesOnlyWhenAskedAndNamesSafely) {
  TempDir dir;
  const std::string good = StreamWithSamples(1).Save(dir).string();
  // A hex escape in a literal takes in every hex digit that follows it. It ends here only because
  // "]" and "_" are not hex digits, so take care when changing the name.
  const std::string hostile = (dir.path() / "Event_\x1b]0;owned\x07_15.ts").string();
  std::filesystem::copy_file(good, hostile);
  // The variable belongs to the whole process and may come from the shell that started the tests,
  // so it is cleared before the silent case and again at the end.
  unsetenv("TARVIX_DIAGNOSTICS");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ReadTelemetry(hostile, nullptr, nullptr, nullptr, 0), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  setenv("TARVIX_DIAGNOSTICS", "1", 1);
  ::testing::internal::CaptureStderr();
  ReadTelemetry(hostile, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Open File: \"" + (dir.path() / "Event_\\x1B]0;owned\\x07_15.ts").string() + "\" \r\n");

  const std::string missing = (dir.path() / "missing.ts").string();
  std::int32_t duration = -7;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ReadTelemetry(missing, nullptr, nullptr, &duration, 0), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Open File: \"" + missing + "\" \r\nInit Failed!\n");
  EXPECT_EQ(duration, -7);  // only an opened file reports a length
  unsetenv("TARVIX_DIAGNOSTICS");
}

// A pipe named like a recording (a hostile card) is refused at once; opening it for reading would wait for a writer
// for ever.
TEST(LoadTelemetry, APipeIsRefusedWithoutWaiting) {
  // Nothing ever opens the other end of this pipe, so an open that waits would hang the whole test
  // run instead of failing this test.
  TempDir dir;
  const auto pipe = dir.path() / "Event_24_05_17_08_30_15.ts";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(LoadTelemetry(pipe.string()).result, TelemetryReadResult::kCannotOpen);
}

TEST(LoadTelemetry, TellsAReadRecordingFromOneThatCannotBeRead) {
  TempDir dir;
  const TelemetryTrack track = LoadTelemetry(StreamWithSamples(4).Save(dir).string());
  EXPECT_EQ(track.result, TelemetryReadResult::kRead);
  ASSERT_EQ(track.gps.size(), 4u);
  ASSERT_EQ(track.gsensor.size(), 4u);
  ExpectSample(track.gps[2], track.gsensor[2], 2);
  EXPECT_EQ(track.duration_ms, 300);

  // Samples without tables give kNoProgram and no records, but the length is still measured from
  // the timestamps: Pts(9) - Pts(0) is 81000 ticks, or 900 ms. Text that is no stream at all gives
  // kCannotOpen.
  SyntheticStream untabled;
  untabled.WriteSample(NumberedSample(0), Pts(0));
  untabled.WriteVideo(100, Pts(9));
  const TelemetryTrack no_program = LoadTelemetry(untabled.Save(dir, "untabled.ts").string());
  EXPECT_EQ(no_program.result, TelemetryReadResult::kNoProgram);
  EXPECT_TRUE(no_program.gps.empty());
  EXPECT_EQ(no_program.duration_ms, 900);

  EXPECT_EQ(LoadTelemetry(dir.Write("notes.ts", "not a recording").string()).result,
            TelemetryReadResult::kCannotOpen);
}

TEST(LoadTelemetry, ACancelFlagSetDuringTheReadStopsItPromptlyAndKeepsNothing) {
  using namespace std::chrono_literals;
  TempDir dir;
  // A recording made by the maker, then made a terabyte long by a hole behind it: a read to the end would take
  // minutes even though the hole costs no disk.
  const auto recording = test::MakeTestRecording(dir, "Rec_15_05_21_13_08_51.ts", {});
  // Reading the recording once before it is stretched shows that it is valid, so the later result
  // can only come from the cancel flag.
  ASSERT_EQ(LoadTelemetry(recording.string()).result, TelemetryReadResult::kRead);
  std::filesystem::resize_file(recording, std::uintmax_t{1} << 40);

  std::atomic<bool> cancel{false};
  std::atomic<bool> finished{false};
  TelemetryTrack track;
  // The thread writes the track and this thread looks at it only after join, which makes that
  // access ordered. The two flags are atomic because both threads use them while the read is
  // running.
  std::thread reader([&] {
    track = LoadTelemetry(recording.string(), &cancel);
    finished = true;
  });
  std::this_thread::sleep_for(300ms);
  // This has to be an EXPECT: an ASSERT would leave the function with the thread still joinable,
  // and destroying it would end the program.
  EXPECT_FALSE(finished) << "the read was expected to take far longer";
  const auto cancelled_at = std::chrono::steady_clock::now();
  cancel = true;
  reader.join();
  EXPECT_LT(std::chrono::steady_clock::now() - cancelled_at, 2s);
  EXPECT_EQ(track.result, TelemetryReadResult::kCancelled);
  EXPECT_TRUE(track.gps.empty());  // the samples read before the hole are not kept
  EXPECT_TRUE(track.gsensor.empty());
  EXPECT_EQ(track.duration_ms, 0);
}

// The same file is read twice with the same flag, first set and then cleared, so the first result
// is due to the flag and not to the file.
TEST(LoadTelemetry, AFlagSetBeforehandOpensNothingAndAnUnsetOneChangesNothing) {
  TempDir dir;
  const std::string path = StreamWithSamples(3).Save(dir).string();
  std::atomic<bool> cancel{true};
  ::testing::internal::CaptureStderr();
  const TelemetryTrack cancelled = LoadTelemetry(path, &cancel);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(cancelled.result, TelemetryReadResult::kCancelled);
  EXPECT_TRUE(cancelled.gps.empty());

  cancel = false;
  const TelemetryTrack read = LoadTelemetry(path, &cancel);
  EXPECT_EQ(read.result, TelemetryReadResult::kRead);
  ASSERT_EQ(read.gps.size(), 3u);
  ExpectSample(read.gps[2], read.gsensor[2], 2);
}

TEST(LoadTelemetry, ALongRecordingKeepsEverySampleInOrder) {
  TempDir dir;
  SyntheticStream s;
  s.WriteTables();
  // About 9 MB: the count of samples is predicted part-way and the arrays are sized by it.
  for (int i = 0; i < 3000; ++i) {
    s.WriteVideo(2800, Pts(i));
    s.WriteSample(NumberedSample(i), Pts(i));
  }
  const TelemetryTrack track = LoadTelemetry(s.Save(dir).string());
  ASSERT_EQ(track.gps.size(), 3000u);
  ASSERT_EQ(track.gsensor.size(), 3000u);
  for (int i : {0, 1, 1499, 2998, 2999}) ExpectSample(track.gps[i], track.gsensor[i], i);
  // At most a third of the space may be spare, which is 4000 records here. Plain doubling from one
  // element would end at 4096 and fail.
  EXPECT_LE(track.gps.capacity(), 3000u * 4 / 3);
}

// The fuzzer's corpus: streams of every shape it found, each read the three ways without a fault and with the same
// samples (the sanitizer build checks the memory).
TEST(TelemetryReaders, TheFuzzCorpusReadsTheSameSamplesEveryWay) {
  // Both counters are checked at the end, since an empty folder, or one whose streams hold no
  // samples, would otherwise pass without comparing anything.
  std::size_t files = 0;
  std::size_t with_samples = 0;
  ::testing::internal::CaptureStderr();
  for (const auto& entry : std::filesystem::directory_iterator(test::SourcePath("tools/fuzz/corpus/telemetry"))) {
    const std::string path = entry.path().string();
    ++files;
    const std::int32_t count = ReadTelemetry(path, nullptr, nullptr, nullptr, 0);
    std::vector<GpsRecord> gps(static_cast<std::size_t>(count));
    std::vector<GSensorRecord> gsensor(static_cast<std::size_t>(count));
    if (count > 0) {
      EXPECT_EQ(ReadTelemetry(path, gps.data(), gsensor.data(), nullptr, count), count) << path;
    }
    const TelemetryTrack track = LoadTelemetry(path);
    ASSERT_EQ(track.gps.size(), gps.size()) << path;
    std::size_t one_by_one = 0;
    ReadTelemetrySamples(path, nullptr, [&](const TelemetryPacket& sample) {
      // An ASSERT inside the lambda leaves only that one call, not the test. It still protects the
      // indexing below, because the counter then stays put and each further sample stops here too.
      ASSERT_LT(one_by_one, gps.size()) << path;
      // Records are compared as bytes, since a NaN in a damaged stream would not equal itself as a
      // double.
      EXPECT_EQ(std::memcmp(&sample.gps, &gps[one_by_one], sizeof(GpsRecord)), 0) << path;
      EXPECT_EQ(std::memcmp(&track.gps[one_by_one], &gps[one_by_one], sizeof(GpsRecord)), 0) << path;
      EXPECT_EQ(std::memcmp(&track.gsensor[one_by_one], &gsensor[one_by_one], sizeof(GSensorRecord)), 0) << path;
      ++one_by_one;
    });
    EXPECT_EQ(one_by_one, gps.size()) << path;
    with_samples += count > 0;
  }
  ::testing::internal::GetCapturedStderr();
  EXPECT_GE(files, 5u);
  EXPECT_GE(with_samples, 5u);
}

}  // namespace
}  // namespace tarvix
