#pragma once
// Our transport stream demultiplexer: opens a recording, reports its length, selects the first
// program of the PAT and hands out the PES payloads of that program's streams one at a time.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pes_packet.h"
#include "platform/psi_section.h"
#include "platform/ts_packet.h"
#include "platform/ts_packet_reader.h"

namespace tarvix {

// Stream type under which the telemetry stream's packets are handed out.
constexpr std::int32_t kTelemetryStreamType = 0x100;

enum class DemuxError { kNone, kCannotOpen, kNotTransportStream, kNotOpen, kNoProgram };

// Which streams of the selected program NextPacket hands out.
enum class StreamSelection { kTelemetryOnly, kAllStreams };

struct DemuxedPacket {
  std::int32_t stream_type = 0;  // from the PMT; kTelemetryStreamType for the telemetry stream
  std::uint16_t pid = 0;
  const std::uint8_t* payload = nullptr;  // valid until the next NextPacket or Close
  std::int32_t length = 0;
};

// True for a PMT entry that is the telemetry stream: private data (0x06) with a registration
// descriptor "TCTP" whose next byte is 0xE1.
bool IsTelemetryStream(const ElementaryStreamInfo& stream);

// What one recording may make the demultiplexer hold, whatever its tables and packets say:
// - the telemetry stream is the first stream of the program map that IsTelemetryStream; any later one is read
//   as the private stream it is listed as (kAllStreams) or not at all (kTelemetryOnly), so reading the
//   telemetry gathers one stream only;
// - a PES packet of the telemetry stream is gathered up to kMaxTelemetryPesSize bytes (a real one is about
//   150 bytes) and dropped when longer; a packet of any other stream up to PesAssembler::kMaxUnboundedSize;
// - each stream read holds at most three such buffers (the one being gathered, one finished, one handed out),
//   so reading the telemetry holds at most 3 × kMaxTelemetryPesSize for packets, besides the kept start of the
//   file, one read block, and the PAT and PMT sections (PsiSectionAssembler::kMaxSectionSize each).
class TsDemuxer {
 public:
  // The size limit of a telemetry PES packet, header included.
  static constexpr std::size_t kMaxTelemetryPesSize = 64 * 1024;
  // How far SelectDefaultProgram looks for the PAT and the program's PMT.
  static constexpr std::uint64_t kProgramSearchLimit = 32ull * 1024 * 1024;
  // How much of each end of the file the length is taken from.
  static constexpr std::uint64_t kTimestampScanSize = 1024 * 1024;

  // `block_size` is how much of the file is read at a time.
  explicit TsDemuxer(std::size_t block_size = TsPacketReader::kDefaultBlockSize);
  ~TsDemuxer();
  TsDemuxer(const TsDemuxer&) = delete;
  TsDemuxer& operator=(const TsDemuxer&) = delete;

  // Opens a file that looks like a transport stream and measures its length.
  bool Open(const std::string& path);
  // Length in milliseconds from the first to the last presentation time stamp; 0 when unknown.
  std::int32_t DurationMs() const { return duration_ms_; }
  // Selects the first program of the PAT for reading; reading then starts at the file's beginning.
  bool SelectDefaultProgram(StreamSelection selection = StreamSelection::kAllStreams);
  // The next PES payload of a selected stream, in file order; false at the end.
  bool NextPacket(DemuxedPacket* out);
  DemuxError LastError() const { return last_error_; }
  void Close();

  // A flag another thread may set to stop reading, looked at before each block (see TsPacketReader). Once it is
  // set the file seems to end there (a length measured then may be short, the program search fails, NextPacket
  // returns false) and Cancelled is true until the next Open.
  void SetCancelFlag(const std::atomic<bool>* cancel) { reader_.SetCancelFlag(cancel); }
  bool Cancelled() const { return reader_.Cancelled(); }

  // How far reading has come: bytes of the file passed since reading started, and the file's size.
  std::uint64_t BytesConsumed() const { return reader_.BytesConsumed(); }
  std::uint64_t FileSize() const { return reader_.FileSize(); }

  // Damage seen so far: PES packets dropped for lost transport packets, and grid losses.
  std::uint64_t DroppedPackets() const { return dropped_; }
  std::uint64_t Resyncs() const { return reader_.Resyncs(); }
  // Memory held now for gathering and handing out PES packets (see the limits above).
  std::size_t BytesHeld() const;

 private:
  enum class PidRole : std::uint8_t { kNone, kPat, kPmt, kStream };

  struct StreamState {
    explicit StreamState(std::int32_t type)
        : reported_type(type),
          assembler(type == kTelemetryStreamType ? kMaxTelemetryPesSize : PesAssembler::kMaxUnboundedSize) {}
    std::int32_t reported_type;
    int last_counter = -1;
    PesAssembler assembler;
  };

  bool LooksLikeTransportStream();
  std::int32_t MeasureDuration();
  void ResetReadingState();
  void HandlePacket(const std::uint8_t* bytes);
  void HandleSectionPacket(const TsPacket& packet);
  void HandleStreamPacket(StreamState& stream, const TsPacket& packet);
  void ApplyPat(const std::vector<std::uint8_t>& section);
  void ApplyPmt(const std::vector<std::uint8_t>& section);
  void ClearStreams();
  // Hands out the next finished PES payload of a stream, if there is one.
  bool TakeReady(DemuxedPacket* out);
  // Tracks a PID's continuity counter; false when a packet was lost before this one or it repeats.
  static bool AdvanceCounter(int* last_counter, const TsPacket& packet, bool* duplicate);

  TsPacketReader reader_;
  std::size_t block_size_;
  DemuxError last_error_ = DemuxError::kNotOpen;
  std::int32_t duration_ms_ = 0;
  StreamSelection selection_ = StreamSelection::kAllStreams;
  bool selected_ = false;
  bool finishing_ = false;

  std::array<PidRole, kPidCount> roles_{};
  std::uint16_t pmt_pid_ = kNullPid;
  std::uint16_t program_number_ = 0;
  int pat_counter_ = -1;
  int pmt_counter_ = -1;
  PsiSectionAssembler pat_sections_;
  PsiSectionAssembler pmt_sections_;
  std::vector<std::uint8_t> applied_pmt_;  // the PMT section in force, to notice a change
  std::vector<std::vector<std::uint8_t>> sections_;  // scratch for finished sections
  std::array<std::unique_ptr<StreamState>, kPidCount> streams_;
  std::vector<std::uint16_t> stream_pids_;
  std::vector<std::uint16_t> ready_pids_;  // streams that finished a PES packet, in order

  std::vector<std::uint8_t> delivered_;
  std::uint64_t dropped_ = 0;
};

}  // namespace tarvix
