#include "app/card_part.h"

#include <wx/msgdlg.h>

#include <algorithm>
#include <thread>
#include <utility>

#include "app/app_context.h"
#include "app/playback_note_view.h"
#include "app/then_on_window.h"
#include "language/text_catalog.h"
#include "platform/card_changes.h"
#include "playback/viewer.h"

namespace tarvix {
namespace {

// The format command finds no card to hand to the disk utility (a card copied to a folder is no card).
constexpr const char* kNoCardToFormat = N_("FORMAT: no memory card in a USB card reader to format");

}  // namespace

CardPart::CardPart(wxWindow& frame, Viewer& viewer, AppContext& context, PlaybackNoteView& note,
                   std::function<void()> show_state)
    : frame_(frame),
      viewer_(viewer),
      context_(context),
      note_(note),
      show_state_(std::move(show_state)),
      mount_watcher_(context.card_system.mountinfo) {
  known_cards_ = EnumerateCards(context_.card_system);
  // The watcher's thread only asks for a turn of the window's event loop.
  mount_watcher_.Start(ThenOnWindow(frame_, [this] { OnMountsChanged(); }));
}

CardPart::~CardPart() { mount_watcher_.Stop(); }

bool CardPart::Execute(MainCommand command, int) {
  switch (command) {
    case MainCommand::kFormat: FormatCard(); return true;
    case MainCommand::kRemoveCard: RemoveCard(); return true;
    default: return false;
  }
}

void CardPart::UseCard(const std::string& card_root) {
  viewer_.Recordings().SetCardRoot(card_root);
  context_.location.card_root = card_root;
}

void CardPart::OnMountsChanged() {
  const std::vector<std::string> cards = EnumerateCards(context_.card_system);
  const CardChanges changes = CompareCards(known_cards_, cards);
  const std::vector<std::string> before = known_cards_;
  known_cards_ = cards;
  NoteCardsFound(context_.location, !cards.empty());
  if (changes.None()) return;
  const std::string card_root = viewer_.Recordings().CardRoot();
  const std::string current = viewer_.State().current_path;
  const bool card_root_gone =
      !card_root.empty() && std::find(changes.gone.begin(), changes.gone.end(), card_root) != changes.gone.end();
  if (IsCardOfPathGone(current, before, changes) || card_root_gone) {
    // Nothing of a card that went may go on playing or be listed.
    viewer_.ClearList();
  }
  if (card_root_gone) UseCard("");
  // A card put in later is the one the list buttons show.
  if (viewer_.Recordings().CardRoot().empty() && !changes.appeared.empty()) UseCard(changes.appeared.front());
  show_state_();
}

void CardPart::RemoveCard() {
  if (removing_card_) return;
  std::string root = viewer_.Recordings().CardRoot();
  const std::vector<std::string> cards = EnumerateCards(context_.card_system);
  if (std::find(cards.begin(), cards.end(), root) == cards.end()) root = cards.empty() ? std::string() : cards.front();
  // The card's recordings stop before it is asked to go.
  if (!root.empty() && !CardHolding(viewer_.State().current_path, {root}).empty()) viewer_.Stop();
  removing_card_ = true;
  std::thread([report = ThenOnWindow(frame_, [this](const std::string& message) { OnCardRemoved(message); }), root,
               system = context_.card_system, tool = context_.removal_tool] {
    report(RemovalMessage(RemoveCardAt(root, system, tool), tool));
  }).detach();
}

void CardPart::OnCardRemoved(const std::string& message) {
  removing_card_ = false;
  // The card's mount went away (or not): the list follows the mount table.
  NotifyMountsChanged();
  wxMessageBox(wxString::FromUTF8(message), _("remove"), wxOK | wxICON_INFORMATION, &frame_);
}

void CardPart::FormatCard() {
  const FormatTool& tool = context_.format_tool;
  switch (FormatFirstCard(context_.card_system, tool)) {
    case FormatOutcome::NotInstalled:
      wxMessageBox(wxString::Format(_("No format tool is installed. Formatting the memory card needs the disk "
                                      "utility \"%s\"."),
                                    wxString::FromUTF8(tool.program)),
                   _("format"), wxOK | wxICON_WARNING, &frame_);
      break;
    case FormatOutcome::Failed:
      wxMessageBox(wxString::Format(_("The disk utility \"%s\" could not be started."), wxString::FromUTF8(tool.program)),
                   _("format"), wxOK | wxICON_ERROR, &frame_);
      break;
    case FormatOutcome::NoCard:
      // Said without a dialog: playback goes on.
      note_.ShowCommandNote(wxGetTranslation(kNoCardToFormat));
      break;
    case FormatOutcome::Started:
      note_.ShowCommandNote(wxEmptyString);
      break;
  }
}

}  // namespace tarvix
