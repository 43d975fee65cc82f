#pragma once
// Which language the user reads, from the environment as GNU gettext decides it: the message locale (LC_ALL, else
// LC_MESSAGES, else LANG); none or "C"/"POSIX" means the program's own English; otherwise the colon-separated
// LANGUAGE list when set, else the locale's own language.
#include <functional>
#include <string>
#include <vector>

namespace tarvix {

using EnvironmentLookup = std::function<const char*(const char* name)>;

// The languages asked for, most wanted first, each as catalog names to try ("ko_KR", then "ko"); empty for English.
std::vector<std::string> PreferredCatalogNames(const EnvironmentLookup& environment);

// The first of `preferred` that has a catalog in `available`; empty (English) when none has.
std::string ChooseCatalog(const std::vector<std::string>& preferred, const std::vector<std::string>& available);

}  // namespace tarvix
