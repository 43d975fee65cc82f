// The skin generator and the committed skin agree: run into a scratch folder, it writes exactly the skin files and
// SVG sources under skin/, so nothing added to the committed skin by hand is lost the next time it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The generator's kind of file below a folder (not the rendered pictures), by relative name.
std::set<std::string> SourcesBelow(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".svg" || extension == ".xml"))
      names.insert(fs::relative(entry.path(), folder).string());
  }
  return names;
}

// The first line where two texts differ, for a message a person can act on.
std::string FirstDifference(const std::string& generated, const std::string& committed) {
  std::istringstream a(generated), b(committed);
  std::string line_a, line_b;
  for (int number = 1;; ++number) {
    const bool more_a = static_cast<bool>(std::getline(a, line_a)), more_b = static_cast<bool>(std::getline(b, line_b));
    if (!more_a && !more_b) return "the same lines, different line ends";
    if (!more_a) line_a = "(end)";
    if (!more_b) line_b = "(end)";
    if (line_a != line_b || !more_a || !more_b)
      return "line " + std::to_string(number) + ":\n  generated: " + line_a + "\n  committed: " + line_b;
  }
}

TEST(SkinArt, TheGeneratorWritesTheCommittedSkinFilesAndSources) {
  const TempDir scratch, logs;
  const fs::path out = scratch.path() / "skin", log = logs.path() / "skin_art.log";
  ChildProcess run("/usr/bin/python3", {SourcePath("tools/skin_art.py").string(), out.string()}, {}, log);
  ASSERT_EQ(run.Wait(std::chrono::seconds(50)), 0) << FileText(log);

  const std::set<std::string> generated = SourcesBelow(out), committed = SourcesBelow(SourcePath("skin"));
  ASSERT_FALSE(generated.empty());
  for (const std::string& name : committed)
    EXPECT_TRUE(generated.count(name)) << name << " is committed, and the generator does not write it";
  for (const std::string& name : generated) {
    if (!committed.count(name)) {
      ADD_FAILURE() << name << " is written by the generator, and not committed";
      continue;
    }
    const std::string mine = FileText(out / name), theirs = FileText(SourcePath("skin") / name);
    EXPECT_TRUE(mine == theirs) << name << " differs from the committed one at " << FirstDifference(mine, theirs);
  }
}

}  // namespace
}  // namespace tarvix::test
