// A recording's length from the time stamps at both ends of the file, against reading every packet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ts_packet_reader.h"
#include "platform/ts_timestamps.h"
#include "recording_kit/ground_truth.h"
#include "recording_kit/recording_maker.h"
#include "support/temp_dir.h"
#include "telemetry/maker_recordings.h"
#include "telemetry/synthetic_stream.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;
using test::NumberedSample;
using test::SyntheticStream;
using test::TempDir;

// The span of every time stamp of the file: what the head and tail must agree with.
std::optional<std::int64_t> LengthByFullRead(const fs::path& path) {
  TsPacketReader reader;
  if (!reader.Open(path.string())) return std::nullopt;
  TimestampSpan span;
  while (const std::uint8_t* bytes = reader.Next())
    if (const auto pts = TimestampOfPacket(bytes)) span.Add(*pts);
  if (span.Empty()) return std::nullopt;
  return span.LengthMs();
}

std::uint64_t Pts(double seconds) { return 900000 + static_cast<std::uint64_t>(seconds * 90000); }

struct StreamCase {
  const char* name;
  std::function<void(SyntheticStream&)> write;
  std::int32_t expected_ms;
  // The latest picture of a reordered stream may lie a few pictures before the end window: it is then missed.
  std::int32_t tolerance_ms = 0;
};

TEST(RecordingLength, HeadAndTailAgreeWithTheFullRead) {
  const StreamCase cases[] = {
      // About 4 MB, far more than either window.
      {"long", [](SyntheticStream& s) {
         for (int i = 0; i < 250; ++i) {
           s.WriteVideo(16000, Pts(i * 0.1));
           s.WriteSample(NumberedSample(i), Pts(i * 0.1));
         }
       }, 24900},
      // Pictures in decoding order: the earliest stamp is not the first, the latest not the last.
      {"reordered", [](SyntheticStream& s) {
         for (int i = 0; i < 120; ++i) {
           const int shown = i % 3 == 0 ? i + 2 : i - 1;
           s.WriteVideo(16000, Pts((shown + 1) * 0.04));
         }
       }, 119 * 40, 3 * 40},
      // The ends hold only packets without stamps beyond the first window: the windows grow.
      {"stamps far from the ends", [](SyntheticStream& s) {
         s.WriteVideo(200000, Pts(0));
         s.WriteVideo(100, Pts(1.5));
         s.WriteVideo(100, Pts(61.5));
         s.writer.WritePes(test::kTestVideoPid, kit::Bytes(300000, 0x22));
       }, 61500},
      // The clock wraps in the middle.
      {"clock wrap", [](SyntheticStream& s) {
         const std::uint64_t start = (1ull << 33) - 90000 * 2;
         for (int i = 0; i <= 100; ++i) s.WriteVideo(5000, (start + i * 3600ull) & ((1ull << 33) - 1));
       }, 4000},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SyntheticStream s;
    s.WriteTables();
    c.write(s);
    const fs::path path = s.Save(dir);
    EXPECT_EQ(LengthByFullRead(path), c.expected_ms);
    const auto length = RecordingLengthMs(path.string());
    ASSERT_TRUE(length);
    EXPECT_LE(*length, c.expected_ms);
    EXPECT_GE(*length, c.expected_ms - c.tolerance_ms);
  }
}

TEST(RecordingLength, MatchesTheMakersLengthOfARealRecording) {
  TempDir dir;
  // Four seconds at 25 pictures a second: the stamps span 3.96 s of pictures, the sound a little more.
  const fs::path path = dir.path() / "Rec_15_05_21_13_08_51.ts";
  const auto made = test::RunProgram({test::BuildPath("make-recording").string(), "recording", path.string(),
                                      "--seconds", "4", "--size", "160x90"});
  ASSERT_EQ(made.status, 0) << made.err;
  kit::GroundTruth truth;
  ASSERT_TRUE(kit::ReadGroundTruth(kit::DefaultTruthPath(path.string()), &truth));
  const auto length = RecordingLengthMs(path.string());
  ASSERT_TRUE(length);
  EXPECT_NEAR(*length, truth.seconds * 1000, 80);
  EXPECT_EQ(*length, LengthByFullRead(path));
}

TEST(RecordingLength, DamagedAndEmptyFilesHaveNone) {
  TempDir dir;
  SyntheticStream tables_only;
  tables_only.WriteTables();
  SyntheticStream cut;
  cut.WriteTables();
  for (int i = 0; i < 50; ++i) cut.WriteVideo(3000, Pts(i * 0.04));
  cut.bytes.resize(cut.bytes.size() - 1000);  // the last packets cut off mid-packet
  cut.bytes[1000] ^= 0xFF;                    // and a sync byte lost near the start

  EXPECT_EQ(RecordingLengthMs((dir.path() / "missing.ts").string()), std::nullopt);
  EXPECT_EQ(RecordingLengthMs(dir.Write("empty.ts", "").string()), std::nullopt);
  EXPECT_EQ(RecordingLengthMs(dir.Write("text.ts", std::string(5000, 'x')).string()), std::nullopt);
  EXPECT_EQ(RecordingLengthMs(tables_only.Save(dir, "tables.ts").string()), std::nullopt);
  EXPECT_EQ(RecordingLengthMs(dir.path().string()), std::nullopt);  // a folder
  const auto cut_path = cut.Save(dir, "cut.ts");
  EXPECT_EQ(RecordingLengthMs(cut_path.string()), LengthByFullRead(cut_path));
  EXPECT_GT(RecordingLengthMs(cut_path.string()).value_or(0), 1000);

  // The fuzzer's streams, odd as they are: no crash, and a file within one window is read whole.
  for (const auto& entry : fs::directory_iterator(test::SourcePath("tools/fuzz/corpus/telemetry"))) {
    SCOPED_TRACE(entry.path().filename().string());
    const auto length = RecordingLengthMs(entry.path().string());
    if (fs::file_size(entry.path()) <= kLengthFirstWindow) {
      EXPECT_EQ(length, LengthByFullRead(entry.path()));
    }
  }
}

}  // namespace
}  // namespace tarvix
