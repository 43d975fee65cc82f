/*
 * Lets the user pick a map provider, a key and a tile address, and hands the checked result to the
 * owner through services_.apply. Open copies the choice in force into current_ and the controls;
 * clicks on the provider faces then change only provider_ and the faces shown. Save checks the
 * form against current_ and hides the window only once the owner has accepted the result. The
 * owner must set its services first: without apply, even a valid form ends in the failure message.
 */
#include "map/map_set_frame.h"

#include <wx/gdicmn.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "language/text_catalog.h"
#include "skin/skin_button.h"
#include "skin/skin_manager.h"

namespace {

constexpr long kStyle = wxCAPTION | wxNO_BORDER | wxCLOSE_BOX | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP;
// N_ only marks the text for translation; Tell looks it up when a message is shown, so the
// language in force at that moment counts.
constexpr const char* kCaption = N_("Map settings");

wxString ProblemText(tarvix::MapFormProblem problem) {
  switch (problem) {
    case tarvix::MapFormProblem::kKeyMissing:
      return _("Enter the map service's key, or choose OpenStreetMap.");
    case tarvix::MapFormProblem::kKeyInvalid:
      return _("A key holds only letters, digits, '-' and '_'.");
    case tarvix::MapFormProblem::kTilesInvalid:
      return _("The tile address must begin with http:// or https:// and name {z}, {x} and {y}.");
    case tarvix::MapFormProblem::kNone:
      break;
  }
  return {};
}

void ShowMessageBox(const wxString& text, const wxString& caption) {
  // The settings window itself stays on top, so the box asks for the same; otherwise it could open
  // behind that window.
  wxMessageBox(text, caption, wxOK | wxCENTRE | wxSTAY_ON_TOP, nullptr);
}

wxSkinButton* NewFace(wxWindow* parent, int id) {
  // The skin's images carry the texts.
  return new wxSkinButton(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "wxSkinButton");
}

}  // namespace

wxMapSetFrame::wxMapSetFrame(wxWindow* parent)
    : wxSkinFrame(parent, wxID_ANY, wxEmptyString, wxImage(), wxDefaultPosition, wxDefaultSize, kStyle,
                  "RAVAR EZA DARIRA MAP SET"),
      services_{nullptr, ShowMessageBox} {
  osm_face_ = NewFace(this, kOpenStreetMapFaceId);
  osm_selected_ = NewFace(this, kOpenStreetMapSelectedId);
  service_face_ = NewFace(this, kKeyedServiceFaceId);
  service_selected_ = NewFace(this, kKeyedServiceSelectedId);
  // Masked, and never filled by the program: what the user types is seen by no one.
  key_field_ = new wxTextCtrl(this, kKeyFieldId, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
  tiles_field_ = new wxTextCtrl(this, kTilesFieldId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
  save_button_ = NewFace(this, kSaveButtonId);
  // One binding covers the id range 502 to 508, so the enum's order matters: a new button needs an
  // id inside the range. The two text fields also lie in it but send no button events.
  Bind(wxEVT_BUTTON, &wxMapSetFrame::OnButton, this, kOpenStreetMapFaceId, kSaveButtonId);
}

void wxMapSetFrame::RegisterWithSkin(wxSkinManager& skin) {
  skin.RegisterWindow("rd_map_osmn", osm_face_);
  skin.RegisterWindow("rd_map_osmp", osm_selected_);
  skin.RegisterWindow("rd_map_keyn", service_face_);
  skin.RegisterWindow("rd_map_keyp", service_selected_);
  skin.RegisterWindow("txtctrl_map_key", key_field_);
  skin.RegisterWindow("txtctrl_map_tiles", tiles_field_);
  skin.RegisterWindow("btn_map_setsave", save_button_);
  skin.RegisterWindow("MapSetFrame", this);
}

wxSkinButton* wxMapSetFrame::ProviderFace(tarvix::MapProvider provider, bool selected) const {
  if (provider == tarvix::MapProvider::kOpenStreetMap) return selected ? osm_selected_ : osm_face_;
  return selected ? service_selected_ : service_face_;
}

void wxMapSetFrame::Open(const tarvix::MapSettings& current) {
  current_ = current;
  SelectProvider(current.provider);
  key_field_->Clear();
  key_field_->SetHint(current.key.empty() ? _("Key of the map service")
                                          : _("A key is stored; type a new one to replace it"));
  // ChangeValue, unlike SetValue, sends no text event, so filling the field does not look like
  // typing.
  tiles_field_->ChangeValue(wxString::FromUTF8(current.tile_address));
  if (wxWindow* owner = GetParent()) {
    const wxRect area = owner->GetScreenRect();
    const wxRect screen = wxGetClientDisplayRect();
    // Over the middle of the map window, but whole on the screen.
    const int x = std::min(area.x + (area.width - GetSize().x) / 2, screen.GetRight() - GetSize().x);
    const int y = std::min(area.y + (area.height - GetSize().y) / 2, screen.GetBottom() - GetSize().y);
    // The left and top limits are applied last, so they win when the window is larger than the
    // screen. For example, a 400 wide window over a 300 wide owner at x 1800 would start at 1750;
    // with the screen's right edge at 1919 it moves to 1519.
    Move(std::max(x, screen.x), std::max(y, screen.y));
  }
  Show();
  Raise();
}

void wxMapSetFrame::SelectProvider(tarvix::MapProvider provider) {
  // Save reads this field, not the faces, so both are changed together here.
  provider_ = provider;
  for (const tarvix::MapProvider each : {tarvix::MapProvider::kOpenStreetMap, tarvix::MapProvider::kKeyedService}) {
    // Hide first, so the two faces at one place never show together.
    ProviderFace(each, each != provider)->Hide();
    ProviderFace(each, each == provider)->Show();
  }
}

void wxMapSetFrame::Save() {
  const tarvix::MapForm form{provider_, key_field_->GetValue().utf8_string(), tiles_field_->GetValue().utf8_string()};
  tarvix::MapSettings chosen;
  // current_ is passed along because an empty key field means the stored key is to be kept.
  const tarvix::MapFormProblem problem = tarvix::CheckMapForm(form, current_, &chosen);
  if (problem != tarvix::MapFormProblem::kNone) {
    Tell(ProblemText(problem));
    return;
  }
  // On failure the window stays open with the typed texts, and current_ still holds the old choice
  // for the next attempt.
  if (!services_.apply || !services_.apply(chosen)) {
    Tell(_("The map settings could not be saved."));
    return;
  }
  current_ = chosen;
  key_field_->Clear();
  Hide();
}

void wxMapSetFrame::OnCloseBox() {
  // Hiding keeps the controls and their contents alive, so the typed key has to be cleared
  // explicitly. An unsaved provider or tile address may remain, but Open overwrites both.
  key_field_->Clear();
  Hide();
}

void wxMapSetFrame::Tell(const wxString& text) {
  if (services_.show_message) services_.show_message(text, wxGetTranslation(kCaption));
}

void wxMapSetFrame::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kOpenStreetMapFaceId:
    case kOpenStreetMapSelectedId:
      SelectProvider(tarvix::MapProvider::kOpenStreetMap);
      break;
    case kKeyedServiceFaceId:
    case kKeyedServiceSelectedId:
      SelectProvider(tarvix::MapProvider::kKeyedService);
      break;
    case kSaveButtonId:
      Save();
      break;
    default:
      event.Skip();
  }
}
