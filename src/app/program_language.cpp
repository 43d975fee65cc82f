/*
 * Matches the languages the environment prefers against the catalogs found for the text domain,
 * then routes translation through the chosen one. The lookup path goes in first, because the
 * search for available catalogs and their later loading both use it.
 */
#include "app/program_language.h"

#include <wx/arrstr.h>
#include <wx/translation.h>

#include <cstdlib>
#include <vector>

#include "language/text_catalog.h"
#include "language/ui_language.h"

namespace {

std::string TranslateWithCatalog(const char* english) {
  return wxGetTranslation(wxString::FromUTF8(english)).utf8_string();
}

std::vector<std::string> Languages(const wxArrayString& names) {
  std::vector<std::string> languages;
  for (const wxString& name : names) languages.push_back(name.utf8_string());
  return languages;
}

}  // namespace

wxString StartProgramLanguage(const wxString& locale_folder) {
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(locale_folder);
  auto* translations = new wxTranslations;
  // The toolkit takes ownership of the object here, so nothing in this function deletes it, and
  // the pointer stays usable below.
  wxTranslations::Set(translations);
  const std::string chosen =
      tarvix::ChooseCatalog(tarvix::PreferredCatalogNames([](const char* name) { return std::getenv(name); }),
                            Languages(translations->GetAvailableTranslations(kTextDomain)));
  if (chosen.empty()) {
    // English: the texts in the code are the program's own; nothing to load.
    translations->SetLanguage("en");
    tarvix::SetTranslation(nullptr);
    return wxString();
  }
  translations->SetLanguage(wxString::FromUTF8(chosen));
  translations->AddStdCatalog();
  translations->AddCatalog(kTextDomain, wxLANGUAGE_ENGLISH);
  tarvix::SetTranslation(&TranslateWithCatalog);
  return wxString::FromUTF8(chosen);
}
