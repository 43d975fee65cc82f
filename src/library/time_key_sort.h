#pragma once
// The file list's order: ascending time key; entries with equal keys keep the order the card's folders gave them.
// (The list's exchange procedure, for i, for j > i: swap when key[i] > key[j], gives the same order whenever no key
// but the smallest repeats; where larger keys repeat, as for names whose times do not parse, it shuffles them at
// a cost of n * n comparisons, seconds for a large card.)
#include <string>
#include <vector>

namespace tarvix {

// Sorts paths by TimeKey, computing each key once.
void SortByTimeKey(std::vector<std::string>& paths);

}  // namespace tarvix
