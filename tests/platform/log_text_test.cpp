// What reaches the program's log: names that cannot steer a terminal, and few repetitions of any message.
#include "platform/log_text.h"

#include <gtest/gtest.h>

namespace tarvix {
namespace {

TEST(SafeLogText, ControlCharactersAndBrokenUtf8AreWrittenOut) {
  const struct {
    std::string text, safe;
  } cases[] = {
      {"Event_24_05_17_08_30_15.ts", "Event_24_05_17_08_30_15.ts"},
      {"주행 영상.ts", "주행 영상.ts"},  // valid UTF-8 stays readable
      {"a\x1b[2J\x1b]0;title\x07.ts", "a\\x1B[2J\\x1B]0;title\\x07.ts"},
      {"line\nbreak\r\t", "line\\x0Abreak\\x0D\\x09"},
      {"del\x7f", "del\\x7F"},
      {"c1\xc2\x9b" "31m", "c1\\xC2\\x9B31m"},  // the one-character CSI of C1
      {"latin1 \xe9t\xe9", "latin1 \\xE9t\\xE9"},
      {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
      {"cut \xe2\x82", "cut \\xE2\\x82"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeLogText(c.text), c.safe) << c.safe;
}

TEST(LogBudget, EachKindAFewTimesAndNoFloodOverTime) {
  using namespace std::chrono_literals;
  using Verdict = LogBudget::Verdict;
  LogBudget budget(3, 10, 10s);
  LogBudget::Clock::time_point now{};
  // The same error again and again, with a number that changes: three lines, the last one saying so.
  EXPECT_EQ(budget.Consider("audio output: buffer 1 too late", now), Verdict::kWrite);
  EXPECT_EQ(budget.Consider("audio output: buffer 22 too late", now), Verdict::kWrite);
  EXPECT_EQ(budget.Consider("audio output: buffer 333 too late", now), Verdict::kWriteLastOfItsKind);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(budget.Consider("audio output: buffer 4 too late", now), Verdict::kDrop);
  // Other messages: the rest of the burst, then one each refill time.
  int written = 0;
  for (int i = 0; i < 100; ++i)
    written += budget.Consider("error " + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i / 26) + "x" +
                                   std::string(i, 'y'),
                               now) != Verdict::kDrop;
  EXPECT_EQ(written, 7);
  int later = 0;
  for (int minute = 1; minute <= 60; ++minute)
    later += budget.Consider("late " + std::string(minute, 'z'), now + std::chrono::minutes(minute)) != Verdict::kDrop;
  EXPECT_EQ(later, 60) << "one a minute gets through";
}

}  // namespace
}  // namespace tarvix
