#include "app/wide_arguments.h"

#include <wx/string.h>

WideArguments::WideArguments(int argc, char** argv) : count_(argc) {
  // Bytes that are not UTF-8 (a name in a legacy character set) map to private-use characters, which the toolkit's
  // file-name conversion turns back into the same bytes, so such a file still opens.
  const wxMBConvUTF8 file_names(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
  for (int i = 0; i < argc; ++i) text_.push_back(wxString(argv[i], file_names).ToStdWstring());
  for (auto& text : text_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}
