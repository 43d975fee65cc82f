/*
 * Turns telemetry samples into CSV rows or GPX track points and writes them to a C stream. Both
 * writers put their header into a TextOutput on construction, add one row or point per
 * WriteSample, and need Finish as the last call to push out what is still buffered. TextOutput
 * collects the pieces in one buffer and remembers any stream error until Flush reports it. The two
 * functions at the end run a writer over a span of a loaded track.
 */
#include "telemetry/telemetry_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/safe_text.h"
#include "telemetry/nmea.h"

namespace tarvix {
namespace {

// One knot is 1852 metres in 3600 seconds, so 10 knots become 5.14 m/s.
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;

// Must stay at least kLongestFixed, because AppendFixed counts on that much room once MakeRoom has
// emptied the buffer.
constexpr std::size_t kBufferSize = 256 * 1024;
// The longest "%.Nf" text of a double with N up to 9: 309 digits of DBL_MAX, sign, point and decimals.
constexpr std::size_t kLongestFixed = 320;

// printf's "%.<precision>f" (precision 0 to 9) in exact integer arithmetic, for finite values whose scaled
// magnitude fits 64 bits: the double is m × 2^e exactly, so value × 10^precision is rounded to the nearest
// integer, ties to even, as printf rounds the exact value. Returns the end of the text, or null when the value
// is out of that range (the caller then falls back to std::to_chars).
char* FormatFixedExactly(double value, int precision, char* out) {
  static constexpr std::uint64_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                                    100000, 1000000, 10000000, 100000000, 1000000000};
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int exponent_bits = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent_bits == 0x7FF || precision < 0 || precision > 9) return nullptr;  // not finite
  // Normal numbers have an implied leading one bit above the 52 stored ones. Zero and subnormals
  // lack it and share the exponent of stored value 1.
  const std::uint64_t mantissa = exponent_bits == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  // 1075 is the bias 1023 plus the 52 fraction bits, which makes the mantissa a whole number: 1.5
  // is 3 × 2^51 with exponent -52.
  const int exponent = (exponent_bits == 0 ? 1 : exponent_bits) - 1075;
  const std::uint64_t scale = kPowersOfTen[precision];
  using Wide = unsigned __int128;
  Wide scaled = 0;  // value × 10^precision, rounded
  if (mantissa != 0 && exponent >= 0) {
    // A mantissa here has its top bit at 2^52, so exponent 12 already gives 2^64, while 11 stays
    // below it and the scaled product fits 128 bits.
    if (exponent > 11) return nullptr;  // beyond 2^64 anyway
    scaled = (static_cast<Wide>(mantissa) << exponent) * scale;
  } else if (mantissa != 0) {
    const int shift = -exponent;
    const Wide exact = static_cast<Wide>(mantissa) * scale;  // below 2^83
    // The shift can reach 1074, and shifting a 128-bit value by 128 or more is undefined. From 100
    // on, half a unit is at least 2^99, far above the product, so zero is the right rounding.
    if (shift < 100) {
      scaled = exact >> shift;
      const Wide rest = exact & ((static_cast<Wide>(1) << shift) - 1);
      const Wide half = static_cast<Wide>(1) << (shift - 1);
      // Ties go to the even neighbour: 0.125 with two decimals scales to 12.5 and gives 0.12,
      // while 0.375 scales to 37.5 and gives 0.38.
      if (rest > half || (rest == half && (scaled & 1) != 0)) ++scaled;
    }  // else below a half of the last place: 0
  }
  if (scaled >> 64 != 0) return nullptr;
  const auto digits = static_cast<std::uint64_t>(scaled);
  // The sign comes from the sign bit, not from the rounded digits, so -0.001 with two decimals
  // gives "-0.00", as printf does.
  if (negative) *out++ = '-';
  out = std::to_chars(out, out + 20, digits / scale).ptr;
  if (precision == 0) return out;
  *out++ = '.';
  std::uint64_t decimals = digits % scale;
  // Filled from the last place backwards so that leading zeros survive: 5.07 scales to 507, leaves
  // 7, and is written as "07".
  for (int i = precision - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + decimals % 10);
    decimals /= 10;
  }
  return out + precision;
}

