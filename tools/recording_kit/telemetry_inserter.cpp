/*
 * Weaves telemetry samples into a finished transport stream in one pass over its packets. Source
 * packets are copied across, except that each packet starting a PMT is replaced by a new PMT that
 * also lists the telemetry. Samples go in just before the front video packet whose time stamp has
 * reached them, and those left over follow the last source packet. A PAT has to come before the
 * PMT, because it supplies the PID by which the PMT is recognised. The result fills up along the
 * way, so after a failure it can hold a partial stream and only `ok` marks it complete.
 */
#include "recording_kit/telemetry_inserter.h"

#include <cstring>

#include "platform/pes_packet.h"
#include "platform/psi_section.h"
#include "platform/ts_demuxer.h"
#include "platform/ts_packet.h"

namespace tarvix::kit {
namespace {

constexpr std::uint64_t kTicksPerSecond = 90000;
constexpr std::size_t kDamagedSplit = 60;   // bytes per packet of the sample that loses one
// Leaves out 188 - 100 = 88 bytes, so the packets after the cut no longer start at multiples of
// 188.
constexpr std::size_t kCutPacketSize = 100;

Bytes PacketBytes(const TelemetryPacket& packet, std::size_t size) {
  // Bytes beyond the record keep the 0x5A fill. For a 136-byte record, size 137 adds one such byte
  // and size 135 drops the record's last byte.
  Bytes bytes(size, 0x5A);
  std::memcpy(bytes.data(), &packet, std::min(size, sizeof packet));
  return bytes;
}

class Inserter {
 public:
  // Samples and options are held by reference and must outlive this object. The writer appends to
  // the same stream that Run copies packets into, so the order of calls is the order in the
  // output.
  Inserter(const std::vector<TelemetryPacket>& samples, const InsertOptions& options, InsertResult* result)
      : samples_(samples), options_(options), result_(result), writer_(&result->stream) {}

  bool Run(const Bytes& source) {
    if (source.size() % kTsPacketSize != 0) return Fail("the source is not whole transport packets");
    const std::size_t packet_count = source.size() / kTsPacketSize;
    // Integer division picks the sample: of 40 samples it is index 20.
    damaged_sample_ = samples_.size() / 2;
    for (std::size_t i = 0; i < packet_count; ++i) {
      const std::uint8_t* bytes = source.data() + i * kTsPacketSize;
      TsPacket packet;
      if (!ParseTsPacket(bytes, &packet)) return Fail("the source has a broken packet");
      if (packet.pid == kPatPid) ReadPat(packet);
      // The rewritten table takes the place of the source's packet, so the copy below is skipped.
      if (packet.pid == pmt_pid_ && packet.payload_unit_start) {
        if (!RewritePmt(packet)) return false;
        continue;
      }
      if (packet.pid == kFrontVideoPid && packet.payload_unit_start) {
        // The samples come before the packet that opens the video frame. Where frames are stored
        // out of display order, a time stamp lower than an earlier one adds nothing, since the
        // samples due by then are already out.
        if (auto pts = PesTimestamp(packet.payload, packet.payload_size)) WriteSamplesUpTo(*pts);
      }
      const bool cut = options_.damage == Damage::kLostSync && i == packet_count / 2;
      result_->stream.insert(result_->stream.end(), bytes, bytes + (cut ? kCutPacketSize : kTsPacketSize));
    }
    if (!pmt_written_) return Fail("the source has no PMT");
    // The largest value stands for "no limit" and flushes the remaining samples. Without a front
    // time stamp there is no start to count from, so the step is skipped.
    if (base_pts_) WriteSamplesUpTo(~0ull);
    result_->ok = true;
    return true;
  }

 private:
  bool Fail(const std::string& why) {
    result_->error = why;
    return false;
  }

  void ReadPat(const TsPacket& packet) {
    std::vector<Bytes> sections;
    // A new assembler for each packet means that only a PAT lying whole in one packet is used. The
    // first program listed gives the PMT's PID.
    PsiSectionAssembler assembler;
    assembler.Feed(packet.payload_unit_start, packet.payload, packet.payload_size, &sections);
    for (const auto& section : sections) {
      const auto programs = ParsePat(section);
      if (!programs.empty()) pmt_pid_ = programs.front().pmt_pid;
    }
  }

