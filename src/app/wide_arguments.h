#pragma once
// The program's arguments as the toolkit's wide strings. Arguments on this platform are file-name bytes,
// conventionally UTF-8; the toolkit would decode them in the locale's character set, fixed before main runs, which
// under a bare "C" locale garbles every Korean recording name given on the command line.
#include <wx/chartype.h>

#include <string>
#include <vector>

class WideArguments {
 public:
  WideArguments(int argc, char** argv);
  WideArguments(const WideArguments&) = delete;
  WideArguments& operator=(const WideArguments&) = delete;

  // What the toolkit's wide entry routine takes; it may drop arguments it consumes itself.
  int& Count() { return count_; }
  wxChar** Values() { return pointers_.data(); }

 private:
  std::vector<std::wstring> text_;
  std::vector<wxChar*> pointers_;
  int count_ = 0;
};
