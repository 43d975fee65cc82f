// Program entry: X11 threading must be switched on before the toolkit or the media library touch the display.
#include <X11/Xlib.h>
#include <wx/app.h>

#include "app/tarvix_app.h"

wxIMPLEMENT_APP_NO_MAIN(TarvixApp);

int main(int argc, char** argv) {
  XInitThreads();
  return wxEntry(argc, argv);
}
