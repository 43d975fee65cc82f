/*
 * Turns the end of a recording's path into a start time, and that start plus a playback offset
 * into display text. MomentText runs the whole chain: RecordingStartOf parses and checks the
 * fields, ClockAfter adds the offset, ClockText prints the result. The addition is done on a plain
 * count of seconds since 1970, so that carries over midnight, month ends and leap days come from
 * the two calendar conversions alone. No state is kept between calls.
 */
#include "library/recording_time.h"

#include <cstdio>

namespace tarvix {

namespace {

// Six two-digit fields with five separators take 17 characters, which leaves three for an ending
// such as ".ts".
constexpr std::size_t kTailLength = 20;
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1..12, since it indexes the table.
int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar, any year).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, so that a leap day falls at the end; January and February belong
  // to the year before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t year_of_era = y - era * 400;
  // Days since 1 March: for 21 May, (153 * 2 + 2) / 5 = 61 days of March and April, plus 20, gives
  // 81.
  const std::int64_t day_of_year = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

void CivilFromDays(std::int64_t days, RecordingClock& clock) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  // Taking out the leap days first makes 365 a valid divisor; the last term keeps day 146096, the
  // end of the 400 years, in year 399.
  const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t mp = (5 * day_of_year + 2) / 153;
  clock.day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  clock.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  clock.year = static_cast<int>(year_of_era + era * 400 + (clock.month <= 2));
}

// The two-digit field at `offset` of the tail; -1 when it is not two digits.
int TwoDigits(std::string_view tail, std::size_t offset) {
  if (offset + 2 > tail.size()) return -1;
  const char a = tail[offset], b = tail[offset + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

}  // namespace

std::optional<RecordingClock> RecordingStartOf(std::string_view path) {
  if (path.size() < kTailLength) return std::nullopt;
  const std::string_view tail = path.substr(path.size() - kTailLength);
  int fields[6];
  for (std::size_t i = 0; i < 6; ++i) {
    // Fields start at 0, 3, 6 and so on; the separators between them are not checked.
    fields[i] = TwoDigits(tail, i * 3);
    if (fields[i] < 0) return std::nullopt;
  }
  RecordingClock clock{2000 + fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
  // The month test must come before DaysInMonth, which relies on it.
  if (clock.month < 1 || clock.month > 12 || clock.day < 1 || clock.day > DaysInMonth(clock.year, clock.month) ||
      clock.hour > 23 || clock.minute > 59 || clock.second > 59)
    return std::nullopt;
  return clock;
}

std::int64_t ClockSeconds(const RecordingClock& clock) {
  return DaysFromCivil(clock.year, clock.month, clock.day) * kSecondsPerDay + clock.hour * 3600 + clock.minute * 60 +
         clock.second;
}

RecordingClock ClockAfter(const RecordingClock& start, std::int64_t elapsed_ms) {
  // Floor division, so that a moment just before the start shows the second before it.
  const std::int64_t elapsed_s = elapsed_ms >= 0 ? elapsed_ms / 1000 : -((-elapsed_ms + 999) / 1000);
  const std::int64_t seconds = ClockSeconds(start) + elapsed_s;
  std::int64_t days = seconds / kSecondsPerDay;
  std::int64_t of_day = seconds % kSecondsPerDay;
  // Division truncates toward zero, so second -1 gives day 0 and -1; this turns it into day -1,
  // 23:59:59.
  if (of_day < 0) {
    of_day += kSecondsPerDay;
    --days;
  }
  RecordingClock clock;
  CivilFromDays(days, clock);
  clock.hour = static_cast<int>(of_day / 3600);
  clock.minute = static_cast<int>(of_day / 60 % 60);
  clock.second = static_cast<int>(of_day % 60);
  return clock;
}

std::string ClockText(const RecordingClock& clock) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", clock.year, clock.month, clock.day, clock.hour,
                clock.minute, clock.second);
  return text;
}

std::string MomentText(std::string_view path, std::int64_t elapsed_ms) {
  const std::optional<RecordingClock> start = RecordingStartOf(path);
  return start ? ClockText(ClockAfter(*start, elapsed_ms)) : std::string();
}

}  // namespace tarvix