  bool RewritePmt(const TsPacket& packet) {
    std::vector<Bytes> sections;
    PsiSectionAssembler assembler;
    assembler.Feed(true, packet.payload, packet.payload_size, &sections);
    ProgramMap map;
    if (sections.empty() || !ParsePmt(sections.front(), &map))
      return Fail("the source's PMT does not fit in one packet");
    std::vector<PmtStream> streams;
    for (const auto& stream : map.streams) streams.push_back({stream.stream_type, stream.pid, stream.descriptors});
    // Stream type 0x06 is private data carried in PES packets. The telemetry goes last, so the
    // source's streams keep their order.
    streams.push_back({0x06, options_.telemetry_pid, TelemetryRegistrationDescriptor()});
    // The first new PMT takes over the source's continuity counter, and the writer counts on from
    // there. The numbering stays unbroken even when the longer table needs two packets.
    if (!pmt_written_) writer_.Counter(pmt_pid_) = packet.continuity_counter;
    writer_.WriteSection(pmt_pid_, MakePmtSection(map.program_number, map.pcr_pid, streams));
    pmt_written_ = true;
    return true;
  }

  void WriteSamplesUpTo(std::uint64_t pts) {
    // The first front time stamp becomes the time of sample 0.
    if (!base_pts_) base_pts_ = pts;
    while (next_sample_ < samples_.size()) {
      // Computed from the index instead of by adding steps, so rounding does not build up. At 10
      // samples a second, sample 25 lies 25 * 90000 / 10 = 225000 ticks after the base.
      const std::uint64_t sample_pts =
          *base_pts_ + static_cast<std::uint64_t>(static_cast<double>(next_sample_) * kTicksPerSecond /
                                                  options_.samples_per_second);
      if (pts != ~0ull && sample_pts > pts) return;
      WriteSample(next_sample_++, sample_pts);
    }
  }

  void WriteSample(std::size_t index, std::uint64_t pts) {
    const TelemetryPacket& sample = samples_[index];
    // The odd packets go ahead of the good one with the same time stamp. Indexes 2, 7, 12 get a
    // short one and 4, 9, 14 a long one, which makes 16 for 40 samples.
    if (options_.odd_lengths && index % 5 == 2) WriteOdd(sample, kTelemetryPacketSize - 1, pts);
    if (options_.odd_lengths && index % 5 == 4) WriteOdd(sample, kTelemetryPacketSize + 1, pts);
    const Bytes pes = MakePesPacket(kPrivateStream1, pts, PacketBytes(sample, kTelemetryPacketSize));
    ++result_->written_packets;
    // The damaged sample counts as written and as lost but is not expected back: 40 samples give
    // 40 written and 39 expected.
    if (options_.damage == Damage::kTelemetryPacket && index == damaged_sample_) {
      WriteWithMiddlePacketLost(pes);
      ++result_->lost_samples;
      return;
    }
    writer_.WritePes(options_.telemetry_pid, pes, options_.max_payload_per_packet);
    result_->expected.push_back(sample);
  }

  void WriteOdd(const TelemetryPacket& sample, std::size_t size, std::uint64_t pts) {
    writer_.WritePes(options_.telemetry_pid, MakePesPacket(kPrivateStream1, pts, PacketBytes(sample, size)),
                     options_.max_payload_per_packet);
    ++result_->odd_packets;
  }

  // The continuity counter still advances over the lost packet, as when it vanished on the way.
  void WriteWithMiddlePacketLost(const Bytes& pes) {
    Bytes packets;
    TsWriter split(&packets);
    // The scratch writer borrows the PID's counter and hands it back afterwards, so the numbers
    // run on across the gap.
    split.Counter(options_.telemetry_pid) = writer_.Counter(options_.telemetry_pid);
    split.WritePes(options_.telemetry_pid, pes, kDamagedSplit);
    writer_.Counter(options_.telemetry_pid) = split.Counter(options_.telemetry_pid);
    for (std::size_t pos = 0; pos < packets.size(); pos += kTsPacketSize) {
      // The PES packet is 14 header bytes plus 136, split into 60, 60 and 30. Skipping the second
      // packet leaves a start and an end that do not join.
      if (pos == kTsPacketSize) continue;
      result_->stream.insert(result_->stream.end(), packets.begin() + static_cast<std::ptrdiff_t>(pos),
                             packets.begin() + static_cast<std::ptrdiff_t>(pos + kTsPacketSize));
    }
  }

  const std::vector<TelemetryPacket>& samples_;
  const InsertOptions& options_;
  InsertResult* result_;
  TsWriter writer_;
  std::uint16_t pmt_pid_ = kNullPid;
  bool pmt_written_ = false;
  std::optional<std::uint64_t> base_pts_;
  std::size_t next_sample_ = 0;
  std::size_t damaged_sample_ = 0;
};

}  // namespace

InsertResult InsertTelemetry(const Bytes& source, const std::vector<TelemetryPacket>& samples,
                             const InsertOptions& options) {
  InsertResult result;
  // Three packets per sample is only an estimate to save reallocations; the stream still grows
  // when small payload limits need more.
  result.stream.reserve(source.size() + samples.size() * 3 * kTsPacketSize);
  Inserter(samples, options, &result).Run(source);
  return result;
}

}  // namespace tarvix::kit