bool IsValidPosition(double latitude, double longitude) {
  return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90.0 &&
         std::fabs(longitude) <= 180.0;
}

}  // namespace

TextOutput::TextOutput(std::FILE* out) : out_(out), buffer_(new char[kBufferSize]) {}

TextOutput::~TextOutput() = default;

// used_ never exceeds kBufferSize, so the subtraction cannot wrap. A size above the whole buffer
// still does not fit afterwards; Append deals with that case itself.
void TextOutput::MakeRoom(std::size_t size) {
  if (kBufferSize - used_ < size) Flush();
}

void TextOutput::Append(std::string_view text) {
  MakeRoom(text.size());
  // MakeRoom has already flushed the earlier text here, so writing straight to the stream keeps
  // the order.
  if (text.size() > kBufferSize) {
    failed_ |= std::fwrite(text.data(), 1, text.size(), out_) != text.size();
    return;
  }
  std::copy(text.begin(), text.end(), buffer_.get() + used_);
  used_ += text.size();
}

void TextOutput::AppendUnsigned(std::size_t value) {
  MakeRoom(24);
  used_ = static_cast<std::size_t>(std::to_chars(buffer_.get() + used_, buffer_.get() + kBufferSize, value).ptr -
                                   buffer_.get());
}

void TextOutput::AppendFixed(double value, int precision) {
  MakeRoom(kLongestFixed);
  char* end = FormatFixedExactly(value, precision, buffer_.get() + used_);
  // std::to_chars in fixed form with a precision writes what printf writes in the C locale, "nan" and "inf" too.
  if (end == nullptr)
    end = std::to_chars(buffer_.get() + used_, buffer_.get() + kBufferSize, value, std::chars_format::fixed, precision)
              .ptr;
  used_ = static_cast<std::size_t>(end - buffer_.get());
}

// The buffer is emptied even when the write fails, so later appends still have room. The failure
// flag is not reset, so one check at the end covers every earlier write.
bool TextOutput::Flush() {
  if (used_ > 0) failed_ |= std::fwrite(buffer_.get(), 1, used_, out_) != used_;
  used_ = 0;
  failed_ |= std::fflush(out_) != 0;
  return !failed_;
}

TelemetryCsvWriter::TelemetryCsvWriter(std::FILE* out, const TrackTiming* timing) : text_(out), timing_(timing) {
  text_.Append("index,latitude,longitude,speed_kmh,gx,gy,gz,camera_time,utc_time,utc_offset,utc_offset_source\n");
  const ClockZone zone = timing ? timing->times.Zone() : ClockZone{};
  // Built once, since these columns are the same in every row. The leading comma ends the utc_time
  // column, and an unknown offset leaves its column empty.
  offset_columns_ = "," + (zone.offset_minutes ? OffsetText(*zone.offset_minutes) : std::string()) + "," +
                    ZoneSourceKey(zone.source) + "\n";
}

void TelemetryCsvWriter::WriteSample(std::size_t index, const GpsRecord& gps, const GSensorRecord& gsensor) {
  text_.AppendUnsigned(index);
  text_.Append(",");
  text_.AppendFixed(NmeaToDegrees(SignedLatitudeNmea(gps)), 6);
  text_.Append(",");
  text_.AppendFixed(NmeaToDegrees(SignedLongitudeNmea(gps)), 6);
  text_.Append(",");
  text_.AppendFixed(gps.speed_knots * kKmhPerKnot, 2);
  text_.Append(",");
  text_.AppendFixed(gsensor.a0, 4);
  text_.Append(",");
  text_.AppendFixed(gsensor.a1, 4);
  text_.Append(",");
  text_.AppendFixed(gsensor.a2, 4);
  text_.Append(",");
  if (timing_) {
    const MomentTimes times = timing_->Of(index);
    text_.Append(times.camera);
    text_.Append(",");
    text_.Append(times.utc);
  } else {
    // Stands for the comma between the two empty time columns, so the row has as many columns as
    // one with timing.
    text_.Append(",");
  }
  text_.Append(offset_columns_);
}

