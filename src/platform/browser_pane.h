#pragma once
// The browser pane: a child window showing an HTML page given as text, whose script functions the program calls by
// name with text arguments. Calls never wait for the page and never fail loudly: they are queued until the page has
// loaded and defines the function, and a failing call is simply dropped. The web engine behind it starts only with
// Start (the first time the page is to be seen); until then the pane keeps the page, its settings and the calls.
#include <wx/window.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/script_call_queue.h"

class BrowserEngine;
class wxWebView;

class wxBrowserPane : public wxWindow {
 public:
  wxBrowserPane(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "wxBrowserPane");
  ~wxBrowserPane() override;

  // Loads the web engine's module and starts the engine with what the pane was given so far; later calls go
  // straight to it. Once only; a missing module or engine leaves a pane that drops its calls.
  void Start();
  bool IsStarted() const { return started_; }

  // Shows a page given as UTF-8 text, never written to disk. `address` is the page's own address, which decides
  // what it may load (empty: about:blank; a local script needs a file: address). Calls still waiting for the
  // previous page are dropped.
  void LoadText(const std::string& html, const std::string& address = {});
  // How the pane names itself in its requests (servers of map tiles ask every program to name itself).
  void SetUserAgent(const std::string& user_agent);
  // Lets the page post texts to the program: window.webkit.messageHandlers.<channel>.postMessage(text) calls
  // `receive` with the text, on the GUI thread. Only strings are passed on; the text is data, never run. One channel
  // per pane; false when the browser has none to give (before Start: when a channel was already asked for).
  bool ListenForMessages(const std::string& channel, std::function<void(const std::string&)> receive);
  // Calls a function of the page with the texts as string arguments, in order, once the page has finished loading
  // and defines the function. While calls wait, a newer call of a function replaces the older one. Script errors
  // and pages that never get ready are ignored; nothing is shown.
  void CallScript(const std::string& function, const std::vector<std::string>& arguments);
  // Sets the pane's size, keeping its position.
  void Resize(const wxSize& size);

  // The browser underneath; null before Start and when the platform has no browser engine.
  wxWebView* GetWebView() const;
  // Whether calls are waiting for the page or on their way into it.
  bool HasPendingCalls() const;
  // How many times the page asked to go to another address and was refused: the page never leaves its own address.
  int RefusedNavigations() const;

 private:
  struct Page {
    std::string html;
    std::string address;
  };
  struct Channel {
    std::string name;
    std::function<void(const std::string&)> receive;
  };

  std::unique_ptr<BrowserEngine> engine_;
  bool started_ = false;
  // Kept until the engine starts.
  std::optional<Page> page_;
  std::optional<std::string> user_agent_;
  std::optional<Channel> channel_;
  tarvix::ScriptCallQueue waiting_calls_;
};
