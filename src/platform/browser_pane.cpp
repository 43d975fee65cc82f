/*
 * Puts off the web engine until Start and stands in for it before then. While started_ is false,
 * the pane stores the newest page, the user agent, one message channel and the script calls; Start
 * hands them to the engine in a fixed order, and later requests go straight to engine_. If no
 * engine could be made, started_ is still true and engine_ is null, so those requests do nothing.
 */
#include "platform/browser_pane.h"

#include <dlfcn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <cstdio>
#include <utility>

#include "platform/browser_engine.h"
#include "platform/log_text.h"

namespace {

// The module stays loaded for the rest of the run: the engine's classes and threads live in it.
CreateBrowserEngineFunction EngineFactory() {
  // The initialiser runs once per process, so a failed load is remembered as well: later panes get
  // the same null without another try or message.
  static CreateBrowserEngineFunction factory = [] () -> CreateBrowserEngineFunction {
    const wxString folder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    const std::string path = (folder + "/" + kBrowserModuleName).utf8_string();
    // RTLD_NOW resolves the module's functions here, so an unresolved one shows up as a failed
    // load instead of ending the program when it is first called.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      std::fprintf(stderr, "tarvix: no web engine, the map stays empty: %s\n", tarvix::SafeLogText(dlerror()).c_str());
      return nullptr;
    }
    return reinterpret_cast<CreateBrowserEngineFunction>(dlsym(module, kCreateBrowserEngineSymbol));
  }();
  return factory;
}

}  // namespace

wxBrowserPane::wxBrowserPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
    : wxWindow(parent, id, pos, size, style, name) {}

// The engine goes first, while its web view (a child of this window) still stands.
wxBrowserPane::~wxBrowserPane() { engine_.reset(); }

void wxBrowserPane::Start() {
  if (started_) return;
  started_ = true;
  if (CreateBrowserEngineFunction create = EngineFactory()) engine_.reset(create(this));
  if (!engine_) return;
  // The user agent and the channel go in before the page, so that they are in place when it loads.
  // The calls come after it, because loading a page drops calls still waiting for the previous
  // one.
  if (user_agent_) engine_->SetUserAgent(*user_agent_);
  if (channel_) engine_->ListenForMessages(channel_->name, std::move(channel_->receive));
  if (page_) engine_->LoadText(page_->html, page_->address);
  while (const std::optional<tarvix::ScriptCallRequest> call = waiting_calls_.TakeNext()) {
    engine_->CallScript(call->function, call->arguments);
    waiting_calls_.Done();
  }
  page_.reset();
  user_agent_.reset();
  channel_.reset();
}

void wxBrowserPane::LoadText(const std::string& html, const std::string& address) {
  if (started_) {
    if (engine_) engine_->LoadText(html, address);
    return;
  }
  // The waiting calls were meant for the page being replaced, and page_ keeps only the newest
  // text.
  waiting_calls_.DropWaiting();
  page_ = Page{html, address};
}

void wxBrowserPane::SetUserAgent(const std::string& user_agent) {
  if (!started_) user_agent_ = user_agent;
  else if (engine_) engine_->SetUserAgent(user_agent);
}

bool wxBrowserPane::ListenForMessages(const std::string& channel, std::function<void(const std::string&)> receive) {
  if (started_) return engine_ && engine_->ListenForMessages(channel, std::move(receive));
  if (channel_) return false;
  channel_ = Channel{channel, std::move(receive)};
  return true;
}

void wxBrowserPane::CallScript(const std::string& function, const std::vector<std::string>& arguments) {
  if (!started_) waiting_calls_.Add({function, arguments});
  else if (engine_) engine_->CallScript(function, arguments);
}

void wxBrowserPane::Resize(const wxSize& size) { SetSize(size); }

wxWebView* wxBrowserPane::GetWebView() const { return engine_ ? engine_->GetWebView() : nullptr; }

bool wxBrowserPane::HasPendingCalls() const {
  return engine_ ? engine_->HasPendingCalls() : waiting_calls_.WaitingCount() > 0;
}

int wxBrowserPane::RefusedNavigations() const { return engine_ ? engine_->RefusedNavigations() : 0; }
