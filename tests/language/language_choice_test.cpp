// The language taken from the environment as gettext takes it, the catalog chosen for it, and the filling of
// translated patterns whose placeholders a translation may reorder.
#include <gtest/gtest.h>

#include <map>

#include "language/text_catalog.h"
#include "language/ui_language.h"

namespace tarvix {
namespace {

// Each case brings its own environment through a lookup function. LC_ALL beats LC_MESSAGES, which
// beats LANG, and LANGUAGE counts once the resulting locale is set and is not C or POSIX. A name
// with a territory is followed by its plain language: ko_KR.UTF-8@euro loses codeset and modifier
// and gives ko_KR, then ko.
TEST(UiLanguage, TheMessageLocaleAndTheLanguageListDecideAsGettextDoes) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"nothing set", {}, {}},
      {"the C locale", {{"LANG", "C"}}, {}},
      {"POSIX with a codeset", {{"LANG", "POSIX.UTF-8"}}, {}},
      {"C.UTF-8 ignores LANGUAGE", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "ko"}}, {}},
      {"LANGUAGE alone is not enough", {{"LANGUAGE", "ko"}}, {}},
      {"LANG", {{"LANG", "ko_KR.UTF-8"}}, {"ko_KR", "ko"}},
      {"a modifier", {{"LANG", "ko_KR.UTF-8@euro"}}, {"ko_KR", "ko"}},
      {"LC_MESSAGES over LANG", {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ko_KR.UTF-8"}}, {"ko_KR", "ko"}},
      {"LC_ALL over both", {{"LC_ALL", "C"}, {"LC_MESSAGES", "ko_KR.UTF-8"}}, {}},
      {"LANGUAGE's list in order", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:ko_KR:en"}}, {"fr", "ko_KR", "ko", "en"}},
      {"empty entries of the list", {{"LANG", "ko_KR.UTF-8"}, {"LANGUAGE", ":ko::"}}, {"ko"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An unset variable comes back as nullptr, as from getenv. The pointer for a set one reaches
    // into the case's map, which outlives the call.
    EXPECT_EQ(PreferredCatalogNames([&c](const char* name) -> const char* {
                const auto found = c.environment.find(name);
                return found == c.environment.end() ? nullptr : found->second.c_str();
              }),
              c.names);
  }
}

TEST(UiLanguage, TheFirstLanguageWithACatalogWinsAndEnglishAskedFirstIsTheProgramsOwn) {
  const std::vector<std::string> available = {"ko"};
  EXPECT_EQ(ChooseCatalog({"ko_KR", "ko"}, available), "ko");
  EXPECT_EQ(ChooseCatalog({"fr", "ko"}, available), "ko");
  // An empty result stands for the program's own English texts. English comes before ko here, so
  // the search ends there although a ko catalog exists, while fr above has no catalog and is
  // passed over.
  EXPECT_EQ(ChooseCatalog({"en_GB", "en", "ko"}, available), "");
  EXPECT_EQ(ChooseCatalog({"fr", "de"}, available), "");
  EXPECT_EQ(ChooseCatalog({}, available), "");
}

TEST(TextCatalog, PatternsAreFilledInOrderOrByNumber) {
  struct Case {
    const char* pattern;
    std::vector<std::string> values;
    const char* filled;
  };
  const Case cases[] = {
      {"The recording %s could not be copied to %s.", {"a.ts", "/x/"}, "The recording a.ts could not be copied to /x/."},
      {"%2$s(으)로 %1$s 복사", {"a.ts", "/x/"}, "/x/(으)로 a.ts 복사"},
      {"100%% of %s", {"it"}, "100% of it"},
      {"%s and %s", {"one"}, "one and "},  // a placeholder without a value is left out
      {"%3$s", {"a"}, ""},
      {"a value with %s inside", {"%s and %1$s"}, "a value with %s and %1$s inside"},  // values are not patterns
      {"ends with %", {}, "ends with %"},
      {"%d stays", {}, "%d stays"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::string filled;
    // The values are written out as a braced list for each count, so a case with three or more
    // values would pass just its first two.
    switch (c.values.size()) {
      case 0: filled = FillText(c.pattern, {}); break;
      case 1: filled = FillText(c.pattern, {c.values[0]}); break;
      default: filled = FillText(c.pattern, {c.values[0], c.values[1]}); break;
    }
    EXPECT_EQ(filled, c.filled);
  }
}

TEST(TextCatalog, TextsGoThroughTheInstalledTranslation) {
  EXPECT_EQ(Tr("Stop"), "Stop");
  SetTranslation([](const char* english) { return std::string(english) == "Stop" ? std::string("정지") : english; });
  EXPECT_EQ(Tr("Stop"), "정지");
  EXPECT_EQ(Tr("Quit"), "Quit");
  // The installed translation outlives a single Tr call, so it is taken out again; otherwise later
  // tests in this process would still get 정지 for Stop.
  SetTranslation(nullptr);
  EXPECT_EQ(Tr("Stop"), "Stop");
}

}  // namespace
}  // namespace tarvix
