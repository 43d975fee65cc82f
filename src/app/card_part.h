#pragma once
// The memory card in the main window: which card the list buttons show (one road for every way a card is found),
// the mount table watched for cards put in and taken out, safe removal, and formatting through the disk utility.
#include <string>
#include <vector>

#include "app/main_window_part.h"
#include "platform/mount_watcher.h"

class wxWindow;

namespace tarvix {

struct AppContext;
class PlaybackNoteView;
class Viewer;

class CardPart : public MainWindowPart {
 public:
  // `frame` is the main window (the dialogs' parent, the window the background results are handed to);
  // `show_state` renders the viewer's state after a change of cards.
  CardPart(wxWindow& frame, Viewer& viewer, AppContext& context, PlaybackNoteView& note,
           std::function<void()> show_state);
  ~CardPart() override;

  bool Execute(MainCommand command, int value) override;
  void Render(const ViewerState&, const ViewerState&) override {}

  // The card the list buttons show and the settings window reads, wherever it was found: picked at start-up, put
  // in later, a folder laid out as a card. Empty: no card.
  void UseCard(const std::string& card_root);
  // The mount table changed (the watcher saw it, or the program unmounted something itself): a card put in while
  // no card is known becomes the card the list shows; when the card of the current recording went, playback stops
  // and the list is emptied.
  void NotifyMountsChanged() { mount_watcher_.NotifyChanged(); }
  // Stops playback of the card's recordings and asks the desktop's disk tool to unmount and power off the card the
  // list shows (else the first card), off the GUI thread; the outcome is told in one message.
  void RemoveCard();
  bool IsRemovingCard() const { return removing_card_; }
  // Hands the first card to the disk utility; tells the user when there is none installed or it cannot start.
  void FormatCard();

 private:
  void OnMountsChanged();
  void OnCardRemoved(const std::string& message);

  wxWindow& frame_;
  Viewer& viewer_;
  AppContext& context_;
  PlaybackNoteView& note_;
  std::function<void()> show_state_;
  // The cards seen last, to compare the mount table's changes with.
  std::vector<std::string> known_cards_;
  MountWatcher mount_watcher_;
  bool removing_card_ = false;
};

}  // namespace tarvix
