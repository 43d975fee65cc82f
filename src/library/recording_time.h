#pragma once
// The real date and time of a moment in a recording: the camera names each recording after the moment it began,
// so the start time read from the name plus the playback time gives the clock time of any frame.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvix {

// A calendar date and time of day as the camera's clock showed it (no time zone).
struct RecordingClock {
  int year = 2000;  // four digits
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const RecordingClock& o) const {
    return year == o.year && month == o.month && day == o.day && hour == o.hour && minute == o.minute &&
           second == o.second;
  }
};

// The start time carried by a recording's name or path: the two-digit year, month, day, hour, minute and second
// fields of its last 20 characters (the fields the time key reads), the year in this century. Nothing when the
// tail does not hold six two-digit fields that make a real date and time.
std::optional<RecordingClock> RecordingStartOf(std::string_view path);

// Seconds from 1970-01-01 00:00 to the clock's moment, counted as if the camera's clock kept UTC (no zone, no
// daylight saving), so that differences between two clock times are plain subtractions.
std::int64_t ClockSeconds(const RecordingClock& clock);

// `start` moved on by `elapsed_ms` milliseconds (whole seconds count; the rest is dropped), across midnight,
// month and year ends.
RecordingClock ClockAfter(const RecordingClock& start, std::int64_t elapsed_ms);

// "2015-05-21 13:09:15".
std::string ClockText(const RecordingClock& clock);

// The clock text of the moment `elapsed_ms` after the start of the recording at `path`; empty when its name carries
// no start time.
std::string MomentText(std::string_view path, std::int64_t elapsed_ms);

}  // namespace tarvix
