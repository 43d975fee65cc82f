#include "library/time_key_sort.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "library/recording_name.h"

namespace tarvix {

namespace {

// The exchange procedure itself: about n*n/2 comparisons of keys.
std::vector<std::size_t> ExchangeByComparingAll(std::vector<std::int64_t> key) {
  const std::size_t n = key.size();
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  for (std::size_t i = 0; i + 1 < n; ++i) {
    std::int64_t v = key[i];
    for (std::size_t j = i + 1; j < n; ++j) {
      if (v > key[j]) {
        std::swap(key[i], key[j]);
        std::swap(order[i], order[j]);
        v = key[i];
      }
    }
  }
  return order;
}

// True when no key other than the smallest occurs twice.
bool OnlySmallestKeyRepeats(std::vector<std::int64_t> keys) {
  std::sort(keys.begin(), keys.end());
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (keys[i] == keys[i - 1] && keys[i] != keys.front()) return false;
  return true;
}

}  // namespace

// The procedure ends sorted by key, so a key that occurs once lands at its rank. Elements with the
// smallest key keep their relative order: each step brings the first of them found to the front,
// and one of them only ever moves as the last link of a step's swap chain. So unless some larger
// key repeats, the result is the stable sort, found in n log n instead of n*n.
std::vector<std::size_t> ExchangeOrder(const std::vector<std::int64_t>& keys) {
  if (!OnlySmallestKeyRepeats(keys)) return ExchangeByComparingAll(keys);
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  return order;
}

void SortByTimeKey(std::vector<std::string>& paths) {
  std::vector<std::int64_t> keys;
  keys.reserve(paths.size());
  for (const std::string& path : paths) keys.push_back(TimeKey(path));
  std::vector<std::string> sorted;
  sorted.reserve(paths.size());
  for (std::size_t from : ExchangeOrder(keys)) sorted.push_back(std::move(paths[from]));
  paths = std::move(sorted);
}

}  // namespace tarvix
