/*
 * Turns a recording into a run of PES payloads by routing transport packets through a table
 * indexed by PID. Open probes the file and measures its length; SelectDefaultProgram then reads
 * until a PAT and its PMT have filled the table, rewinds, and lets NextPacket pull packets. Table
 * packets can change the routing during reading, while a stream packet goes to the assembler of
 * its PID, whose finished PES packets TakeReady unwraps. roles_, streams_ and stream_pids_
 * describe the same set of streams and must change together.
 */
#include "platform/ts_demuxer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/ts_timestamps.h"

namespace tarvix {
namespace {

constexpr std::uint8_t kPrivateDataStreamType = 0x06;
constexpr std::uint8_t kRegistrationDescriptorTag = 0x05;
constexpr std::uint8_t kTelemetryFormatId[] = {'T', 'C', 'T', 'P', 0xE1};

// A file counts as a transport stream when packets follow each other on the grid near its start.
constexpr std::size_t kProbeSize = 64 * 1024;
constexpr int kProbePackets = 5;

}  // namespace

bool IsTelemetryStream(const ElementaryStreamInfo& stream) {
  if (stream.stream_type != kPrivateDataStreamType) return false;
  bool found = false;
  ForEachDescriptor(stream.descriptors, [&](std::uint8_t tag, const std::uint8_t* body, std::size_t size) {
    if (tag == kRegistrationDescriptorTag && size >= sizeof kTelemetryFormatId &&
        std::memcmp(body, kTelemetryFormatId, sizeof kTelemetryFormatId) == 0)
      found = true;
  });
  return found;
}

TsDemuxer::TsDemuxer(std::size_t block_size) : reader_(block_size), block_size_(block_size) {}
TsDemuxer::~TsDemuxer() = default;

bool TsDemuxer::Open(const std::string& path) {
  Close();
  last_error_ = DemuxError::kNone;
  // The start of the file is read by the probe, the length scan, the program search and the pass over the
  // whole file: it comes from the file once.
  if (!reader_.Open(path, kTimestampScanSize + block_size_)) {
    last_error_ = DemuxError::kCannotOpen;
    return false;
  }
  if (!LooksLikeTransportStream()) {
    last_error_ = DemuxError::kNotTransportStream;
    reader_.Close();
    return false;
  }
  duration_ms_ = MeasureDuration();
  return true;
}

void TsDemuxer::Close() {
  reader_.Close();
  ClearStreams();
  selected_ = false;
  duration_ms_ = 0;
  dropped_ = 0;
}

// Looks for an offset in the first 64 KiB from which sync bytes recur every 188 bytes. Five more
// packets are read past that limit so that the last offset, 65535, can still be tested against
// five whole ones. A short file is asked for fewer: 400 bytes hold two packets from offset 0, so
// two matches are enough.
bool TsDemuxer::LooksLikeTransportStream() {
  const std::uint64_t probed = std::min<std::uint64_t>(kProbeSize + kProbePackets * kTsPacketSize, reader_.FileSize());
  std::vector<std::uint8_t> head(static_cast<std::size_t>(probed));
  head.resize(reader_.ReadAt(0, head.data(), head.size()));
  for (std::size_t start = 0; start < std::min(head.size(), kProbeSize); ++start) {
    const std::size_t whole_packets = (head.size() - start) / kTsPacketSize;
    if (whole_packets == 0) break;
    const std::size_t needed = std::min<std::size_t>(whole_packets, kProbePackets);
    std::size_t matching = 0;
    while (matching < needed && head[start + matching * kTsPacketSize] == kTsSyncByte) ++matching;
    if (matching == needed) return true;
  }
  return false;
}

// Takes time stamps from the first and last 1 MiB only, so the cost does not grow with the file.
// Without a stamp at the start the length is unknown and the tail is not read. The tail may begin
// inside a packet, because the reader searches for the grid after a seek.
std::int32_t TsDemuxer::MeasureDuration() {
  TimestampSpan span;
  reader_.SeekTo(0);
  while (const std::uint8_t* bytes = reader_.Next()) {
    if (reader_.BytesConsumed() > kTimestampScanSize) break;
    if (auto pts = TimestampOfPacket(bytes)) span.Add(*pts);
  }
  if (span.Empty()) return 0;

  const std::uint64_t size = reader_.FileSize();
  reader_.SeekTo(size > kTimestampScanSize ? size - kTimestampScanSize : 0);
  while (const std::uint8_t* bytes = reader_.Next()) {
    if (auto pts = TimestampOfPacket(bytes)) span.Add(*pts);
  }
  // Clamped before narrowing: a span beyond 2147483647 ms, about 24.8 days, is reported as that
  // maximum.
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(span.LengthMs(), 0, std::numeric_limits<std::int32_t>::max()));
}

