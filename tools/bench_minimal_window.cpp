// The peer of the program's start to window: the smallest wxWidgets program that shows a window with something
// in it (a line of text: the start-up benchmark waits for the window to be painted, not only mapped).
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/stattext.h>

class MinimalApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench minimal window", wxDefaultPosition, wxSize(964, 768));
    new wxStaticText(frame, wxID_ANY, "bench minimal window");
    frame->Show();
    return true;
  }
};

wxIMPLEMENT_APP(MinimalApp);
