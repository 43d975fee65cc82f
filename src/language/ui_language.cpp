/*
 * Works out which message catalog to load, in two steps: the environment gives an ordered list of
 * names, and the first of them that is available is chosen. The environment comes in as a
 * function, so nothing here reads the process's own variables. An empty result means English in
 * both steps.
 */
#include "language/ui_language.h"

#include <algorithm>

namespace tarvix {

namespace {

// Turns an unset variable into an empty one, so the fallbacks treat the two alike.
std::string Variable(const EnvironmentLookup& environment, const char* name) {
  const char* value = environment(name);
  return value ? value : "";
}

// "ko_KR.UTF-8@euro" -> "ko_KR", "ko"; "en" stays "en".
void AddCatalogNames(const std::string& locale, std::vector<std::string>& names) {
  std::string name = locale.substr(0, locale.find_first_of(".@"));
  if (name.empty()) return;
  const auto add = [&names](const std::string& n) {
    // Keeps the first, most wanted place of a name: "ko_KR:ko" gives "ko_KR" and "ko" once.
    if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  };
  add(name);
  const std::size_t underscore = name.find('_');
  if (underscore != std::string::npos) add(name.substr(0, underscore));
}

}  // namespace

std::vector<std::string> PreferredCatalogNames(const EnvironmentLookup& environment) {
  std::string locale = Variable(environment, "LC_ALL");
  if (locale.empty()) locale = Variable(environment, "LC_MESSAGES");
  if (locale.empty()) locale = Variable(environment, "LANG");
  const std::string base = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> names;
  // Decided before LANGUAGE is read, so that list has no effect in the C locale. With the codeset
  // cut off, "C.UTF-8" counts as "C" too.
  if (base.empty() || base == "C" || base == "POSIX") return names;
  const std::string list = Variable(environment, "LANGUAGE");
  if (list.empty()) {
    AddCatalogNames(locale, names);
    return names;
  }
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    AddCatalogNames(list.substr(start, end - start), names);
    // Past the colon, or past the end after the last piece, which ends the loop: "de:fr" takes 0
    // to 2, then 3 to 5, and start becomes 6. Empty pieces add no names.
    start = end + 1;
  }
  return names;
}

std::string ChooseCatalog(const std::vector<std::string>& preferred, const std::vector<std::string>& available) {
  for (const std::string& name : preferred) {
    // English is the program's own language: asked for before any catalog, it wins.
    if (name == "en" || name.rfind("en_", 0) == 0) return "";
    // Names must match exactly; "ko_KR" finds a "ko" catalog only through the shorter name that
    // follows it in the list.
    if (std::find(available.begin(), available.end(), name) != available.end()) return name;
  }
  return "";
}

}  // namespace tarvix
