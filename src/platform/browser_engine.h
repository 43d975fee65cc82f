#pragma once
// What draws a browser pane's page: the web engine behind wxWebView. It lives in a module of its own, loaded the
// first time a pane starts its engine, so that a run that never shows a page maps none of the web engine's
// libraries and starts none of its processes.
#include <functional>
#include <string>
#include <vector>

class wxWebView;
class wxWindow;

class BrowserEngine {
 public:
  virtual ~BrowserEngine() = default;
  // The operations of wxBrowserPane, with the same meaning (see browser_pane.h).
  virtual void LoadText(const std::string& html, const std::string& address) = 0;
  virtual void SetUserAgent(const std::string& user_agent) = 0;
  virtual bool ListenForMessages(const std::string& channel, std::function<void(const std::string&)> receive) = 0;
  virtual void CallScript(const std::string& function, const std::vector<std::string>& arguments) = 0;
  virtual bool HasPendingCalls() const = 0;
  // Null when the platform has no browser engine.
  virtual wxWebView* GetWebView() const = 0;
  // How many times the page asked to go to another address and was refused (it never leaves its own).
  virtual int RefusedNavigations() const = 0;
};

// The module's one entry point: an engine drawing into `host`, filling its client area (owned by the caller).
extern "C" {
typedef BrowserEngine* (*CreateBrowserEngineFunction)(wxWindow* host);
}
inline constexpr const char* kCreateBrowserEngineSymbol = "tarvix_create_browser_engine";
// File name of the module, found beside the program.
inline constexpr const char* kBrowserModuleName = "tarvix-browser.so";
