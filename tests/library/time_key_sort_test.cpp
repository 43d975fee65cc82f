#include "library/time_key_sort.h"

#include <gtest/gtest.h>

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

// Paths with few distinct times, so that many keys are equal; each path is unique by its folder.
std::vector<std::string> RandomCardPaths(std::mt19937& random, std::size_t count, int distinct_times,
                                         bool with_other_files) {
  static const char* const kinds[] = {"Rec/20150521_000/Rec_", "Event/Event_", "Parking/Parking_"};
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string folder = "/card" + std::to_string(i) + "/";
    if (with_other_files && random() % 5 == 0) {
      paths.push_back(folder + "setting/setup.old");
      continue;
    }
    const int second = static_cast<int>(random() % distinct_times);
    char time[32];
    std::snprintf(time, sizeof time, "15_05_21_13_%02d_%02d.ts", second / 60, second % 60);
    paths.push_back(folder + kinds[random() % 3] + time);
  }
  return paths;
}

TEST(SortByTimeKey, GivesExactlyTheOrderOfTheExchangeProcedure) {
  std::mt19937 random(20150521);
  struct Shape {
    std::size_t max_count;
    int distinct_times;
    bool with_other_files;
  };
  // Many equal keys; only the smallest key repeating; all keys distinct.
  const Shape shapes[] = {{40, 4, true}, {40, 6, false}, {30, 1000000, true}, {30, 1000000, false}};
  for (const Shape& shape : shapes) {
    for (int trial = 0; trial < 300; ++trial) {
      std::vector<std::string> paths =
          RandomCardPaths(random, random() % shape.max_count, shape.distinct_times, shape.with_other_files);
      std::vector<std::string> expected = paths;
      ExchangeSortAsWritten(expected);
      SortByTimeKey(paths);
      ASSERT_EQ(paths, expected) << "distinct times " << shape.distinct_times << ", trial " << trial;
    }
  }
  std::vector<std::string> large = RandomCardPaths(random, 700, 50, true);
  std::vector<std::string> expected = large;
  ExchangeSortAsWritten(expected);
  SortByTimeKey(large);
  EXPECT_EQ(large, expected);
}

TEST(SortByTimeKey, EqualKeysAreNotKeptInInputOrder) {
  // The procedure is not stable: a later smaller key swaps the first of two equal keys behind the second.
  std::vector<std::int64_t> keys = {2, 2, 1};
  EXPECT_EQ(ExchangeOrder(keys), (std::vector<std::size_t>{2, 1, 0}));
}

}  // namespace
}  // namespace tarvix