// A non-empty applied_pmt_ is the sign that a program was found. With kTelemetryOnly this succeeds
// even when the PMT lists no telemetry stream.
bool TsDemuxer::SelectDefaultProgram(StreamSelection selection) {
  selected_ = false;
  if (!reader_.IsOpen()) {
    last_error_ = DemuxError::kNotOpen;
    return false;
  }
  selection_ = selection;
  ClearStreams();
  roles_.fill(PidRole::kNone);
  roles_[kPatPid] = PidRole::kPat;
  pmt_pid_ = kNullPid;
  program_number_ = 0;
  applied_pmt_.clear();

  ResetReadingState();
  reader_.SeekTo(0);
  while (applied_pmt_.empty() && reader_.BytesConsumed() < kProgramSearchLimit) {
    const std::uint8_t* bytes = reader_.Next();
    if (bytes == nullptr) break;
    HandlePacket(bytes);
  }
  if (applied_pmt_.empty()) {
    last_error_ = DemuxError::kNoProgram;
    return false;
  }
  // Read from the start again with the tables known, so nothing before the first PMT is lost.
  ResetReadingState();
  reader_.SeekTo(0);
  selected_ = true;
  return true;
}

// Keeps roles_, the streams and applied_pmt_, so on the second pass the same PAT and PMT count as
// unchanged and the streams stay. A counter of -1 makes AdvanceCounter accept whatever value comes
// first after the seek.
void TsDemuxer::ResetReadingState() {
  pat_counter_ = pmt_counter_ = -1;
  pat_sections_.Reset();
  pmt_sections_.Reset();
  for (std::uint16_t pid : stream_pids_) {
    streams_[pid]->last_counter = -1;
    streams_[pid]->assembler.Reset();
  }
  ready_pids_.clear();
  finishing_ = false;
}

void TsDemuxer::ClearStreams() {
  for (std::uint16_t pid : stream_pids_) {
    streams_[pid].reset();
    roles_[pid] = PidRole::kNone;
  }
  stream_pids_.clear();
  ready_pids_.clear();
}

// Finished packets are drained before another transport packet is handled, so a PMT change that
// clears ready_pids_ loses none of them. At the end of the file the streams are flushed once;
// finishing_ makes the second arrival there the real end.
bool TsDemuxer::NextPacket(DemuxedPacket* out) {
  if (!selected_) return false;
  for (;;) {
    if (!ready_pids_.empty() && TakeReady(out)) return true;
    const std::uint8_t* bytes = reader_.Next();
    if (bytes != nullptr) {
      HandlePacket(bytes);
      continue;
    }
    if (finishing_) return false;
    // The end of the file ends packets that announced no length.
    finishing_ = true;
    for (std::uint16_t pid : stream_pids_) {
      streams_[pid]->assembler.Finish();
      ready_pids_.push_back(pid);
    }
  }
}

std::size_t TsDemuxer::BytesHeld() const {
  std::size_t held = delivered_.capacity();
  for (std::uint16_t pid : stream_pids_) held += streams_[pid]->assembler.BytesHeld();
  return held;
}

// A PID leaves the queue only when its assembler has nothing finished left, so a stream that
// completed two packets is served again by the next call. The payload points into delivered_,
// which that call reuses.
bool TsDemuxer::TakeReady(DemuxedPacket* out) {
  while (!ready_pids_.empty()) {
    const std::uint16_t pid = ready_pids_.front();
    StreamState* stream = streams_[pid].get();
    if (stream == nullptr || !stream->assembler.TakeCompleted(&delivered_)) {
      ready_pids_.erase(ready_pids_.begin());
      continue;
    }
    const auto pes = ParsePesPacket(delivered_.data(), delivered_.size());
    if (!pes) {
      ++dropped_;
      continue;
    }
    out->stream_type = stream->reported_type;
    out->pid = pid;
    out->payload = delivered_.data() + pes->offset;
    out->length = static_cast<std::int32_t>(pes->size);
    return true;
  }
  return false;
}

// The counter has four bits and wraps, so 15 followed by 0 is in order. After 5, a 6 returns true,
// a 5 returns false with duplicate set, and an 8 returns false as a gap. The new value is stored
// in all three cases, so one gap is reported once.
bool TsDemuxer::AdvanceCounter(int* last_counter, const TsPacket& packet, bool* duplicate) {
  *duplicate = false;
  if (!packet.counts_continuity) return true;  // packets without payload keep the counter
  const int previous = *last_counter;
  *last_counter = packet.continuity_counter;
  if (previous < 0 || packet.discontinuity) return true;
  if (packet.continuity_counter == ((previous + 1) & 0x0F)) return true;
  *duplicate = packet.continuity_counter == previous;
  return false;
}

void TsDemuxer::HandlePacket(const std::uint8_t* bytes) {
  // The PID has 13 bits, so the index stays below kPidCount. The lookup comes before parsing to
  // spare unwanted packets the header decoding.
  const auto role = roles_[((bytes[1] & 0x1F) << 8) | bytes[2]];
  if (role == PidRole::kNone) return;  // the common case: a stream nobody asked for
  TsPacket packet;
  if (!ParseTsPacket(bytes, &packet)) return;
  if (role == PidRole::kStream) {
    HandleStreamPacket(*streams_[packet.pid], packet);
  } else {
    HandleSectionPacket(packet);
  }
}

