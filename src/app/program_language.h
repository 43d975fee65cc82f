#pragma once
// The program's texts in the user's language: the toolkit's translations loaded from our message catalog (and the
// toolkit's own, for its few texts), the language taken from the environment, and the plain code's Tr() routed
// through them.
#include <wx/string.h>

// The catalogs' name: <locale folder>/<language>/LC_MESSAGES/tarvix.mo.
inline constexpr const char* kTextDomain = "tarvix";

// Chooses the language and installs the translations; returns the catalog's language, empty for English.
wxString StartProgramLanguage(const wxString& locale_folder);
