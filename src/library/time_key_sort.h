#pragma once
// The file list's order: ascending time key, with equal keys left where the list's exchange
// procedure leaves them (for i, for j > i: swap when key[i] > key[j]).
#include <cstdint>
#include <string>
#include <vector>

namespace tarvix {

// Sorts paths by TimeKey, computing each key once.
void SortByTimeKey(std::vector<std::string>& paths);

// The permutation the exchange procedure applies to these keys: result[k] is the original index
// of the element that ends at position k. Exposed so the order can be checked on its own.
std::vector<std::size_t> ExchangeOrder(const std::vector<std::int64_t>& keys);

}  // namespace tarvix
