// Program entry: X11 threading must be switched on before the toolkit or the media library touch the display.
#include <wx/app.h>

#include "app/tarvix_app.h"
#include "app/wide_arguments.h"
#include "platform/x11_threads.h"

wxIMPLEMENT_APP_NO_MAIN(TarvixApp);

int main(int argc, char** argv) {
  tarvix::EnableX11Threads();
  WideArguments arguments(argc, argv);
  return wxEntry(arguments.Count(), arguments.Values());
}
