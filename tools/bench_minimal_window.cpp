// The peer of the program's start to window: the smallest wxWidgets program that shows a window.
#include <wx/app.h>
#include <wx/frame.h>

class MinimalApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench minimal window", wxDefaultPosition, wxSize(964, 768));
    frame->Show();
    return true;
  }
};

wxIMPLEMENT_APP(MinimalApp);
