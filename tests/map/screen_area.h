#pragma once
// A screenshot of part of the X display, as the user sees it.
#include <wx/gdicmn.h>
#include <wx/image.h>

namespace tarvix::test {

// What the screen shows inside `screen_rect`; a null image when it cannot be read.
wxImage ScreenArea(const wxRect& screen_rect);

}  // namespace tarvix::test
