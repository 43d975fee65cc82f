#pragma once
// The browser pane: a child window showing an HTML page given as text (WebKitGTK through wxWebView), whose script
// functions the program calls by name with text arguments. Calls never wait for the page and never fail loudly:
// they are queued until the page has loaded and defines the function, and a failing call is simply dropped.
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/script_call_queue.h"

class wxWebView;
class wxWebViewEvent;
typedef struct _GCancellable GCancellable;

class wxBrowserPane : public wxWindow {
 public:
  wxBrowserPane(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "wxBrowserPane");
  ~wxBrowserPane() override;

  // Shows a page given as UTF-8 text, never written to disk. `address` is the page's own address, which decides
  // what it may load (empty: about:blank; a local script needs a file: address). Calls still waiting for the
  // previous page are dropped.
  void LoadText(const std::string& html, const std::string& address = {});
  // How the pane names itself in its requests (servers of map tiles ask every program to name itself).
  void SetUserAgent(const std::string& user_agent);
  // Lets the page post texts to the program: window.webkit.messageHandlers.<channel>.postMessage(text) calls
  // `receive` with the text, on the GUI thread. Only strings are passed on; the text is data, never run. One channel
  // per pane; false when the browser has none to give.
  bool ListenForMessages(const std::string& channel, std::function<void(const std::string&)> receive);
  // Calls a function of the page with the texts as string arguments, in order, once the page has finished loading
  // and defines the function. While calls wait, a newer call of a function replaces the older one. Script errors
  // and pages that never get ready are ignored; nothing is shown.
  void CallScript(const std::string& function, const std::vector<std::string>& arguments);
  // Sets the pane's size, keeping its position.
  void Resize(const wxSize& size);

  // The browser underneath; null when the platform has no browser engine (calls are then dropped).
  wxWebView* GetWebView() const { return web_view_; }
  // Whether calls are waiting for the page or on their way into it.
  bool HasPendingCalls() const { return queue_.InFlight() || queue_.WaitingCount() > 0; }

 private:
  void SendNextCall();
  void OnCallFinished(bool ran);
  void ScheduleRetry();
  void OnRetryTimer(wxTimerEvent& event);
  void OnPageLoaded(wxWebViewEvent& event);
  void OnSize(wxSizeEvent& event);
  void KeepPageQuiet();

  // Hands a finished script evaluation back to the pane that started it, if that pane still exists.
  static void DeliverResult(void* source, void* result, void* pane_key);
  // Hands a message of the page to the pane it belongs to, if that pane still exists.
  static void DeliverMessage(void* manager, void* message, void* pane_key);

  wxWebView* web_view_ = nullptr;
  GCancellable* cancellable_ = nullptr;
  tarvix::ScriptCallQueue queue_;
  wxTimer retry_timer_;
  unsigned key_ = 0;
  // Counts the pages loaded; the current one carries this mark (0: none loaded yet).
  unsigned page_mark_ = 0;
  std::function<void(const std::string&)> receive_message_;
  unsigned long message_signal_ = 0;
};
