#pragma once
// The skin engine: reads skin files (plain XML or a zip holding skin.xml) into tables keyed by name, keeps the
// registry of the program's named windows, and gives each registered window its images, place and visibility.
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "skin/skin_defs.h"

class wxSkinWindow;
class wxXmlNode;
class wxArchiveFSHandler;

class wxSkinManager {
 public:
  // The one engine of the process, created on first use.
  static wxSkinManager* Get();
  // Destroys the engine; the next Get starts afresh.
  static void Free();

  // Reads one skin file into the tables; definitions from several files accumulate until Clear.
  bool Load(const wxString& path);
  // Empties the definitions, the image base and the description; the window registry stays.
  void Clear();

  // Enters a window under a name; false, and nothing changes, when a living window already has the name.
  bool RegisterWindow(const wxString& name, wxWindow* window);
  // Gives every registered window the entry of the first table that holds its name.
  void ApplySkin();
  // Gives a newly constructed skinned control the default entry of its kind.
  void ApplyDefaultSkin(wxSkinWindow* window);

  // Reads one image through the virtual file system (plain or archive path); a null image when it cannot be read.
  wxImage LoadSkinImage(const wxString& path) const;
  // Reads an image named in the skin, relative to the image base; an empty name gives a null image.
  wxImage LoadNamedImage(const std::string& name) const;
  // Screens of several device pixels to a pixel (GDK_SCALE=2) draw the skin from images rendered at that scale:
  // <skin folder>@2x/ with the same names, made from the images' sources by the build. 1 (the default) uses none.
  void SetFineScale(int scale) { fine_scale_ = scale; }
  int GetFineScale() const { return fine_scale_; }
  // The named image at the fine scale; none at scale 1 or when the fine folder does not have it.
  wxImage LoadFineNamedImage(const std::string& name) const;
  // Reads a layout file named in the skin (relative to the image base) whole; empty when it cannot be read.
  wxString ReadLayoutFile(const std::string& name) const;

  void SetUseMaskColour(bool use) { use_mask_colour_ = use; }
  bool GetUseMaskColour() const { return use_mask_colour_; }
  wxColour GetTransparencyColour() const;

  // The registered window of a name, or nullptr (also when it has been destroyed since).
  wxWindow* FindRegisteredWindow(const wxString& name) const;

  const wxString& GetImageBase() const { return image_base_; }
  const tarvix::SkinDescription& GetDescription() const { return description_; }
  const wxSkinSimpleFrameDef* FindSimpleFrameDef(const std::string& name) const;
  const wxSkinFrameDef* FindFrameDef(const std::string& name) const;
  const wxSkinWidgetDef* FindWidgetDef(const std::string& label) const;
  const wxSkinWidgetPlacement* FindPlacement(const std::string& name) const;

  wxSkinManager(const wxSkinManager&) = delete;
  wxSkinManager& operator=(const wxSkinManager&) = delete;
  ~wxSkinManager();

 private:
  wxSkinManager();

  struct RegisteredWindow {
    std::string name;
    wxWeakRef<wxWindow> window;
  };

  void ReadRootChildren(const wxXmlNode& root);
  void ReadWidgetGroup(const wxXmlNode& group_element);
  void ApplyToWindow(const std::string& name, wxWindow& window);
  void LoadImagesInto(const wxSkinWidgetDef& def, wxSkinWindow& window) const;
  // Drops what the zip handler keeps of earlier archives, so a rewritten or probed file is not held open or stale.
  void ForgetArchives() const;

  std::unordered_map<std::string, wxSkinSimpleFrameDef> simple_frames_;
  std::unordered_map<std::string, wxSkinFrameDef> frames_;
  std::unordered_map<std::string, wxSkinWidgetDef> widget_skins_;
  std::unordered_map<std::string, wxSkinWidgetPlacement> placements_;
  // Visited by ApplySkin in the order of registration.
  std::vector<RegisteredWindow> windows_;
  wxString image_base_;
  bool use_mask_colour_ = true;
  int fine_scale_ = 1;
  std::array<std::uint32_t, 3> transparency_{255, 0, 255};
  tarvix::SkinDescription description_;
  wxArchiveFSHandler* zip_handler_ = nullptr;  // owned by the virtual file system
};
