#include "library/time_key_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "library/recording_name.h"

namespace tarvix {
namespace {

// The list's exchange procedure as it reads, comparing keys taken from the paths each time.
void ExchangeSortAsWritten(std::vector<std::string>& paths) {
  const std::size_t n = paths.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    std::int64_t v = TimeKey(paths[i]);
    for (std::size_t j = i + 1; j < n; ++j) {
      if (v > TimeKey(paths[j])) {
        std::swap(paths[i], paths[j]);
        v = TimeKey(paths[i]);
      }
    }
  }
}

// Paths of distinct times within an hour, in random order, some of them other files (which share the smallest key).
std::vector<std::string> RandomCardPaths(std::mt19937& random, std::size_t count, bool with_other_files) {
  static const char* const kinds[] = {"Rec/20150521_000/Rec_", "Event/Event_", "Parking/Parking_"};
  std::vector<int> seconds(3600);
  std::iota(seconds.begin(), seconds.end(), 0);
  std::shuffle(seconds.begin(), seconds.end(), random);
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string folder = "/card" + std::to_string(i) + "/";
    if (with_other_files && random() % 5 == 0) {
      paths.push_back(folder + "setting/setup.old");
      continue;
    }
    char time[32];
    std::snprintf(time, sizeof time, "15_05_21_13_%02d_%02d.ts", seconds[i] / 60, seconds[i] % 60);
    paths.push_back(folder + kinds[random() % 3] + time);
  }
  return paths;
}

TEST(SortByTimeKey, GivesTheOrderOfTheExchangeProcedureWhenOnlyTheSmallestKeyRepeats) {
  std::mt19937 random(20150521);
  // Only the smallest key repeating (the other files' key); all keys distinct, with and without other files.
  const bool with_other_files[] = {true, false};
  for (const bool others : with_other_files) {
    for (int trial = 0; trial < 300; ++trial) {
      std::vector<std::string> paths = RandomCardPaths(random, random() % 30, others);
      std::vector<std::string> expected = paths;
      ExchangeSortAsWritten(expected);
      SortByTimeKey(paths);
      ASSERT_EQ(paths, expected) << "trial " << trial;
    }
  }
}

TEST(SortByTimeKey, EqualKeysKeepTheCardsOrder) {
  // The exchange procedure would swap the first of the two 13:00:00 entries behind the second here.
  std::vector<std::string> paths = {"/card/Event/Event_15_05_21_13_00_00.ts",
                                    "/card/Rec/20150521_000/Rec_15_05_21_13_00_00.ts",
                                    "/card/Parking/Parking_15_05_21_12_00_00.ts", "/card/setting/setup.old",
                                    "/card/Rec/Rec_renamed-trip.ts", "/card/Rec/Rec_another-trip.ts"};
  SortByTimeKey(paths);
  EXPECT_EQ(paths, (std::vector<std::string>{
                       "/card/setting/setup.old", "/card/Rec/Rec_renamed-trip.ts", "/card/Rec/Rec_another-trip.ts",
                       "/card/Parking/Parking_15_05_21_12_00_00.ts", "/card/Event/Event_15_05_21_13_00_00.ts",
                       "/card/Rec/20150521_000/Rec_15_05_21_13_00_00.ts"}));
}

}  // namespace
}  // namespace tarvix
