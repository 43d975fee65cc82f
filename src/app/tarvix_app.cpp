#include "app/tarvix_app.h"

#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>

#include <initializer_list>

#include "app/capture_frame.h"
#include "app/file_list_view.h"
#include "app/main_frame.h"
#include "app/main_window_controls.h"
#include "app/open_dialogs.h"
#include "app/program_language.h"
#include "app/recording_argument.h"
#include "app/window_place.h"
#include "library/card_discovery.h"
#include "library/card_root.h"
#include "map/map_frame.h"
#include "map/map_layout.h"
#include "platform/browser_pane.h"
#include "platform/data_folder.h"
#include "platform/mouse_pass_through.h"
#include "settings/location_state.h"
#include "settings/set_frame.h"
#include "settings/set_frame_controls.h"
#include "settings/user_settings.h"
#include "skin/button_labels.h"
#include "skin/skin_button.h"
#include "skin/skin_image.h"
#include "skin/skin_image_prefetch.h"
#include "skin/skin_manager.h"
#include "skin/skin_tool.h"
#include "telemetry/degrees_text.h"
#include "telemetry/start_position.h"

namespace {

// Sizes and offsets of the start-up layout; the map window docks at the main window's right edge.
constexpr int kMainWidth = 964;
constexpr int kMainHeight = 768;
// The strip along the main window's top by which it is moved; a remembered place must show it whole.
constexpr int kTitleGrip = 46;
// Both offsets are added to the main window's top-left position: with that window at (100, 50),
// the information window goes to (432, 350) and the settings window to (380, 150).
const wxPoint kInfoOffset(332, 300);
const wxSize kInfoSize(312, 195);
const wxPoint kSettingsOffset(280, 100);
const wxSize kSettingsSize(405, 615);

constexpr long kMapStyle =
    wxCAPTION | wxNO_BORDER | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxFRAME_NO_TASKBAR;
constexpr long kSettingsStyle = wxCAPTION | wxNO_BORDER | wxCLOSE_BOX;

void KeepAbove(wxTopLevelWindow* window) {
  // A window not yet created is skipped, and one that already has the flag is left alone, so
  // repeated raising does not set the style again.
  if (window && !window->HasFlag(wxSTAY_ON_TOP))
    window->SetWindowStyleFlag(window->GetWindowStyleFlag() | wxSTAY_ON_TOP);
}

}  // namespace

bool TarvixApp::Initialize(int& argc, wxChar** argv) {
  // Read before the base call, which takes argc by reference and may remove arguments it handles
  // itself. The count includes the program name, so 2 means exactly one argument.
  if (argc == 2) command_line_recording_ = argv[1];
  return wxApp::Initialize(argc, argv);
}

bool TarvixApp::OnInit() {
  wxInitAllImageHandlers();
  context_.program_folder = ProgramFolderOf(ProgramPath());
  context_.data_folder = tarvix::FromFileName(tarvix::DataFolderOf(tarvix::ToFileName(context_.program_folder)));
  StartProgramLanguage(tarvix::FromFileName(tarvix::LocaleFolderOf(tarvix::ToFileName(context_.program_folder))));
  context_.raise_tool_windows = [this] { RaiseToolWindows(); };
  wxSkinTool::SetImageFolder(context_.data_folder);
  // A screen of two device pixels to a pixel (GDK_SCALE=2) gets the skin rendered at twice the size.
  wxSkinManager::Get()->SetFineScale(wxDisplay(0u).GetScaleFactor() >= 2 ? 2 : 1);
  // The skin's pictures are decoded on worker threads while the windows are built, and freed once applied.
  tarvix::StartSkinImagePrefetch(tarvix::ToFileName(context_.data_folder + "/skin"));
  BuildMainWindow();
  BuildMapWindow();
  BuildSettingsWindow();
  wxSkinManager::Get()->ApplySkin();
  wxSkinLabels::Shared().Load(context_.data_folder + "/skin/skin_labels.xml");
  wxSkinLabels::Shared().ApplyToRegisteredButtons(*wxSkinManager::Get());
  tarvix::EndSkinImagePrefetch();
  LayoutMainWindow();
  LayoutMapWindow();
  LayoutSettingsWindow();
  main_window.frame->SetToolWindows(map_window.frame, settings_window.frame);
  map_window.frame->SetDocked(true);
  PlaceMapWindowBesideMainWindow();
  RaiseToolWindows();
  OpenCommandLineRecording();
  return true;
}

int TarvixApp::OnExit() {
  wxSkinManager::Free();
  return wxApp::OnExit();
}

