#pragma once
// The windows and controls of the program, grouped per top-level window and named after their skin names. Each
// window builder fills its own group; the application object owns none of them (the toolkit destroys controls with
// their parents, and every other window is a child of the main window).
#include "app/main_window_parts.h"
#include "map/map_window_parts.h"
#include "settings/settings_window_parts.h"
