#pragma once
// The recording list of the main window: the list buttons (all, continuous, event, parking recordings), the open
// file and open folder commands, the list with its header, and its scrolling by slider, buttons and wheel.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <wx/timer.h>

#include "app/main_window_part.h"
#include "app/main_window_parts.h"
#include "skin/skin_list_item.h"

class wxWindow;

namespace tarvix {

class Viewer;

class RecordingListView : public MainWindowPart {
 public:
  // `owner` is the window the open dialogs belong to.
  RecordingListView(MainWindowParts& parts, Viewer& viewer, wxWindow& owner);

  bool Execute(MainCommand command, int value) override;
  void Render(const ViewerState& state, const ViewerState& previous) override;

  // What the open commands do with the user's choice: a folder is listed and its first recording opened; a single
  // file is listed alone and opened when the user picks it.
  void ShowChosenFolder(const std::string& folder);
  void ShowChosenFile(const std::string& path);
  // Told the card root of a chosen folder (or a chosen file's folder) that holds a card's layout, such as a card
  // copied to the disk: that card is then the one the list buttons and the settings window use.
  void SetCardFoundHandler(std::function<void(const std::string& card_root)> handler) {
    card_found_ = std::move(handler);
  }

  // The list's scrolling: after the slider moved, and one step up or down (buttons and mouse wheel).
  void SyncListToSlider();
  void ScrollListUp();
  void ScrollListDown();

 private:
  void AskForFile();
  void AskForFolder();
  // A list fill starts at the left of the rows.
  void StartNewList();
  void TakeCardOfFolder(const std::string& folder);
  void ShowRows();
  // A long list comes onto the screen a page at a time between the window's other work; a newer list stops it.
  void AppendRowsFrom(std::uint64_t revision, std::size_t from);

  MainWindowParts& parts_;
  Viewer& viewer_;
  wxWindow& owner_;
  std::uint64_t shown_revision_ = 0;
  std::function<void(const std::string&)> card_found_;
  // Runs the next page's step soon, after the window's other events.
  class NextPage : public wxTimer {
   public:
    void Start(std::function<void()> step);
    void Notify() override;

   private:
    std::function<void()> step_;
  };
  NextPage next_page_;
  // The cells of lists replaced, freed a page at a time along with the new list's pages.
  std::vector<std::vector<wxSkinListItem>> retired_cells_;
  void FreeRetiredPage();
};

}  // namespace tarvix
