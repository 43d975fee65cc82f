#pragma once
// Modal dialogs in window tests, answered at once: the test's own code runs inside the call that shows a modal
// dialog, so a dialog left waiting for a user stops the test for good.
#include <wx/modalhook.h>
#include <wx/string.h>

#include <vector>

namespace tarvix::test {

// While it exists, every modal dialog is answered with `answer` and noted.
class AnsweredDialogs : public wxModalDialogHook {
 public:
  explicit AnsweredDialogs(int answer = wxID_CANCEL);
  ~AnsweredDialogs() override;
  AnsweredDialogs(const AnsweredDialogs&) = delete;
  AnsweredDialogs& operator=(const AnsweredDialogs&) = delete;

  std::vector<wxString> titles;
  std::vector<wxString> texts;  // a message box's message, "(another dialog)" for other dialogs

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog*) override {}

 private:
  const int answer_;
};

// For the whole test process, behind every test's own AnsweredDialogs (hooks registered later are asked first): a
// modal dialog no test answers is cancelled, and the running test fails with its title and text.
class UnexpectedDialogs : public wxModalDialogHook {
 public:
  UnexpectedDialogs() { Register(); }
  ~UnexpectedDialogs() override { Unregister(); }
  UnexpectedDialogs(const UnexpectedDialogs&) = delete;
  UnexpectedDialogs& operator=(const UnexpectedDialogs&) = delete;

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog*) override {}
};

}  // namespace tarvix::test
