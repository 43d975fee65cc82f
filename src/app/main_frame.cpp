#include "app/main_frame.h"

void wxMainFrame::Init(TarvixApp* app) { app_ = app; }

void wxMainFrame::SetFolder(const wxString& folder) { current_folder_ = folder; }

void wxMainFrame::OpenRecording(const wxString&, const wxString&) {}
