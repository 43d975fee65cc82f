/*
 * Builds PNG and zip data for the skin tests and keeps the engine's log output. Picture bytes are
 * made in memory, so the same string can go into a plain file or into an archive. LoadSkin writes
 * the XML before loading it, while CapturedLog stands in as the active wxLog target until its
 * destructor puts the previous one back.
 */
#include "skin_test_support.h"

#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstring>

namespace tarvix::test {

std::string PngBytes(int width, int height, const wxColour& colour, int alpha) {
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
  if (alpha >= 0) {
    image.InitAlpha();
    std::memset(image.GetAlpha(), alpha, static_cast<std::size_t>(width) * height);
  }
  wxMemoryOutputStream out;
  image.SaveFile(out, wxBITMAP_TYPE_PNG);
  std::string bytes(out.GetSize(), '\0');
  out.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

void WriteZip(const std::filesystem::path& file, const std::map<std::string, std::string>& entries) {
  std::filesystem::create_directories(file.parent_path());
  // zip is declared after out and so destroyed first; it finishes the archive while out is still
  // open.
  wxFFileOutputStream out(ToWx(file));
  wxZipOutputStream zip(out);
  for (const auto& [name, bytes] : entries) {
    zip.PutNextEntry(wxString::FromUTF8(name));
    zip.Write(bytes.data(), bytes.size());
  }
}

wxString ToWx(const std::filesystem::path& path) { return wxString::FromUTF8(path.string()); }

CapturedLog::CapturedLog() : previous_(wxLog::SetActiveTarget(this)) {}

CapturedLog::~CapturedLog() { wxLog::SetActiveTarget(previous_); }

void CapturedLog::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) {
  // wxLog levels grow as messages get less serious, so this leaves out debug and trace output.
  if (level <= wxLOG_Info) messages.push_back(message.utf8_string());
}

bool SkinEngineTest::LoadSkin(const std::string& relative, const std::string& xml) {
  dir_.Write(relative, xml);
  return Engine().Load(PathOf(relative));
}

}  // namespace tarvix::test
