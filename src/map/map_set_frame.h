#pragma once
// The map settings window, opened from the map window's settings button: which map to show (OpenStreetMap, or the
// keyed map service), the service's key and the tile address. The key is typed into a masked field and never put
// back into it: a stored key shows only as a hint that one is stored.
#include <functional>

#include "map/map_settings.h"
#include "skin/skin_frame.h"

class wxSkinButton;
class wxSkinManager;
class wxTextCtrl;

class wxMapSetFrame : public wxSkinFrame {
 public:
  // Window ids of the controls (the map window's settings button has kSettingsButtonId).
  enum {
    kSettingsButtonId = 501,
    kOpenStreetMapFaceId = 502,
    kOpenStreetMapSelectedId = 503,
    kKeyedServiceFaceId = 504,
    kKeyedServiceSelectedId = 505,
    kKeyFieldId = 506,
    kTilesFieldId = 507,
    kSaveButtonId = 508,
  };

  // What the window asks of its owner: to make a choice the map's own (false when it could not be kept), and to
  // tell the user something.
  struct Services {
    std::function<bool(const tarvix::MapSettings&)> apply;
    std::function<void(const wxString& text, const wxString& caption)> show_message;
  };

  // Creates the window, hidden, with its controls; the skin gives them their looks and places.
  explicit wxMapSetFrame(wxWindow* parent);

  // Enters the window and its controls under their skin names.
  void RegisterWithSkin(wxSkinManager& skin);
  // Until set, nothing is applied and messages go to a message box.
  void SetServices(Services services) { services_ = std::move(services); }
  const Services& GetServices() const { return services_; }

  // Shows the current choice (the key field empty) and the window, over the middle of its parent.
  void Open(const tarvix::MapSettings& current);
  // Selects a provider: its selected face shows, the other's unselected one.
  void SelectProvider(tarvix::MapProvider provider);
  tarvix::MapProvider SelectedProvider() const { return provider_; }
  // Checks the form; a problem is told to the user and the window stays; otherwise the choice is applied, the
  // typed key cleared and the window hidden.
  void Save();

  // The close box hides the window; nothing is kept, the typed key is cleared.
  void OnCloseBox() override;

  wxTextCtrl* KeyField() const { return key_field_; }
  wxTextCtrl* TilesField() const { return tiles_field_; }
  wxSkinButton* SaveButton() const { return save_button_; }
  wxSkinButton* ProviderFace(tarvix::MapProvider provider, bool selected) const;

 private:
  void OnButton(wxCommandEvent& event);
  void Tell(const wxString& text);

  Services services_;
  tarvix::MapSettings current_;
  tarvix::MapProvider provider_ = tarvix::MapProvider::kOpenStreetMap;
  wxSkinButton* osm_face_ = nullptr;
  wxSkinButton* osm_selected_ = nullptr;
  wxSkinButton* service_face_ = nullptr;
  wxSkinButton* service_selected_ = nullptr;
  wxTextCtrl* key_field_ = nullptr;
  wxTextCtrl* tiles_field_ = nullptr;
  wxSkinButton* save_button_ = nullptr;
};