void TarvixApp::RaiseToolWindows() {
  for (wxTopLevelWindow* window : std::initializer_list<wxTopLevelWindow*>{
           map_window.frame, settings_window.frame, main_window.info})
    KeepAbove(window);
}

wxString TarvixApp::ProgramFolderOf(const wxString& program_path) {
  wxFileName file(program_path);
  // For example, /opt/app/bin/../viewer becomes /opt/app/viewer, and the folder returned is
  // /opt/app.
  file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
  return file.GetPath(wxPATH_GET_VOLUME);
}

wxString TarvixApp::ProgramPath() const {
  // The first command-line word is often a bare name found through PATH, which says nothing about the folder.
  const wxString executable = wxStandardPaths::Get().GetExecutablePath();
  if (!executable.empty()) return executable;
  // Without any arguments the result is an empty string rather than a read past the argument list.
  return argc > 0 ? argv[0] : wxString();
}

void TarvixApp::BuildMainWindow() {
  wxSkinManager* skin = wxSkinManager::Get();
  skin->SetUseMaskColour(false);
  skin->Load(context_.data_folder + "/skin/skin_main.xml");
  auto* frame = new wxMainFrame(context_);
  main_window = frame->Parts();
}

void TarvixApp::BuildMapWindow() {
  wxSkinManager* skin = wxSkinManager::Get();
  skin->Load(context_.data_folder + "/skin/skin_map.xml");
  auto* frame = new wxMapFrame(main_window.frame, wxID_ANY, wxEmptyString, wxImage(), wxDefaultPosition,
                               wxDefaultSize, kMapStyle, "RAVAR EZA DARIRA MAP");
  map_window.frame = frame;
  map_window.img_map_title = new wxSkinImage(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                             wxNO_BORDER);
  map_window.img_map_title->SetNormalImage(wxSkinTool::LoadImage("/skin/map/viewer_map_top_title.png"));
  // Disabled, it takes no mouse input: a press on the title drags the frame.
  map_window.img_map_title->Disable();
  LetMouseThrough(*map_window.img_map_title);
  map_window.webbrowser = new wxBrowserPane(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
  frame->SetBrowserPane(map_window.webbrowser);
  frame->SetZoom(tarvix::kMapStartZoom);
  frame->SetCenter(tarvix::NmeaToDegrees(tarvix::kStartLatitudeNmea),
                   tarvix::NmeaToDegrees(tarvix::kStartLongitudeNmea));
  frame->LoadMapPage();
  skin->RegisterWindow("MapFrame", frame);
  skin->RegisterWindow("img_map_title", map_window.img_map_title);
  skin->RegisterWindow("webbrowser", map_window.webbrowser);
}

void TarvixApp::BuildSettingsWindow() {
  wxSkinManager* skin = wxSkinManager::Get();
  skin->Load(context_.data_folder + "/skin/skin_set.xml");
  settings_window.frame = new wxSetFrame(main_window.frame, wxID_ANY, wxEmptyString, wxImage(), wxDefaultPosition,
                                         wxDefaultSize, kSettingsStyle, "RAVAR EZA DARIRA SET");
  tarvix::CreateSettingsControls(settings_window);
  tarvix::RegisterSettingsWindow(*skin, settings_window);
  settings_window.frame->SetParts(&settings_window);
  settings_window.frame->SetLocation(&context_.location);
  settings_window.frame->SetToolWindowRaiser([this] { RaiseToolWindows(); });
}

wxIconBundle TarvixApp::ProgramIcons() const {
  // Beside the program in the build folder, in the desktop's icon theme when installed (the program lives in
  // <prefix>/lib/tarvix).
  wxIconBundle icons;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    const wxString n = wxString::Format("%d", size);
    for (const wxString& file : {context_.program_folder + "/icons/tarvix-" + n + ".png",
                                 context_.program_folder + "/../../share/icons/hicolor/" + n + "x" + n +
                                     "/apps/tarvix.png"}) {
      if (wxFileName::FileExists(file)) {
        icons.AddIcon(file, wxBITMAP_TYPE_PNG);
        break;
      }
    }
  }
  return icons;
}