// Leaves the track segment open for the points; Finish closes it. The description keeps the zone
// of the timing given here, even after SetTiming.
TelemetryGpxWriter::TelemetryGpxWriter(std::FILE* out, const std::string& name, const TrackTiming* timing)
    : text_(out), timing_(timing) {
  text_.Append(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"tarvix-telemetry\" xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
      "     xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\"\n"
      "     xmlns:tarvix=\"urn:tarvix:gpx:1\">\n");
  if (timing) {
    text_.Append("  <metadata><desc>");
    text_.Append(SafeXmlText("Point times: the camera's clock plus the place in the recording; the camera's "
                             "offset from UTC: " + ZoneDescription(timing->times.Zone()) + "."));
    text_.Append("</desc></metadata>\n");
  }
  text_.Append("  <trk>\n    <name>");
  text_.Append(SafeXmlText(name));
  text_.Append("</name>\n    <trkseg>\n");
}

void TelemetryGpxWriter::WriteSample(std::size_t index, const GpsRecord& gps) {
  const double latitude = NmeaToDegrees(SignedLatitudeNmea(gps));
  const double longitude = NmeaToDegrees(SignedLongitudeNmea(gps));
  // Checked before anything is appended, so a skipped sample leaves no partial element.
  if (!IsValidPosition(latitude, longitude)) return;
  text_.Append("      <trkpt lat=\"");
  text_.AppendFixed(latitude, 6);
  text_.Append("\" lon=\"");
  text_.AppendFixed(longitude, 6);
  text_.Append("\">");
  const MomentTimes times = timing_ ? timing_->Of(index) : MomentTimes{};
  // GPX 1.1 fixes the order of a point's children: time has to come before extensions.
  if (!times.utc.empty()) {
    text_.Append("<time>");
    text_.Append(times.utc);
    text_.Append("</time>");
  }
  // A speed that is negative or not finite is left out, but the point stays. The opening and
  // closing extensions tags test the same condition and must be changed together.
  const bool has_speed = std::isfinite(gps.speed_knots) && gps.speed_knots >= 0;
  if (has_speed || !times.camera.empty()) text_.Append("<extensions>");
  if (has_speed) {
    text_.Append("<gpxtpx:TrackPointExtension><gpxtpx:speed>");
    text_.AppendFixed(gps.speed_knots * kMetresPerSecondPerKnot, 2);
    text_.Append("</gpxtpx:speed></gpxtpx:TrackPointExtension>");
  }
  if (!times.camera.empty()) {
    text_.Append("<tarvix:camera_time>");
    text_.Append(times.camera);
    text_.Append("</tarvix:camera_time>");
  }
  if (has_speed || !times.camera.empty()) text_.Append("</extensions>");
  text_.Append("</trkpt>\n");
}

// Call once, after the last sample: a second call would append the closing tags again.
bool TelemetryGpxWriter::Finish() {
  text_.Append("    </trkseg>\n  </trk>\n</gpx>\n");
  return text_.Flush();
}

void WriteTelemetryCsv(std::FILE* out, const TelemetryTrack& track, SampleSpan span, const TrackTiming* timing) {
  TelemetryCsvWriter csv(out, timing);
  // Limits the default end of SIZE_MAX to samples present in both arrays. Rows keep their index in
  // the recording, so a span from 100 starts with index 100; an empty span still gives the header.
  const std::size_t end = std::min({span.end, track.gps.size(), track.gsensor.size()});
  for (std::size_t i = span.first; i < end; ++i) csv.WriteSample(i, track.gps[i], track.gsensor[i]);
  csv.Finish();
}

void WriteTelemetryGpx(std::FILE* out, const TelemetryTrack& track, const std::string& name, SampleSpan span,
                       const TrackTiming* timing) {
  TelemetryGpxWriter gpx(out, name, timing);
  // Only the GPS array sets the limit, as a point uses no G-sensor values.
  const std::size_t end = std::min(span.end, track.gps.size());
  for (std::size_t i = span.first; i < end; ++i) gpx.WriteSample(i, track.gps[i]);
  gpx.Finish();
}

}  // namespace tarvix
