#pragma once
// The demo memory card made by the recording maker, for tests of the main window on real recordings.
#include <filesystem>

namespace tarvix::test {

// Made by "make-recording demo-card" with four-second recordings once per build of the maker and shared by
// every test process; read only.
std::filesystem::path SharedDemoCard();

// Copies every file of the shared demo card below `root`, keeping the card's folders and file times.
void CopyDemoCard(const std::filesystem::path& root);

}  // namespace tarvix::test