void TarvixApp::PlaceMainWindowWhereLeft() {
  wxMainFrame* frame = main_window.frame;
  tarvix::UserSettings settings;
  settings.Load();
  std::vector<tarvix::WindowPlaceRect> work_areas;
  for (unsigned int index = 0; index < wxDisplay::GetCount(); ++index) {
    const wxRect area = wxDisplay(index).GetClientArea();
    work_areas.push_back({area.x, area.y, area.width, area.height});
  }
  const std::optional<std::string> saved = settings.Get(tarvix::kMainWindowPlaceKey);
  const auto place = tarvix::PlaceToRestore(saved ? tarvix::ParseWindowPlace(*saved) : std::nullopt, kMainWidth,
                                            kMainHeight, kTitleGrip, work_areas);
  if (place)
    frame->Move(place->first, place->second);
  else
    frame->Centre(wxBOTH);
  // Kept as the window closes (a full-screen or minimised window keeps the place it had before).
  frame->Bind(wxEVT_CLOSE_WINDOW, [frame](wxCloseEvent& event) {
    if (!frame->IsFullScreen() && !frame->IsIconized()) {
      tarvix::UserSettings settings;
      settings.Load();
      const wxPoint corner = frame->GetPosition();
      settings.Set(tarvix::kMainWindowPlaceKey, tarvix::FormatWindowPlace(corner.x, corner.y));
      settings.Save();
    }
    event.Skip();
  });
}

void TarvixApp::LayoutMainWindow() {
  wxMainFrame* frame = main_window.frame;
  frame->SetIcons(ProgramIcons());
  frame->SetSize(kMainWidth, kMainHeight);
  PlaceMainWindowWhereLeft();
  frame->Show();
  // The panes stay hidden until a recording plays, the homepage button for the whole run, and of each pair of
  // controls the one the state asks for shows.
  main_window.videoplayer0->Hide();
  main_window.videoplayer1->Hide();
  frame->ShowControlsOfState();
  DetectCardRoot();
  const wxPoint main_position = frame->GetPosition();
  main_window.info->SetSize(kInfoSize);
  main_window.info->Move(main_position + kInfoOffset);
}

void TarvixApp::DetectCardRoot() {
  // The callback is called when several cards are found; with none or one, no dialog appears. It
  // goes through the virtual BrowseForCardFolder, so a subclass can supply the folder without a
  // dialog.
  std::string card_root =
      tarvix::DetectCardRoot([this] { return BrowseForCardFolder(); }, context_.location, context_.card_system);
  // Without a card among the USB drives, a recording opened from a card's folder (a card in another reader, a copy
  // of a card, the demo card) makes its card the one the list buttons show.
  if (card_root.empty() && !command_line_recording_.empty()) {
    card_root = tarvix::CardRootOfRecording(tarvix::ToFileName(command_line_recording_));
    context_.location.card_root = card_root;
  }
  // An empty root is passed on as well, which tells the frame that no card was found.
  main_window.frame->SetCardRoot(tarvix::FromFileName(card_root));
}

std::optional<std::string> TarvixApp::BrowseForCardFolder() {
  const std::optional<wxString> folder = tarvix::AskForFolder(main_window.frame);
  if (!folder) return std::nullopt;
  return tarvix::ToFileName(*folder);
}

void TarvixApp::LayoutMapWindow() {
  const tarvix::ScreenSize size = tarvix::kMapWindowSize;
  map_window.frame->SetSize(size.width, size.height);
  map_window.frame->Hide();
}

void TarvixApp::PlaceMapWindowBesideMainWindow() {
  const wxPoint main_position = main_window.frame->GetPosition();
  const tarvix::ScreenPoint place = tarvix::MapStartPosition({main_position.x, main_position.y});
  map_window.frame->Move(place.x, place.y);
  // A hidden window may get no move event to record its offset from.
  map_window.frame->RecordMapOffset();
}

void TarvixApp::LayoutSettingsWindow() {
  settings_window.frame->SetSize(kSettingsSize);
  settings_window.frame->Move(main_window.frame->GetPosition() + kSettingsOffset);
  settings_window.frame->Hide();
}

void TarvixApp::OpenCommandLineRecording() {
  if (command_line_recording_.empty()) return;
  OpenRecordingPath(command_line_recording_);
}

void TarvixApp::OpenRecordingPath(const wxString& path) {
  const tarvix::RecordingArgument argument = tarvix::SplitRecordingArgument(tarvix::ToFileName(path));
  main_window.frame->SetFolder(tarvix::FromFileName(argument.folder));
  main_window.frame->OpenRecording(path, tarvix::FromFileName(argument.name));
}

void TarvixApp::OpenHandedRecording(const std::string& recording) {
  wxMainFrame* frame = main_window.frame;
  if (!frame) return;
  if (frame->IsIconized()) frame->Iconize(false);
  frame->Raise();
  if (!recording.empty()) OpenRecordingPath(tarvix::FromFileName(recording));
}
