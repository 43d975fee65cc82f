#pragma once
// Reading a small file that the camera wrote on a card, without trusting what the card holds there: only a regular
// file is read, never through a link, never waiting on a device or pipe, and never more than a small bound.
#include <cstddef>
#include <string>
#include <vector>

namespace tarvix {

enum class CardFileStatus {
  Read,         // `bytes` holds the whole file
  Missing,      // no such file (or no folder on the way to it)
  NotReadable,  // something is there but not a small regular file reached without links, or reading failed
};

struct CardFileRead {
  CardFileStatus status = CardFileStatus::Missing;
  std::string bytes;
};

// Reads <root>/<names[0]>/.../<names[n-1]>, following no link below `root`, opening nothing that could block
// (a pipe, a device), and refusing a file larger than `max_bytes`.
CardFileRead ReadSmallCardFile(const std::string& root, const std::vector<std::string>& names, std::size_t max_bytes);

}  // namespace tarvix
