/*
 * Sorts positions instead of strings: the keys go into a parallel array, an index list is ordered
 * by them, and the paths are then moved out in that order.
 */
#include "library/time_key_sort.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>

#include "library/recording_name.h"

namespace tarvix {

void SortByTimeKey(std::vector<std::string>& paths) {
  std::vector<std::int64_t> keys;
  keys.reserve(paths.size());
  for (const std::string& path : paths) keys.push_back(TimeKey(path));
  std::vector<std::size_t> order(paths.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<std::string> sorted;
  sorted.reserve(paths.size());
  // Each index occurs once, so no path is moved from twice.
  for (std::size_t from : order) sorted.push_back(std::move(paths[from]));
  paths = std::move(sorted);
}

}  // namespace tarvix
