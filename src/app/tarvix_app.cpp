#include "app/tarvix_app.h"

#include <wx/frame.h>

bool TarvixApp::OnInit() {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "RAVAR EZA DARIRA");
  frame->Show();
  return true;
}
