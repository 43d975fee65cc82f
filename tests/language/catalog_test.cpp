// The Korean catalog against the program's texts: every text the code and the skin's button labels hand to the
// catalog (as the template tool extracts them now) has a Korean translation that keeps its placeholders, and the
// camera maker's own Korean texts are the translations of their English texts, byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

struct CatalogEntry {
  std::string translation;
  bool fuzzy = false;
};

// The quoted text of a PO line ("..." with C escapes kept as written).
std::string Quoted(const std::string& line) {
  const std::size_t open = line.find('"'), close = line.rfind('"');
  return open == std::string::npos || close <= open ? std::string() : line.substr(open + 1, close - open - 1);
}

// The entries of a PO file by their English text (escapes as written); the header (empty text) is left out.
std::map<std::string, CatalogEntry> ReadCatalog(const fs::path& path) {
  std::map<std::string, CatalogEntry> entries;
  std::ifstream in(path);
  std::string line, id, str, *into = nullptr;
  bool fuzzy = false;
  const auto finish = [&] {
    if (!id.empty()) entries[id] = {str, fuzzy};
    id.clear(), str.clear(), fuzzy = false, into = nullptr;
  };
  while (std::getline(in, line)) {
    if (line.rfind("#,", 0) == 0) {
      if (into == &str) finish();
      fuzzy = line.find("fuzzy") != std::string::npos;
    } else if (line.rfind("msgid ", 0) == 0) {
      if (into == &str) finish();
      id = Quoted(line), into = &id;
    } else if (line.rfind("msgstr ", 0) == 0) {
      str = Quoted(line), into = &str;
    } else if (!line.empty() && line[0] == '"' && into) {
      *into += Quoted(line);
    } else if (line.empty()) {
      finish();
    }
  }
  finish();
  return entries;
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Catalogs, TheKoreanCatalogTranslatesEveryTextOfTheProgram) {
  const TempDir scratch;
  const fs::path pot = scratch.path() / "now.pot", log = scratch.path() / "log";
  ChildProcess extract("/bin/bash", {SourcePath("tools/update-pot.sh").string(), "--template", pot.string()}, {},
                       log);
  ASSERT_EQ(extract.Wait(std::chrono::seconds(50)), 0) << FileText(log);
  const std::map<std::string, CatalogEntry> texts = ReadCatalog(pot), korean = ReadCatalog(SourcePath("po/ko.po"));
  // The button labels and the texts of the windows, the key list and the notes are all there.
  for (const char* english : {"OPEN", "PARKING", "Play or pause", "Snapshot saved", "Please check the path."})
    EXPECT_TRUE(texts.count(english)) << english << " is not among the program's texts";
  for (const auto& [english, entry] : texts) {
    const auto found = korean.find(english);
    if (found == korean.end()) {
      ADD_FAILURE() << "\"" << english << "\" is not in po/ko.po (run tools/update-pot.sh and translate it)";
      continue;
    }
    EXPECT_FALSE(found->second.translation.empty()) << "\"" << english << "\" has no Korean translation";
    EXPECT_FALSE(found->second.fuzzy) << "\"" << english << "\" has a fuzzy translation";
  }
  for (const auto& [english, entry] : korean)
    EXPECT_TRUE(texts.count(english)) << "po/ko.po translates \"" << english << "\", which the program no longer has";
}

TEST(Catalogs, TranslationsKeepTheirPlaceholders) {
  const TempDir scratch;
  const fs::path log = scratch.path() / "log";
  ChildProcess check("/usr/bin/msgfmt", {"--check", "--output-file=/dev/null", SourcePath("po/ko.po").string()}, {},
                     log);
  EXPECT_EQ(check.Wait(std::chrono::seconds(30)), 0) << FileText(log);
}

TEST(Catalogs, TheCameraMakersKoreanTextsAreTheKoreanCatalogs) {
  const std::map<std::string, CatalogEntry> korean = ReadCatalog(SourcePath("po/ko.po"));
  const std::pair<const char*, const char*> maker_texts[] = {
      {"Please check the path.", "경로를 확인 바랍니다."},
      {" Type", " 타입"},
      {"   Date", "   날짜"},
      {"                File name    ", "                파일명    "},
  };
  for (const auto& [english, text] : maker_texts) {
    ASSERT_TRUE(korean.count(english)) << english;
    EXPECT_EQ(korean.at(english).translation, text) << english;
  }
}

}  // namespace
}  // namespace tarvix::test
