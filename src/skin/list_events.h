#pragma once
// The file list's program events: a row was clicked (select it) or double-clicked (open it). Both are command
// events with id 0, queued to the list's owner after it has been given the row's name.
#include <wx/event.h>

wxDECLARE_EVENT(EVT_LIST_SELECT, wxCommandEvent);
wxDECLARE_EVENT(EVT_LIST_OPEN, wxCommandEvent);
