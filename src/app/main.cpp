// Program entry: the command line is read first (--help and --version need no display), a start while the program
// runs hands its recording over and ends, and the toolkit's display back end is chosen, and X11 threading switched
// on, before the toolkit or the media library touch the display.
#include <wx/app.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/tarvix_app.h"
#include "app/wide_arguments.h"
#include "platform/gdk_backend.h"
#include "platform/memory_release.h"
#include "platform/single_instance.h"
#include "platform/x11_threads.h"

wxIMPLEMENT_APP_NO_MAIN(TarvixApp);

namespace {

constexpr int kUsageExitCode = 2;

int RunToolkit(const tarvix::CommandLine& line, tarvix::SingleInstance* instance) {
  tarvix::SelectX11BackendUnlessChosen();
  tarvix::KeepToolkitFromOpenGlUnlessChosen();
  tarvix::EnableX11Threads();
  // The toolkit sees its own options and the recording; the application object takes a single argument as it.
  std::vector<std::string> words = line.toolkit_arguments;
  if (!line.recording.empty()) words.push_back(line.recording);
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  if (instance) {
    instance->SetReceiver([](const std::string& recording) {
      if (auto* app = dynamic_cast<TarvixApp*>(wxTheApp)) app->CallAfter([app, recording] { app->OpenHandedRecording(recording); });
    });
  }
  WideArguments arguments(static_cast<int>(words.size()), pointers.data());
  return wxEntry(arguments.Count(), arguments.Values());
}

}  // namespace

int main(int argc, char** argv) {
  tarvix::LimitHeapArenas();
  const tarvix::CommandLine line = tarvix::ParseCommandLine(std::vector<std::string>(argv, argv + argc));
  const std::string program = "tarvix";
  switch (line.action) {
    case tarvix::CommandLine::Action::kHelp: std::cout << tarvix::UsageText(program); return 0;
    case tarvix::CommandLine::Action::kVersion: std::cout << tarvix::VersionText(); return 0;
    case tarvix::CommandLine::Action::kUsageError:
      std::cerr << program << ": " << line.error << "\n" << tarvix::UsageText(program);
      return kUsageExitCode;
    case tarvix::CommandLine::Action::kRun: break;
  }
  if (line.new_window) return RunToolkit(line, nullptr);
  tarvix::SingleInstance instance(TARVIX_APP_ID);
  if (instance.IsRemote()) return instance.HandOver(line.recording) ? 0 : 1;
  return RunToolkit(line, &instance);
}
