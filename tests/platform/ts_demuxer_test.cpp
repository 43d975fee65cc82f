/*
 * Builds transport streams in memory, damages or reshapes their bytes, saves them to a temporary
 * directory and checks what the demultiplexer gets out of them. Most stream tests go through
 * ReadAll, which opens a file, selects a program and copies out the packets; SampleNumbers then
 * turns the telemetry payloads back into the numbers they were written with, so a lost, repeated
 * or foreign sample shows up in a plain list of integers. The packet reader beneath the
 * demultiplexer is compared with itself under different block sizes and amounts of kept data.
 * Streams are written in file order, so the offset taken before a write tells where its packets
 * begin.
 */
#include "platform/ts_demuxer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "support/temp_dir.h"
#include "telemetry/synthetic_stream.h"

namespace tarvix {
namespace {

using test::kTestPmtPid;
using test::kTestTelemetryPid;
using test::kTestVideoPid;
using test::NumberedSample;
using test::SyntheticStream;
using test::TempDir;

// Owns a copy of the payload bytes, because DemuxedPacket holds only a pointer and the demuxer
// that filled it is gone once ReadAll returns.
struct Delivered {
  std::int32_t type;
  std::uint16_t pid;
  std::vector<std::uint8_t> payload;
};

std::vector<Delivered> ReadAll(const std::filesystem::path& path, StreamSelection selection) {
  TsDemuxer demuxer;
  std::vector<Delivered> out;
  // A file that can't be opened or has no program gives an empty list, the same as one that
  // delivers nothing.
  if (!demuxer.Open(path.string()) || !demuxer.SelectDefaultProgram(selection)) return out;
  DemuxedPacket packet;
  while (demuxer.NextPacket(&packet))
    out.push_back({packet.stream_type, packet.pid, {packet.payload, packet.payload + packet.length}});
  return out;
}

// Which numbered samples came out of the telemetry stream, in order (-1 for a payload that is none).
std::vector<int> SampleNumbers(const std::vector<Delivered>& delivered) {
  std::vector<int> numbers;
  for (const auto& d : delivered) {
    if (d.type != kTelemetryStreamType) continue;
    TelemetryPacket packet;
    // The size must match exactly before the bytes are copied into the struct; a payload of
    // another size stays visible as -1 instead of being skipped.
    if (d.payload.size() != sizeof packet) {
      numbers.push_back(-1);
      continue;
    }
    // Copied rather than cast, since the payload bytes need not be aligned for the struct.
    std::memcpy(&packet, d.payload.data(), sizeof packet);
    // The sample's number travels in its speed, offset by 10: a speed of 13 knots is sample 3.
    numbers.push_back(static_cast<int>(packet.gps.speed_knots - 10.0));
  }
  return numbers;
}

// Time stamps count a 90 kHz clock, so 9000 ticks put the samples 100 ms apart, starting at one
// second: Pts(3) is 117000.
std::uint64_t Pts(int i) { return 90000 + static_cast<std::uint64_t>(i) * 9000; }

TEST(TsDemuxer, DeliversEveryStreamOfTheProgramWithItsType) {
  TempDir dir;
  SyntheticStream s;
  s.WriteTables();
  s.WriteVideo(1000, Pts(0));
  s.WriteSample(NumberedSample(0), Pts(0));
  s.WriteVideo(500, Pts(1));
  s.WriteSample(NumberedSample(1), Pts(1));
  const auto delivered = ReadAll(s.Save(dir), StreamSelection::kAllStreams);

  // Two video and two telemetry packets went in. The order below is that in which packets were
  // completed, not that in which they began.
  ASSERT_EQ(delivered.size(), 4u);
  // A video packet announces no length: it ends when the next one starts, the last one with the file.
  EXPECT_EQ(delivered[0].type, kTelemetryStreamType);
  EXPECT_EQ(delivered[0].pid, kTestTelemetryPid);
  EXPECT_EQ(delivered[1].type, 0x1B);
  EXPECT_EQ(delivered[1].pid, kTestVideoPid);
  EXPECT_EQ(delivered[1].payload, std::vector<std::uint8_t>(1000, 0x11));
  EXPECT_EQ(delivered[2].type, kTelemetryStreamType);
  EXPECT_EQ(delivered[3].type, 0x1B);
  EXPECT_EQ(delivered[3].payload.size(), 500u);
  EXPECT_EQ(SampleNumbers(delivered), (std::vector<int>{0, 1}));
  EXPECT_EQ(SampleNumbers(ReadAll(s.Save(dir), StreamSelection::kTelemetryOnly)), (std::vector<int>{0, 1}));
  // SampleNumbers passes over packets of other types, so it takes the total count to show that the
  // video was left out.
  EXPECT_EQ(ReadAll(s.Save(dir), StreamSelection::kTelemetryOnly).size(), 2u);
}

// Each case builds a stream with samples 0..5 and some damage or unusual shape, and names the
// samples a correct demultiplexer still delivers.
struct ShapeCase {
  // Becomes part of the test's name, so it must be unique in its table and consist of letters and
  // digits.
  const char* name;
  std::function<void(SyntheticStream&)> build;
  std::vector<int> expected;
};

// Writes samples `from` up to but not including `to`, each behind a video packet of 400 bytes. A
// smaller `max_payload` spreads each sample over more transport packets, which gives the damage
// cases a first, middle or last packet to hit.
void WriteSamples(SyntheticStream& s, int from, int to, std::size_t max_payload = kit::kMaxPacketPayload) {
  for (int i = from; i < to; ++i) {
    s.WriteVideo(400, Pts(i));
    s.WriteSample(NumberedSample(i), Pts(i), max_payload);
  }
}

// Removes the `nth` transport packet of `pid` (counting from 0) at or after byte `from`.
void RemovePacket(SyntheticStream& s, std::uint16_t pid, std::size_t nth, std::size_t from = 0) {
  std::size_t seen = 0;
  // The offsets are gathered before anything is erased. They no longer fit the bytes behind the
  // removed packet, hence the return straight after the erase. If there is no `nth` packet the
  // stream stays as it was.
  for (std::size_t offset : kit::PacketOffsetsOfPid(s.bytes, pid)) {
    if (offset < from) continue;
    if (seen++ == nth) {
      s.bytes.erase(s.bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                    s.bytes.begin() + static_cast<std::ptrdiff_t>(offset + kTsPacketSize));
      return;
    }
  }
}

const std::vector<int> kAll = {0, 1, 2, 3, 4, 5};

const ShapeCase kShapeCases[] = {
    {"PesSplitOverManyPackets", [](SyntheticStream& s) { s.WriteTables(); WriteSamples(s, 0, 6, 7); }, kAll},
    {"AdaptationOnlyAndDuplicatePackets",
     [](SyntheticStream& s) {
       s.WriteTables();
       WriteSamples(s, 0, 3, 40);
       // A packet with nothing but an adaptation field has no payload and does not advance the
       // continuity counter, so it must not be taken for a gap.
       s.writer.WriteAdaptationOnly(kTestTelemetryPid);
       // A packet sent twice in a row (same counter) is allowed once and must not be used twice.
       const std::size_t start = s.bytes.size();
       s.WriteSample(NumberedSample(3), Pts(3), 100);
       // The packet is copied out first, because inserting a vector's own range into itself is
       // undefined.
       const std::vector<std::uint8_t> first(s.bytes.begin() + static_cast<std::ptrdiff_t>(start),
                                             s.bytes.begin() + static_cast<std::ptrdiff_t>(start + kTsPacketSize));
       s.bytes.insert(s.bytes.begin() + static_cast<std::ptrdiff_t>(start + kTsPacketSize), first.begin(),
                      first.end());
       WriteSamples(s, 4, 6);
     },
     kAll},
    {"CounterGapDropsOnlyTheDamagedSample",
     [](SyntheticStream& s) {
       s.WriteTables();
       WriteSamples(s, 0, 2);
       // Marks where sample 2 begins, so that the packet count in RemovePacket starts there and
       // not at the samples before it.
       const std::size_t from = s.bytes.size();
       WriteSamples(s, 2, 3, 50);
       // Takes out the second telemetry packet of sample 2. Its first packet still arrives, and
       // only the jump in the counter tells that the following bytes don't belong directly behind
       // it.
       RemovePacket(s, kTestTelemetryPid, 1, from);
       WriteSamples(s, 3, 6);
     },
     {0, 1, 3, 4, 5}},
    {"GarbageBetweenPacketsIsSkipped",
     [](SyntheticStream& s) {
       s.WriteTables();
       WriteSamples(s, 0, 3);
       // Full of 0x47, the sync byte, so a reader that trusts a single match locks on in the wrong
       // place. Forty copies make 360 bytes, which is no multiple of the packet size, so the
       // packets behind them are also off the old grid.
       const std::uint8_t junk[] = {0x47, 0x00, 0x47, 0x12, 0x47, 0x47, 0x99, 0x47, 0x01};
       for (int i = 0; i < 40; ++i) s.bytes.insert(s.bytes.end(), std::begin(junk), std::end(junk));
       WriteSamples(s, 3, 6);
     },
     kAll},
    {"PacketCutShortLosesOnlyItsSample",
     [](SyntheticStream& s) {
       s.WriteTables();
       WriteSamples(s, 0, 3);
       const std::size_t cut = s.bytes.size();
       s.WriteSample(NumberedSample(3), Pts(3));
       // Keeps 120 bytes of the first packet of sample 3. The next packet starts right behind
       // them, so the reader has to give up the sample and find the grid again.
       s.bytes.resize(cut + 120);
       WriteSamples(s, 4, 6);
     },
     {0, 1, 2, 4, 5}},
    {"TruncatedLastPacketLosesOnlyTheLastSample",
     [](SyntheticStream& s) {
       s.WriteTables();
       WriteSamples(s, 0, 6, 100);
       // The file ends with sample 5, so the cut falls in that sample's last packet; its beginning
       // was read but must not be delivered incomplete.
       s.bytes.resize(s.bytes.size() - 60);
     },
     {0, 1, 2, 3, 4}},
    {"TransportErrorFlagLosesTheSample",
     [](SyntheticStream& s) {
       s.WriteTables();
       WriteSamples(s, 0, 2);
       const std::size_t at = s.bytes.size();
       s.WriteSample(NumberedSample(2), Pts(2), 60);
       // The second header byte of the sample's second packet; its top bit is the transport error
       // indicator.
       s.bytes[at + kTsPacketSize + 1] |= 0x80;
       WriteSamples(s, 3, 6);
     },
     {0, 1, 3, 4, 5}},
    {"ScrambledPacketLosesTheSample",
     [](SyntheticStream& s) {
       s.WriteTables();
       WriteSamples(s, 0, 4);
       const std::size_t at = s.bytes.size();
       s.WriteSample(NumberedSample(4), Pts(4), 60);
       // The top two bits of the fourth header byte tell whether the payload is scrambled. Here it
       // is the sample's first packet, so its start is lost.
       s.bytes[at + 3] |= 0x80;
       WriteSamples(s, 5, 6);
     },
     {0, 1, 2, 3, 5}},
    // A packet without a length on the telemetry PID, over three transport packets: the middle one scrambled
    // with its counter running on. Its first and last packets hold exactly sample 99; they must not be joined.
    {"ScrambledPacketEndsThePacketBeingGathered",
     [](SyntheticStream& s) {
       s.WriteTables();
       WriteSamples(s, 0, 4);
       kit::Bytes sample(sizeof(TelemetryPacket));
       const TelemetryPacket spliced = NumberedSample(99);
       std::memcpy(sample.data(), &spliced, sample.size());
       kit::Bytes data(sample.begin(), sample.begin() + 86);    // the first packet's share after the header
       data.insert(data.end(), 100, 0x5A);                       // the scrambled packet's share
       data.insert(data.end(), sample.begin() + 86, sample.end());
       const std::size_t at = s.bytes.size();
       // With 100 bytes to a packet, a header of 14 leaves 86 for data in the first one. The
       // filler then fills the second packet exactly, and the third holds the rest of the sample.
       s.writer.WritePes(kTestTelemetryPid, kit::MakePesPacket(kit::kPrivateStream1, Pts(4), data, 0, true), 100);
       // The next line finds the middle packet by arithmetic, which holds only if exactly three
       // packets were written.
       ASSERT_EQ(s.bytes.size(), at + 3 * kTsPacketSize);
       s.bytes[at + kTsPacketSize + 3] |= 0x80;
       WriteSamples(s, 4, 6);
     },
     kAll},
    {"OnlyTheFirstTelemetryStreamOfTheProgramMapIsRead",
     [](SyntheticStream& s) {
       // The tables are written by hand here because this program has two streams that both carry
       // the telemetry registration.
       s.writer.WriteSection(kPatPid, kit::MakePatSection({{1, kTestPmtPid}}));
       const kit::Bytes registration = kit::TelemetryRegistrationDescriptor();
       s.writer.WriteSection(kTestPmtPid,
                             kit::MakePmtSection(1, kTestVideoPid,
                                                 {{0x1B, kTestVideoPid, {}},
                                                  {0x06, kTestTelemetryPid, registration},
                                                  {0x06, 0x103, registration}}));
       for (int i = 0; i < 6; ++i) {
         // The second stream sends first and counts from 50, so a reader that took whichever
         // stream spoke first, or both, would show numbers from 50 to 55.
         s.WriteSample(NumberedSample(50 + i), Pts(i), 184, 0x103);
         s.WriteSample(NumberedSample(i), Pts(i));
       }
     },
     kAll},
    {"TelemetryPacketFarLongerThanASampleIsDropped",
     [](SyntheticStream& s) {
       s.WriteTables();
       WriteSamples(s, 0, 3);
       // If this packet were delivered, even in part, its size would put a -1 between samples 2
       // and 3.
       s.writer.WritePes(kTestTelemetryPid,
                         kit::MakePesPacket(kit::kPrivateStream1, Pts(3), kit::Bytes(100000, 0x33), 0, true));
       WriteSamples(s, 3, 6);
     },
     kAll},
    {"SamplesBeforeTheFirstTablesAreKept",
     [](SyntheticStream& s) {
       // These samples pass before the reader can know their PID, so finding the tables must not
       // use up the packets ahead of them.
       WriteSamples(s, 0, 2);
       s.WriteTables();
       WriteSamples(s, 2, 6);
     },
     kAll},
    {"ProgramMapSpanningPackets",
     [](SyntheticStream& s) {
       s.writer.WriteSection(kPatPid, kit::MakePatSection({{1, kTestPmtPid}}));
       kit::Bytes big_descriptors;
       // Sixty descriptors of 5 bytes make 300, more than one transport packet can carry. The
       // telemetry entry comes after them, so it is found only if the section is put together from
       // several packets.
       for (int i = 0; i < 60; ++i) big_descriptors.insert(big_descriptors.end(), {0x80, 0x03, 1, 2, 3});
       s.writer.WriteSection(kTestPmtPid,
                             kit::MakePmtSection(1, kTestVideoPid,
                                                 {{0x1B, kTestVideoPid, big_descriptors},
                                                  {0x06, kTestTelemetryPid, kit::TelemetryRegistrationDescriptor()}}));
       WriteSamples(s, 0, 6);
     },
     kAll},
    {"ChangedProgramMapMovesTheTelemetryStream",
     [](SyntheticStream& s) {
       s.WriteTables();
       WriteSamples(s, 0, 3);
       // The map changes in the middle of the file, after samples 0 to 2 came on the old PID. The
       // reader has to follow it while reading, not settle on one PID at the start.
       s.writer.WriteSection(
           kTestPmtPid,
           kit::MakePmtSection(1, kTestVideoPid,
                               {{0x1B, kTestVideoPid, {}}, {0x06, 0x103, kit::TelemetryRegistrationDescriptor()}}, 1));
       s.WriteSample(NumberedSample(99), Pts(3));  // on the old PID: no longer telemetry
       for (int i = 3; i < 6; ++i) s.WriteSample(NumberedSample(i), Pts(i), 184, 0x103);
     },
     kAll},
    {"OnlyTheFirstProgramOfThePatIsRead",
     [](SyntheticStream& s) {
       // Program number 0 names the network table and not a program map, so the first program is
       // 7, although 1 is listed with a complete map too. Samples of program 1 count from 50 to
       // make a wrong choice visible.
       s.writer.WriteSection(kPatPid, kit::MakePatSection({{0, 0x10}, {7, 0x200}, {1, kTestPmtPid}}));
       s.writer.WriteSection(0x200, kit::MakePmtSection(7, 0x201, {{0x06, 0x202, kit::TelemetryRegistrationDescriptor()}}));
       s.writer.WriteSection(kTestPmtPid, kit::MakePmtSection(1, kTestVideoPid, {{0x06, kTestTelemetryPid,
                                                                                   kit::TelemetryRegistrationDescriptor()}}));
       for (int i = 0; i < 6; ++i) {
         s.WriteSample(NumberedSample(i), Pts(i), 184, 0x202);
         s.WriteSample(NumberedSample(50 + i), Pts(i));
       }
     },
     kAll},
    {"PrivateStreamWithoutTheRegistrationIsNotTelemetry",
     [](SyntheticStream& s) {
       s.writer.WriteSection(kPatPid, kit::MakePatSection({{1, kTestPmtPid}}));
       // Both streams have a private type and a registration descriptor (tag 0x05) that comes
       // close but doesn't count. The first is on the usual telemetry PID, where valid samples
       // follow, so neither the PID nor the stream type may be enough.
       s.writer.WriteSection(kTestPmtPid, kit::MakePmtSection(1, kTestVideoPid,
                                                              {{0x06, kTestTelemetryPid, {0x05, 0x05, 'T', 'C', 'T', 'P', 0xE2}},
                                                               {0x06, 0x103, {0x05, 0x04, 'T', 'C', 'T', 'P'}}}));
       WriteSamples(s, 0, 6);
     },
     {}},
};

class TsDemuxerShapes : public ::testing::TestWithParam<ShapeCase> {};

// Each shape is read with both selections, since letting the video through must not change which
// samples survive.
TEST_P(TsDemuxerShapes, DeliversTheSamplesThatSurvive) {
  TempDir dir;
  SyntheticStream s;
  GetParam().build(s);
  EXPECT_EQ(SampleNumbers(ReadAll(s.Save(dir), StreamSelection::kTelemetryOnly)), GetParam().expected);
  EXPECT_EQ(SampleNumbers(ReadAll(s.Save(dir), StreamSelection::kAllStreams)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TsDemuxerShapes, ::testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TsDemuxer, DropsAnUnboundedPacketThatLostATransportPacket) {
  TempDir dir;
  SyntheticStream s;
  s.WriteTables();
  s.WriteVideo(1000, Pts(0));
  s.WriteVideo(1000, Pts(1));
  s.WriteVideo(300, Pts(2));
  RemovePacket(s, kTestVideoPid, 3);  // inside the first 1000-byte packet
  const auto delivered = ReadAll(s.Save(dir), StreamSelection::kAllStreams);
  // A video packet announces no length, so nothing but the counter gap shows that the first one is
  // short. The 1000 bytes delivered first are those of the second packet.
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0].payload.size(), 1000u);
  EXPECT_EQ(delivered[1].payload.size(), 300u);
}

// A program map naming many telemetry streams, each sending packets without a length that never end: reading
// the telemetry holds one stream's worth of small buffers, however much the file sends.
TEST(TsDemuxer, HostileTablesAndEndlessPacketsHoldLittleMemory) {
  TempDir dir;
  SyntheticStream s;
  std::vector<kit::PmtStream> streams;
  for (std::uint16_t pid = 0x200; pid < 0x200 + 60; ++pid)
    streams.push_back({0x06, pid, kit::TelemetryRegistrationDescriptor()});
  s.writer.WriteSection(kPatPid, kit::MakePatSection({{1, kTestPmtPid}}));
  s.writer.WriteSection(kTestPmtPid, kit::MakePmtSection(1, 0x200, streams));
  for (std::uint16_t pid = 0x200; pid < 0x200 + 60; ++pid) {
    // Without a length, only a new start on the same PID or the end of the file would end such a
    // packet, and no second start follows.
    const kit::Bytes endless = kit::MakePesPacket(kit::kPrivateStream1, Pts(0), kit::Bytes(150000, 0x44), 0, true);
    s.writer.WritePes(pid, endless);
  }
  TsDemuxer demuxer;
  ASSERT_TRUE(demuxer.Open(s.Save(dir).string()));
  ASSERT_TRUE(demuxer.SelectDefaultProgram(StreamSelection::kTelemetryOnly));
  DemuxedPacket packet;
  std::size_t most_held = demuxer.BytesHeld();
  while (demuxer.NextPacket(&packet)) {
    EXPECT_LE(packet.length, static_cast<std::int32_t>(TsDemuxer::kMaxTelemetryPesSize));
    most_held = std::max(most_held, demuxer.BytesHeld());
  }
  // Measured once more after the loop, which may not have delivered a single packet.
  most_held = std::max(most_held, demuxer.BytesHeld());
  // The 60 streams send 9,000,000 bytes together; the bound depends neither on that nor on the
  // number of streams.
  EXPECT_LE(most_held, 3 * TsDemuxer::kMaxTelemetryPesSize);
  // Guards the bound above, which a count stuck at zero would also meet.
  EXPECT_GT(most_held, 0u);
}

TEST(TsDemuxer, ReadsAcrossManyBlocksAndMeasuresTheLengthFromBothEnds) {
  TempDir dir;
  SyntheticStream s;
  s.WriteTables();
  // About 4 MB: the length comes from time stamps at both ends, far apart in the file.
  for (int i = 0; i < 250; ++i) {
    s.WriteVideo(16000, Pts(i));
    // The packet payload runs from 184 down to 135 bytes, so samples are split at changing places.
    s.WriteSample(NumberedSample(i), Pts(i), 184 - (i % 50));
  }
  const auto path = s.Save(dir);
  TsDemuxer demuxer;
  ASSERT_TRUE(demuxer.Open(path.string()));
  // From the first time stamp to the last there are 249 steps of 100 ms; the time the last picture
  // is shown is not added.
  EXPECT_EQ(demuxer.DurationMs(), 249 * 100);
  std::vector<int> expected(250);
  for (int i = 0; i < 250; ++i) expected[i] = i;
  EXPECT_EQ(SampleNumbers(ReadAll(path, StreamSelection::kTelemetryOnly)), expected);
}

// Every packet the reader hands out from `offset` on, with the number of grid losses.
std::pair<std::string, std::uint64_t> PacketsFrom(const std::filesystem::path& path, std::size_t block_size,
                                                  std::size_t kept_head, std::uint64_t offset) {
  TsPacketReader reader(block_size);
  // Not an ASSERT, which can't be used in a function that returns a value.
  EXPECT_TRUE(reader.Open(path.string(), kept_head));
  reader.SeekTo(offset);
  std::string packets;
  while (const std::uint8_t* packet = reader.Next())
    packets.append(reinterpret_cast<const char*>(packet), kTsPacketSize);
  return {packets, reader.Resyncs()};
}

// Reading with part of the file kept in memory must give the same packets and the same number of
// grid losses as reading with none kept, wherever the reading starts.
TEST(TsPacketReader, TheKeptStartOfTheFileJoinsTheRestWithoutAGap) {
  TempDir dir;
  SyntheticStream s;
  s.WriteTables();
  WriteSamples(s, 0, 10, 70);
  s.bytes.insert(s.bytes.begin() + 1000, {0x47, 0x10, 0x47});  // the grid is lost and found again
  WriteSamples(s, 10, 20, 70);
  // Leaves an incomplete packet at the end of the file.
  s.bytes.resize(s.bytes.size() - 30);
  const auto path = s.Save(dir);
  // Four packets fill a block exactly; a block of 1000 bytes ends inside a packet, so packets must
  // be joined across blocks.
  for (std::size_t block : {4 * kTsPacketSize, std::size_t{1000}}) {
    // Starts on the grid, off the grid, and behind the three inserted bytes.
    for (std::uint64_t offset : {0, 5, 2000}) {
      const auto reference = PacketsFrom(path, block, 0, offset);
      // Two empty results would be equal as well, so the reference must hold a fair number of
      // packets.
      EXPECT_GT(reference.first.size(), 30 * kTsPacketSize);
      // The kept part ends inside the first packet, just behind the seventh, further on in the
      // file, and at its very end.
      for (std::size_t kept : {std::size_t{100}, 7 * kTsPacketSize + 3, std::size_t{5000}, s.bytes.size()}) {
        const auto packets = PacketsFrom(path, block, kept, offset);
        EXPECT_EQ(packets.first, reference.first) << "block " << block << ", kept " << kept << ", from " << offset;
        EXPECT_EQ(packets.second, reference.second);
        TsPacketReader reader(block);
        ASSERT_TRUE(reader.Open(path.string(), kept));
        // Bytes 4900 to 5299 cross the end of the kept part when that is 5000 bytes long: 100 come
        // from it and 300 from the rest. Resizing to the count returned makes a short read fail
        // the comparison.
        std::string middle(400, '\0');
        middle.resize(reader.ReadAt(4900, reinterpret_cast<std::uint8_t*>(middle.data()), middle.size()));
        EXPECT_EQ(middle, std::string(s.bytes.begin() + 4900, s.bytes.begin() + 5300));
      }
    }
  }
}

TEST(TsDemuxer, LengthFollowsTheClockAcrossItsWrap) {
  TempDir dir;
  SyntheticStream s;
  s.WriteTables();
  // The stamp for i = 10 is exactly 0 again and the last one is 180000, less than the first. A
  // plain difference would be negative; counted across the wrap it is 270000 ticks, or 3000 ms.
  const std::uint64_t start = (1ull << 33) - 90000;  // one second before the 33-bit clock wraps
  for (int i = 0; i <= 30; ++i) s.WriteVideo(100, (start + static_cast<std::uint64_t>(i) * 9000) & ((1ull << 33) - 1));
  TsDemuxer demuxer;
  ASSERT_TRUE(demuxer.Open(s.Save(dir).string()));
  EXPECT_EQ(demuxer.DurationMs(), 3000);
}

// `selects` is looked at only for a file that opens, and `error` is what remains after the last of
// the two steps taken.
struct OpenCase {
  const char* name;
  std::function<std::string()> content;  // null: no file at all
  bool opens;
  bool selects;
  DemuxError error;
};

std::string StreamText(const std::function<void(SyntheticStream&)>& build) {
  SyntheticStream s;
  build(s);
  return std::string(s.bytes.begin(), s.bytes.end());
}

std::string RandomBytes(std::size_t size, unsigned seed) {
  // A fixed seed yields the same bytes in each run, so the expected result can't change by chance.
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Failures fall into two stages: content without a packet grid is refused by Open, while a file
// that has the grid but no usable program opens and fails at the selection.
const OpenCase kOpenCases[] = {
    {"MissingFile", nullptr, false, false, DemuxError::kCannotOpen},
    {"EmptyFile", [] { return std::string(); }, false, false, DemuxError::kNotTransportStream},
    {"TextFileNamedTs",
     [] {
       // The text has no capital G, which is 0x47, so none of its bytes can pass for a sync byte.
       std::string text;
       while (text.size() < 5000) text += "[Setting]\r\nVoiceRecord = 2\r\n";
       return text;
     },
     false, false, DemuxError::kNotTransportStream},
    // Sync bytes and nothing else look like packets but hold no program.
    {"OnlySyncBytes", [] { return std::string(5000, 'G'); }, true, false, DemuxError::kNoProgram},
    {"RandomBytes", [] { return RandomBytes(300000, 7); }, false, false, DemuxError::kNotTransportStream},
    {"LessThanOnePacket", [] { return StreamText([](SyntheticStream& s) { s.WriteTables(); }).substr(0, 100); },
     false, false, DemuxError::kNotTransportStream},
    {"PacketsWithoutTables", [] { return StreamText([](SyntheticStream& s) { WriteSamples(s, 0, 6); }); }, true, false,
     DemuxError::kNoProgram},
    {"PatWithoutItsPmt",
     [] {
       return StreamText([](SyntheticStream& s) {
         s.writer.WriteSection(kPatPid, kit::MakePatSection({{1, kTestPmtPid}}));
         WriteSamples(s, 0, 6);
       });
     },
     true, false, DemuxError::kNoProgram},
    {"TablesWithBadCrc",
     [] {
       SyntheticStream s;
       s.WriteTables();
       // The packet keeps its sync byte and PID, so it is the section's checksum that gives the
       // damage away.
       s.bytes[kTsPacketSize + 10] ^= 0x01;  // inside the PMT section
       WriteSamples(s, 0, 2);
       return std::string(s.bytes.begin(), s.bytes.end());
     },
     true, false, DemuxError::kNoProgram},
    {"OnlyTheTables", [] { return StreamText([](SyntheticStream& s) { s.WriteTables(); }); }, true, true,
     DemuxError::kNone},
};

class TsDemuxerOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(TsDemuxerOpen, OpensAndSelectsOnlyWhatItCanRead) {
  TempDir dir;
  const auto& c = GetParam();
  // An empty std::function tests false, and then a path is used at which nothing was written.
  const auto path = c.content ? dir.Write("x.ts", c.content()) : dir.path() / "missing.ts";
  TsDemuxer demuxer;
  ASSERT_EQ(demuxer.Open(path.string()), c.opens);
  if (c.opens) {
    EXPECT_EQ(demuxer.SelectDefaultProgram(), c.selects);
  }
  EXPECT_EQ(demuxer.LastError(), c.error);
  DemuxedPacket packet;
  // After a failed open or selection, asking for a packet must simply return false.
  if (!c.selects) {
    EXPECT_FALSE(demuxer.NextPacket(&packet));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TsDemuxerOpen, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Which samples survive random damage isn't predicted here; the test asks that reading comes to an
// end and delivers no more bytes than the file has.
TEST(TsDemuxer, SurvivesCorruptedAndTruncatedStreams) {
  TempDir dir;
  SyntheticStream s;
  s.WriteTables();
  WriteSamples(s, 0, 20, 90);
  const std::string clean(s.bytes.begin(), s.bytes.end());
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(42);
  for (int round = 0; round < 150; ++round) {
    std::string damaged = clean;
    const int flips = 1 + round % 40;
    for (int f = 0; f < flips; ++f) damaged[random() % damaged.size()] = static_cast<char>(random());
    // Every third round also cuts the file at a random place, possibly down to nothing.
    if (round % 3 == 0) damaged.resize(random() % damaged.size());
    const auto delivered = ReadAll(dir.Write("damaged.ts", damaged), StreamSelection::kAllStreams);
    std::size_t total = 0;
    for (const auto& d : delivered) total += d.payload.size();
    // A payload handed out twice or running past its buffer could push the sum over this limit. A
    // file that is refused adds up to 0.
    EXPECT_LE(total, damaged.size());
  }
}

}  // namespace
}  // namespace tarvix
