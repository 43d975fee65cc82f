#pragma once
// The application object: start-up sequencer and registry of every window and control.
#include <wx/app.h>

class TarvixApp : public wxApp {
 public:
  bool OnInit() override;
};

wxDECLARE_APP(TarvixApp);
