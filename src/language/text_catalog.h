#pragma once
// The one road from an English text of the program to the text the user reads: the window layer installs the
// translation (the message catalog of the user's language); plain code marks its texts with Tr() and stays free of
// the toolkit. Without an installed translation every text is its English self.
#include <initializer_list>
#include <string>

// Marks a text for the catalog where it is only stored (tables); it is translated where it is shown.
#ifndef N_
#define N_(text) text
#endif

namespace tarvix {

using Translation = std::string (*)(const char* english);

// Installs the translation every later Tr() goes through; nullptr gives English.
void SetTranslation(Translation translation);

// The user's text for an English text (UTF-8).
std::string Tr(const char* english);

// `pattern` with "%s" replaced by the values in order, "%N$s" by the N-th value (a translation may reorder them)
// and "%%" by "%". A placeholder without a value is left out.
std::string FillText(const std::string& pattern, std::initializer_list<std::string> values);

}  // namespace tarvix
