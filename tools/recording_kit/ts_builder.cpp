/*
 * Builds transport streams in two layers. The Make functions return a complete section or PES
 * packet as bytes, and TsWriter cuts such a unit into 188-byte packets at the end of the caller's
 * buffer. Its payload writers share WritePacket, which stamps the PID's continuity counter and
 * then steps it, so calls for one PID must come in stream order. PacketOffsetsOfPid goes the other
 * way and finds a PID's packets in a finished stream.
 */
#include "recording_kit/ts_builder.h"

#include <algorithm>

#include "platform/psi_section.h"
#include "platform/ts_packet.h"

namespace tarvix::kit {
namespace {

// Writes the high byte first, as the tables require; bits above the lowest 16 are dropped.
void Put16(Bytes& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

// Fills in the section length and appends the CRC.
Bytes FinishSection(Bytes section) {
  // The length counts what follows its own field: minus the 3 bytes up to there, plus the 4 of the
  // CRC still to come. A PAT with one program has 12 bytes here, which gives 13.
  const std::size_t length = section.size() - 3 + 4;
  section[1] = static_cast<std::uint8_t>((section[1] & 0xF0) | ((length >> 8) & 0x0F));
  section[2] = static_cast<std::uint8_t>(length);
  // The CRC covers the length bytes, so they have to be filled in first.
  const std::uint32_t crc = Crc32Mpeg(section.data(), section.size());
  for (int shift = 24; shift >= 0; shift -= 8) section.push_back(static_cast<std::uint8_t>(crc >> shift));
  return section;
}

Bytes LongSectionHeader(std::uint8_t table_id, std::uint16_t id, std::uint8_t version) {
  // The low half of the second byte and the whole third byte are left 0 for FinishSection to fill
  // with the length.
  Bytes s = {table_id, 0xB0, 0x00};
  Put16(s, id);
  // The version sits in bits 1 to 5: version 0 gives 0xC1 and version 3 gives 0xC7.
  s.push_back(static_cast<std::uint8_t>(0xC1 | ((version & 0x1F) << 1)));  // current
  s.push_back(0x00);  // section number
  s.push_back(0x00);  // last section number
  return s;
}

// Spreads the low 33 bits over five bytes in groups of 3, 15 and 15, each group closed by a marker
// bit of 1. With prefix 2, 90000 becomes 21 00 05 BF 21 in hex.
void PutTimestamp(Bytes& out, std::uint8_t prefix, std::uint64_t ts) {
  out.push_back(static_cast<std::uint8_t>((prefix << 4) | (((ts >> 30) & 0x07) << 1) | 1));
  out.push_back(static_cast<std::uint8_t>(ts >> 22));
  out.push_back(static_cast<std::uint8_t>(((ts >> 15) & 0x7F) << 1 | 1));
  out.push_back(static_cast<std::uint8_t>(ts >> 7));
  out.push_back(static_cast<std::uint8_t>((ts & 0x7F) << 1 | 1));
}

}  // namespace

Bytes MakePatSection(const std::vector<std::array<std::uint16_t, 2>>& programs_and_pmt_pids, std::uint8_t version) {
  Bytes s = LongSectionHeader(0x00, 1, version);
  for (const auto& [program, pid] : programs_and_pmt_pids) {
    Put16(s, program);
    // The three top bits are reserved and set to 1 above the 13-bit PID, so PID 1010 (0x3F2) is
    // written as 0xE3F2.
    Put16(s, 0xE000u | pid);
  }
  return FinishSection(std::move(s));
}

Bytes MakePmtSection(std::uint16_t program_number, std::uint16_t pcr_pid, const std::vector<PmtStream>& streams,
                     std::uint8_t version, const Bytes& program_descriptors) {
  Bytes s = LongSectionHeader(0x02, program_number, version);
  Put16(s, 0xE000u | pcr_pid);
  // Here four reserved bits stand above a 12-bit length, and the same holds for each stream's
  // descriptors below.
  Put16(s, 0xF000u | program_descriptors.size());
  s.insert(s.end(), program_descriptors.begin(), program_descriptors.end());
  for (const auto& stream : streams) {
    s.push_back(stream.stream_type);
    Put16(s, 0xE000u | stream.pid);
    Put16(s, 0xF000u | stream.descriptors.size());
    s.insert(s.end(), stream.descriptors.begin(), stream.descriptors.end());
  }
  return FinishSection(std::move(s));
}

// The second byte is the length of the rest, four letters and 0xE1, and must change with them.
Bytes TelemetryRegistrationDescriptor() { return {0x05, 0x05, 'T', 'C', 'T', 'P', 0xE1}; }

Bytes MakePesPacket(std::uint8_t stream_id, std::optional<std::uint64_t> pts, const Bytes& payload,
                    std::size_t header_stuffing, bool unbounded) {
  Bytes header_data;
  if (pts) PutTimestamp(header_data, 0x2, *pts);
  // The header's size is stored in one byte, so the stuffing and the 5 bytes of a time stamp may
  // come to at most 255.
  header_data.insert(header_data.end(), header_stuffing, 0xFF);
  Bytes pes = {0x00, 0x00, 0x01, stream_id, 0x00, 0x00, 0x80, static_cast<std::uint8_t>(pts ? 0x80 : 0x00),
               static_cast<std::uint8_t>(header_data.size())};
  pes.insert(pes.end(), header_data.begin(), header_data.end());
  pes.insert(pes.end(), payload.begin(), payload.end());
  // The length leaves out the first 6 bytes: a 136-byte payload with a time stamp gives 9 + 5 +
  // 136 - 6 = 144. A length above 0xFFFF does not fit, and the field stays 0 as for an unbounded
  // packet.
  const std::size_t length = pes.size() - 6;
  if (!unbounded && length <= 0xFFFF) {
    pes[4] = static_cast<std::uint8_t>(length >> 8);
    pes[5] = static_cast<std::uint8_t>(length);
  }
  return pes;
}

// Takes at most kMaxPacketPayload bytes; a larger `size` would run past the end of the packet.
void TsWriter::WritePacket(std::uint16_t pid, bool unit_start, const std::uint8_t* data, std::size_t size,
                           bool stuff_with_adaptation) {
  std::uint8_t& counter = Counter(pid);
  Bytes packet(kTsPacketSize, 0xFF);
  packet[0] = kTsSyncByte;
  packet[1] = static_cast<std::uint8_t>((unit_start ? 0x40 : 0x00) | ((pid >> 8) & 0x1F));
  packet[2] = static_cast<std::uint8_t>(pid);
  std::size_t pos = 4;
  if (stuff_with_adaptation && size < kMaxPacketPayload) {
    // The field's own length byte takes one of the spare bytes. A payload of 100 gives 83 and
    // starts at byte 88, so it ends exactly at 188. A payload of 183 gives 0, which leaves no room
    // for the flags byte.
    const std::size_t field_length = kMaxPacketPayload - size - 1;
    packet[3] = static_cast<std::uint8_t>(0x30 | counter);
    packet[4] = static_cast<std::uint8_t>(field_length);
    if (field_length > 0) packet[5] = 0x00;  // no flags; the rest stays 0xFF stuffing
    pos = 5 + field_length;
  } else {
    packet[3] = static_cast<std::uint8_t>(0x10 | counter);
  }
  std::copy(data, data + size, packet.begin() + static_cast<std::ptrdiff_t>(pos));
  // The stored value is the number for the next packet and wraps from 15 to 0.
  counter = (counter + 1) & 0x0F;
  out_->insert(out_->end(), packet.begin(), packet.end());
}

void TsWriter::WritePes(std::uint16_t pid, const Bytes& pes, std::size_t max_payload) {
  // The lower bound of 1 keeps the loop below moving when the caller passes 0.
  max_payload = std::clamp<std::size_t>(max_payload, 1, kMaxPacketPayload);
  for (std::size_t pos = 0; pos < pes.size(); pos += max_payload) {
    const std::size_t size = std::min(max_payload, pes.size() - pos);
    WritePacket(pid, pos == 0, pes.data() + pos, size, true);
  }
}

void TsWriter::WriteSection(std::uint16_t pid, const Bytes& section) {
  // Added once ahead of the whole section, so only the first packet carries it and has room for
  // 183 section bytes.
  Bytes data = {0x00};  // pointer field
  data.insert(data.end(), section.begin(), section.end());
  for (std::size_t pos = 0; pos < data.size(); pos += kMaxPacketPayload) {
    const std::size_t size = std::min(kMaxPacketPayload, data.size() - pos);
    WritePacket(pid, pos == 0, data.data() + pos, size, false);
  }
}

void TsWriter::WriteAdaptationOnly(std::uint16_t pid) {
  Bytes packet(kTsPacketSize, 0xFF);
  packet[0] = kTsSyncByte;
  packet[1] = static_cast<std::uint8_t>((pid >> 8) & 0x1F);
  packet[2] = static_cast<std::uint8_t>(pid);
  packet[3] = static_cast<std::uint8_t>(0x20 | Counter(pid));
  // 4 header bytes, this length byte and 183 more fill the 188.
  packet[4] = 183;
  packet[5] = 0x00;
  out_->insert(out_->end(), packet.begin(), packet.end());
}

std::vector<std::size_t> PacketOffsetsOfPid(const Bytes& stream, std::uint16_t pid) {
  std::vector<std::size_t> offsets;
  // Steps in whole packets from offset 0, so packets behind a shortened one are off this grid and
  // not found. An incomplete packet at the end is ignored.
  for (std::size_t pos = 0; pos + kTsPacketSize <= stream.size(); pos += kTsPacketSize) {
    if (stream[pos] == kTsSyncByte && (((stream[pos + 1] & 0x1F) << 8) | stream[pos + 2]) == pid)
      offsets.push_back(pos);
  }
  return offsets;
}

}  // namespace tarvix::kit
