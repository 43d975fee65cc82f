/*
 * Checks, row by row, how a recording's path is split into folder and name, including a bare name,
 * a trailing separator, non-ASCII names and the empty string.
 */
#include "app/recording_argument.h"

#include <gtest/gtest.h>

namespace tarvix {
namespace {

TEST(RecordingArgument, SplitsAtTheLastSeparator) {
  struct Case {
    std::string argument, folder, name;
  };
  const Case cases[] = {
      {"/media/card/Event/EVT_240501_101500.ts", "/media/card/Event", "EVT_240501_101500.ts"},
      {"clip.ts", "", "clip.ts"},          // bare name: no folder
      {"/media/card/Event/", "/media/card/Event", ""},  // trailing separator: no name
      {"/clip.ts", "", "clip.ts"},
      {"../카드/녹화.ts", "../카드", "녹화.ts"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    // The argument is printed with each failure, as it alone tells which row failed.
    const RecordingArgument split = SplitRecordingArgument(c.argument);
    EXPECT_EQ(split.folder, c.folder) << c.argument;
    EXPECT_EQ(split.name, c.name) << c.argument;
  }
}

}  // namespace
}  // namespace tarvix