void TsDemuxer::HandleSectionPacket(const TsPacket& packet) {
  const bool is_pat = packet.pid == kPatPid;
  PsiSectionAssembler& assembler = is_pat ? pat_sections_ : pmt_sections_;
  bool duplicate = false;
  if (!AdvanceCounter(is_pat ? &pat_counter_ : &pmt_counter_, packet, &duplicate)) {
    if (duplicate) return;
    // After a gap the half-built section is useless, but this packet is still fed, since a new
    // section may start in it.
    assembler.Reset();
  }
  if (packet.scrambled) assembler.Reset();  // a part of the section that cannot be read
  if (!packet.has_payload) return;
  sections_.clear();
  assembler.Feed(packet.payload_unit_start, packet.payload, packet.payload_size, &sections_);
  for (const auto& section : sections_) {
    if (is_pat) ApplyPat(section);
    else ApplyPmt(section);
  }
}

void TsDemuxer::HandleStreamPacket(StreamState& stream, const TsPacket& packet) {
  bool duplicate = false;
  if (!AdvanceCounter(&stream.last_counter, packet, &duplicate)) {
    if (duplicate) return;
    stream.assembler.MarkLost();
    ++dropped_;
  }
  if (packet.scrambled) {
    // Its payload cannot be read, so the packet being gathered is lost even though the counter runs on.
    stream.assembler.MarkLost();
    ++dropped_;
    return;
  }
  if (!packet.has_payload) return;
  stream.assembler.Feed(packet.payload_unit_start, packet.payload, packet.payload_size);
  // Queued after each fed packet, finished or not; TakeReady discards the entry when nothing is
  // complete.
  ready_pids_.push_back(packet.pid);
}

// Follows the first program only; a repeated PAT changes nothing. On a change applied_pmt_ is
// emptied, so the next PMT is applied even if its bytes equal the old ones.
void TsDemuxer::ApplyPat(const std::vector<std::uint8_t>& section) {
  const auto programs = ParsePat(section);
  if (programs.empty()) return;
  const PatEntry& first = programs.front();
  if (first.pmt_pid == pmt_pid_ && first.program_number == program_number_) return;
  if (first.pmt_pid == kPatPid || first.pmt_pid == kNullPid) return;
  // Must come before the new role is set: the new PMT PID may have been a stream's PID until now,
  // and ClearStreams would wipe its role.
  ClearStreams();
  if (pmt_pid_ != kNullPid) roles_[pmt_pid_] = PidRole::kNone;
  pmt_pid_ = first.pmt_pid;
  program_number_ = first.program_number;
  roles_[pmt_pid_] = PidRole::kPmt;
  pmt_sections_.Reset();
  pmt_counter_ = -1;
  applied_pmt_.clear();
}

// A section that does not parse, or that belongs to another program, leaves the current streams as
// they are.
void TsDemuxer::ApplyPmt(const std::vector<std::uint8_t>& section) {
  if (section == applied_pmt_) return;
  ProgramMap map;
  if (!ParsePmt(section, &map) || map.program_number != program_number_) return;
  applied_pmt_ = section;

  std::vector<std::uint16_t> wanted;
  std::vector<std::int32_t> types;
  bool telemetry_found = false;
  for (const auto& stream : map.streams) {
    if (stream.pid == kPatPid || stream.pid == pmt_pid_ || stream.pid == kNullPid) continue;
    if (std::find(wanted.begin(), wanted.end(), stream.pid) != wanted.end()) continue;
    const bool telemetry = !telemetry_found && IsTelemetryStream(stream);
    if (selection_ == StreamSelection::kTelemetryOnly && !telemetry) continue;
    telemetry_found = telemetry_found || telemetry;
    wanted.push_back(stream.pid);
    types.push_back(telemetry ? kTelemetryStreamType : stream.stream_type);
  }
  // Streams that stay keep what they are gathering; the others go, and so does one that becomes or stops being
  // the telemetry stream (its size limit changes).
  for (std::uint16_t pid : stream_pids_) {
    if (std::find(wanted.begin(), wanted.end(), pid) == wanted.end()) {
      streams_[pid].reset();
      roles_[pid] = PidRole::kNone;
    }
  }
  ready_pids_.clear();
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    auto& stream = streams_[wanted[i]];
    const bool telemetry = types[i] == kTelemetryStreamType;
    // The size limit is fixed when a StreamState is built, so a change of telemetry status needs a
    // new one; any other change of type only relabels the stream.
    if (!stream || (stream->reported_type == kTelemetryStreamType) != telemetry)
      stream = std::make_unique<StreamState>(types[i]);
    stream->reported_type = types[i];
    roles_[wanted[i]] = PidRole::kStream;
  }
  stream_pids_ = std::move(wanted);
}

}  // namespace tarvix
