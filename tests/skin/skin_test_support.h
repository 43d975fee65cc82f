#pragma once
// Small skins made by the tests themselves: images, plain and zip skin files, a log that keeps the engine's messages.
#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/log.h>
#include <wx/string.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "skin/skin_manager.h"
#include "support/temp_dir.h"

namespace tarvix::test {

// A PNG file's bytes: a w by h picture of one colour, with that alpha everywhere when alpha is 0..255.
std::string PngBytes(int width, int height, const wxColour& colour, int alpha = -1);

// Writes a zip archive holding the given entries (name to bytes).
void WriteZip(const std::filesystem::path& file, const std::map<std::string, std::string>& entries);

wxString ToWx(const std::filesystem::path& path);

// Keeps every message of level error to information while it exists, instead of showing it.
class CapturedLog : public wxLog {
 public:
  CapturedLog();
  ~CapturedLog() override;
  std::vector<std::string> messages;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;

 private:
  wxLog* previous_;
};

// A fresh engine per test, a temporary folder for skin files and the engine's messages kept for inspection.
class SkinEngineTest : public ::testing::Test {
 protected:
  void TearDown() override { wxSkinManager::Free(); }
  wxSkinManager& Engine() { return *wxSkinManager::Get(); }
  // Writes a skin file below the temporary folder and loads it.
  bool LoadSkin(const std::string& relative, const std::string& xml);
  wxString PathOf(const std::string& relative) const { return ToWx(dir_.path() / relative); }

  TempDir dir_;
  CapturedLog log_;
};

}  // namespace tarvix::test
