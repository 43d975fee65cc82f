/*
 * Reads a skin, either a zip archive holding skin.xml or a plain XML file, into tables keyed by
 * name, and applies them to windows registered under those names. Load fills the tables through
 * ReadRootChildren; ApplySkin then walks the registered windows, and ApplyToWindow picks the table
 * that decides for each. Images are read only while a skin is applied, relative to the base that
 * Load stored. Load adds to the tables, so Clear must come first when one skin replaces another.
 * Registered windows survive Clear and can take the next skin.
 */
#include "skin/skin_manager.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "skin/skin_files.h"
#include "skin/skin_format.h"
#include "skin/skin_frame.h"
#include "skin/skin_reader.h"
#include "skin/skin_window.h"

namespace {

// The static inside the function is built on first use and, unless Free came earlier, destroys the
// manager at process exit.
std::unique_ptr<wxSkinManager>& Instance() {
  static std::unique_ptr<wxSkinManager> instance;
  return instance;
}

// Folder of a skin file with a trailing separator, or empty for a bare file name (read relative to the current
// folder, like the skin file itself).
wxString FolderWithSeparator(const wxString& path) {
  const wxString folder = wxFileName(path).GetPath(wxPATH_GET_VOLUME);
  return folder.empty() ? wxString() : folder + "/";
}

wxString Utf8(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

void PlaceWindow(wxWindow& window, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 bool shown) {
  using tarvix::LimitSkinLength;
  using tarvix::LimitSkinPosition;
  // -1 keeps the current position, or takes the window's best size.
  window.SetSize(LimitSkinPosition(x), LimitSkinPosition(y), LimitSkinLength(width), LimitSkinLength(height),
                 wxSIZE_AUTO);
  // Comes after the move, so a hidden window does not appear at its old place first.
  window.Show(shown);
}

template <typename Map>
const typename Map::mapped_type* FindIn(const Map& map, const std::string& key) {
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

// After Free, the next call makes a new, empty manager, and pointers from earlier calls are dead.
// Nothing locks the creation, so calls belong on one thread.
wxSkinManager* wxSkinManager::Get() {
  auto& instance = Instance();
  if (!instance) instance.reset(new wxSkinManager);
  return instance.get();
}

void wxSkinManager::Free() { Instance().reset(); }

wxSkinManager::wxSkinManager() {
  {
    wxLogNull quiet;  // handlers that are already installed would be reported
    wxInitAllImageHandlers();
  }
  zip_handler_ = new wxZipFSHandler;
  // The file system owns the handler from here on; zip_handler_ is kept for ForgetArchives and for
  // the removal in the destructor.
  wxFileSystem::AddHandler(zip_handler_);
}

wxSkinManager::~wxSkinManager() {
  // At process exit the toolkit may already have deleted its handlers; then nothing is found and nothing deleted.
  delete wxFileSystem::RemoveHandler(zip_handler_);
}

bool wxSkinManager::Load(const wxString& path) {
  std::unique_ptr<wxInputStream> stream;
  wxString base;
  {
    wxLogNull quiet;  // a plain file probed as an archive must not be reported
    ForgetArchives();
    const wxString archive = wxFileSystem::FileNameToURL(wxFileName(path)) + "#zip:";
    // The path is tried as an archive first. On success the base ends in "#zip:", so image names
    // appended to it are read from inside the archive; otherwise they are read from the skin
    // file's folder.
    stream = tarvix::OpenSkinFile(archive + "skin.xml");
    if (stream) {
      base = archive;
    } else {
      ForgetArchives();
      stream = tarvix::OpenSkinFile(path);
      base = FolderWithSeparator(path);
    }
  }
  image_base_ = base;
  // The quiet scope has ended by now, so this failure does reach the log.
  if (!stream) {
    wxLogError("Couldn't open the specified skin file.");
    return false;
  }
  wxXmlDocument document;
  if (!document.Load(*stream, "UTF-8") || !document.GetRoot()) {
    wxLogError("Couldn't get XML root.");
    return false;
  }
  const wxXmlNode& root = *document.GetRoot();
  description_ = tarvix::ReadSkinDescription(root);
  ReadRootChildren(root);
  return true;
}

void wxSkinManager::ReadRootChildren(const wxXmlNode& root) {
  for (const wxXmlNode* child = root.GetChildren(); child; child = child->GetNext()) {
    if (child->GetType() != wxXML_ELEMENT_NODE) continue;
    const std::string element = child->GetName().utf8_string();
    if (element == "SimpleFrame" || element == "Frame") {
      const std::string name = tarvix::SkinAttribute(*child, "name");
      // Frames and simple frames have separate tables, so one name may stand in both;
      // ApplyToWindow then goes by the simple frame. Within a table the first entry wins, and
      // reading goes on after a duplicate.
      const bool taken = element == "Frame" ? frames_.count(name) > 0 : simple_frames_.count(name) > 0;
      if (taken) {
        wxLogError("Frame named \"%s\" allready in use", Utf8(name));
      } else if (element == "Frame") {
        frames_.emplace(name, tarvix::ReadFrameElement(*child));
      } else {
        simple_frames_.emplace(name, tarvix::ReadSimpleFrameElement(*child));
      }
    } else if (tarvix::FindSkinWidgetGroup(element)) {
      ReadWidgetGroup(*child);
    } else if (element == "Widgets") {
      // Unlike frames and widget skins, a repeated name here replaces the earlier placement
      // without a message.
      for (const wxXmlNode* entry = child->GetChildren(); entry; entry = entry->GetNext())
        if (entry->GetType() == wxXML_ELEMENT_NODE)
          placements_[entry->GetName().utf8_string()] = tarvix::ReadPlacementElement(*entry);
    } else if (element == "Transparency") {
      transparency_ = tarvix::ReadTransparencyElement(*child);
    }
  }
}

void wxSkinManager::ReadWidgetGroup(const wxXmlNode& group_element) {
  // Dereferenced without a test: the caller must have checked that the element names a known
  // group.
  const tarvix::SkinWidgetGroup& group = *tarvix::FindSkinWidgetGroup(group_element.GetName().utf8_string());
  for (const wxXmlNode* child = group_element.GetChildren(); child; child = child->GetNext()) {
    if (child->GetType() != wxXML_ELEMENT_NODE) continue;
    std::string label = child->GetName().utf8_string();
    // The group's default look is stored under the group's keyword, which is where
    // ApplyDefaultSkin looks it up by the control's kind.
    if (label == "default") label = std::string(group.keyword);
    // All groups share one table, so a label used in one group is refused in every later one.
    if (widget_skins_.count(label)) {
      wxLogError("Group %s: Label \"%s\" allready in use", group_element.GetName(), Utf8(label));
      continue;
    }
    widget_skins_.emplace(label, tarvix::ReadWidgetElement(*child, group, label));
  }
}

void wxSkinManager::Clear() {
  image_base_.clear();
  simple_frames_.clear();
  frames_.clear();
  widget_skins_.clear();
  placements_.clear();
  description_ = {};
  transparency_ = {255, 0, 255};
}

bool wxSkinManager::RegisterWindow(const wxString& name, wxWindow* window) {
  if (!window) return false;
  const std::string key = name.utf8_string();
  for (auto& entry : windows_) {
    if (entry.name != key) continue;
    // A destroyed window gives its name up; the registry never hands out a dangling pointer.
    if (entry.window) return false;
    // The entry keeps its position in the list, and with it its turn in ApplySkin.
    entry.window = window;
    return true;
  }
  windows_.push_back({key, window});
  return true;
}

// Gives nullptr both for an unknown name and for a window that has been destroyed.
wxWindow* wxSkinManager::FindRegisteredWindow(const wxString& name) const {
  const std::string key = name.utf8_string();
  for (const auto& entry : windows_)
    if (entry.name == key) return entry.window.get();
  return nullptr;
}

void wxSkinManager::ApplySkin() {
  // A copy, so that whatever a frame does while it is skinned cannot invalidate the walk.
  const std::vector<RegisteredWindow> windows = windows_;
  // The pointer is fetched at each window's turn, so one destroyed earlier in the walk is skipped.
  for (const auto& entry : windows)
    if (wxWindow* window = entry.window.get()) ApplyToWindow(entry.name, *window);
}

void wxSkinManager::ApplyToWindow(const std::string& name, wxWindow& window) {
  // The first table that holds the name decides; a window of the wrong class for that table is left alone.
  if (simple_frames_.count(name)) return;
  if (const wxSkinFrameDef* def = FindFrameDef(name)) {
    if (auto* frame = dynamic_cast<wxSkinFrame*>(&window)) frame->ApplyFrameDef(*def, *this);
    return;
  }
  // The window's registered name doubles as the label in the widget table.
  if (const wxSkinWidgetDef* def = FindWidgetDef(name)) {
    if (auto* control = dynamic_cast<wxSkinWindow*>(&window)) {
      LoadImagesInto(*def, *control);
      PlaceWindow(*control, def->x, def->y, def->width, def->height, def->shown);
      control->Refresh();
    }
    return;
  }
  // Last resort, open to a window of any class: it is moved, sized and shown or hidden, but gets
  // no images. A name found in no table leaves its window untouched.
  if (const wxSkinWidgetPlacement* placement = FindPlacement(name))
    PlaceWindow(window, placement->x, placement->y, placement->width, placement->height, placement->shown);
}

// Sets images only; position, size and visibility stay as they are, unlike in ApplyToWindow.
void wxSkinManager::ApplyDefaultSkin(wxSkinWindow* window) {
  if (!window) return;
  if (const wxSkinWidgetDef* def = FindWidgetDef(std::string(tarvix::SkinKindKeyword(window->GetSkinKind())))) {
    LoadImagesInto(*def, *window);
    return;
  }
  // Without a default entry the normal slot still gets a valid image of one pixel, while the slots
  // from kPressed on get invalid ones.
  window->SetSlotImage(wxSkinWindow::kNormal, wxImage(1, 1));
  for (int slot = wxSkinWindow::kPressed; slot < wxSkinWindow::kSlotCount; ++slot)
    window->SetSlotImage(slot, wxImage());
}

void wxSkinManager::LoadImagesInto(const wxSkinWidgetDef& def, wxSkinWindow& window) const {
  for (int slot = 0; slot < wxSkinWindow::kSlotCount; ++slot) {
    // Slots without an image name are written too, with an invalid image, so no picture of an
    // earlier skin stays behind.
    window.SetSlotImage(slot, LoadNamedImage(def.images[slot]));
    window.SetSlotFineImage(slot, LoadFineNamedImage(def.images[slot]), fine_scale_);
  }
}

wxImage wxSkinManager::LoadSkinImage(const wxString& path) const {
  wxImage image = tarvix::ReadSkinImageFile(path);
  if (!image.IsOk() || !use_mask_colour_) return image;
  if (image.HasAlpha()) {
    // Partial transparency is lost: a pixel whose alpha is below the threshold becomes fully
    // transparent, any other fully opaque.
    image.ConvertAlphaToMask(wxIMAGE_ALPHA_THRESHOLD);
  } else {
    const wxColour colour = GetTransparencyColour();
    // An image without alpha shows through wherever a pixel has the skin's transparency colour.
    image.SetMaskColour(colour.Red(), colour.Green(), colour.Blue());
  }
  return image;
}

wxImage wxSkinManager::LoadNamedImage(const std::string& name) const {
  if (name.empty()) return wxImage();
  return LoadSkinImage(image_base_ + Utf8(name));
}

wxImage wxSkinManager::LoadFineNamedImage(const std::string& name) const {
  // With an empty base there is no folder name to extend with the scale.
  if (fine_scale_ <= 1 || name.empty() || image_base_.empty()) return wxImage();
  // "<data>/skin/" gives "<data>/skin@2x/".
  wxString base = image_base_;
  while (base.EndsWith("/")) base.RemoveLast();
  const wxString path = base + wxString::Format("@%dx/", fine_scale_) + Utf8(name);
  // Finer images are optional, so a missing one is not reported. The test looks for a plain file,
  // so a base inside an archive yields none.
  if (!wxFileExists(path)) return wxImage();
  return LoadSkinImage(path);
}

wxString wxSkinManager::ReadLayoutFile(const std::string& name) const {
  if (name.empty()) return wxString();
  return tarvix::ReadSkinTextFile(image_base_ + Utf8(name));
}

wxColour wxSkinManager::GetTransparencyColour() const {
  // Only the low eight bits of each part count: 300 would give 44.
  return wxColour(transparency_[0] & 0xFF, transparency_[1] & 0xFF, transparency_[2] & 0xFF);
}

void wxSkinManager::ForgetArchives() const { zip_handler_->Cleanup(); }

// This and the lookups below return nullptr for an unknown name; otherwise the pointer leads into
// the table and must not be kept past Clear or Free.
const wxSkinSimpleFrameDef* wxSkinManager::FindSimpleFrameDef(const std::string& name) const {
  return FindIn(simple_frames_, name);
}
const wxSkinFrameDef* wxSkinManager::FindFrameDef(const std::string& name) const { return FindIn(frames_, name); }
const wxSkinWidgetDef* wxSkinManager::FindWidgetDef(const std::string& label) const {
  return FindIn(widget_skins_, label);
}
const wxSkinWidgetPlacement* wxSkinManager::FindPlacement(const std::string& name) const {
  return FindIn(placements_, name);
}
