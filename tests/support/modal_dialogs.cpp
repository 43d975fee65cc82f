/*
 * Answers modal dialogs through wxWidgets' hook: an Enter that returns anything but wxID_NONE
 * keeps the dialog from being shown, and ShowModal returns that value. One hook notes title and
 * text for the test, the other reports a test failure.
 */
#include "support/modal_dialogs.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

namespace tarvix::test {
namespace {

wxString TextOf(wxDialog* dialog) {
  auto* box = dynamic_cast<wxMessageDialog*>(dialog);
  return box != nullptr ? box->GetMessage() : wxString("(another dialog)");
}

}  // namespace

AnsweredDialogs::AnsweredDialogs(int answer) : answer_(answer) { Register(); }

AnsweredDialogs::~AnsweredDialogs() { Unregister(); }

int AnsweredDialogs::Enter(wxDialog* dialog) {
  titles.push_back(dialog->GetTitle());
  texts.push_back(TextOf(dialog));
  return answer_;
}

int UnexpectedDialogs::Enter(wxDialog* dialog) {
  ADD_FAILURE() << "a modal dialog no test answers, cancelled: \"" << dialog->GetTitle().utf8_string() << "\": "
                << TextOf(dialog).utf8_string();
  return wxID_CANCEL;
}

}  // namespace tarvix::test
