// The browser pane's engine: WebKitGTK under wxWebView, driven through WebKit's own asynchronous script evaluation.
// Built as the module the pane loads on first use (see browser_engine.h).
#include <glib/gstdio.h>
#include <webkit2/webkit2.h>
#include <wx/timer.h>
#include <wx/webview.h>

#include <unordered_map>
#include <utility>

#include "platform/browser_engine.h"
#include "platform/script_call_queue.h"

namespace {

constexpr int kRetryMilliseconds = 200;

class WebKitEngine;

// Engines by key, so that a script result arriving after its engine was destroyed finds nothing instead of freed
// memory.
std::unordered_map<unsigned, WebKitEngine*>& LivingEngines() {
  static std::unordered_map<unsigned, WebKitEngine*> engines;
  return engines;
}

unsigned NextEngineKey() {
  static unsigned last = 0;
  return ++last;
}

// Script dialogs (alert, confirm, prompt) of the page would stop its script until someone answers them; the pane
// answers at once, as a cancel.
gboolean DismissScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
  if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM) webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
  if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
  return TRUE;
}

class WebKitEngine : public BrowserEngine {
 public:
  explicit WebKitEngine(wxWindow* host) : host_(host), retry_timer_(host), key_(NextEngineKey()) {
    LivingEngines()[key_] = this;
    if (wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
      web_view_ = wxWebView::New(host, wxID_ANY, wxWebViewDefaultURLStr, wxPoint(0, 0), host->GetClientSize());
    if (web_view_) {
      KeepStorePrivate();
      KeepPageQuiet();
      web_view_->Bind(wxEVT_WEBVIEW_LOADED, &WebKitEngine::OnPageLoaded, this);
      web_view_->Bind(wxEVT_WEBVIEW_NAVIGATING, &WebKitEngine::OnNavigating, this);
    }
    cancellable_ = g_cancellable_new();
    host_->Bind(wxEVT_TIMER, &WebKitEngine::OnRetryTimer, this, retry_timer_.GetId());
    host_->Bind(wxEVT_SIZE, &WebKitEngine::OnSize, this);
  }

  // Runs while the host still stands, before its children (the web view) are destroyed.
  ~WebKitEngine() override {
    LivingEngines().erase(key_);
    if (message_signal_ != 0)
      g_signal_handler_disconnect(webkit_web_view_get_user_content_manager(View()), message_signal_);
    retry_timer_.Stop();
    host_->Unbind(wxEVT_TIMER, &WebKitEngine::OnRetryTimer, this, retry_timer_.GetId());
    host_->Unbind(wxEVT_SIZE, &WebKitEngine::OnSize, this);
    if (web_view_) {
      web_view_->Unbind(wxEVT_WEBVIEW_LOADED, &WebKitEngine::OnPageLoaded, this);
      web_view_->Unbind(wxEVT_WEBVIEW_NAVIGATING, &WebKitEngine::OnNavigating, this);
    }
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
  }

  void LoadText(const std::string& html, const std::string& address) override {
    if (!web_view_) return;
    queue_.DropWaiting();
    // The new page is marked as it starts; calls from now on wait for that mark, so none lands in the old page,
    // which stays loaded and answers until the new one replaces it.
    if (WebKitUserContentManager* manager = View() ? webkit_web_view_get_user_content_manager(View()) : nullptr) {
      ++page_mark_;
      webkit_user_content_manager_remove_all_scripts(manager);
      WebKitUserScript* mark = webkit_user_script_new(tarvix::PageMarkScript(page_mark_).c_str(),
                                                      WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
      webkit_user_content_manager_add_script(manager, mark);
      webkit_user_script_unref(mark);
      // No page opens windows: the toolkit's web view aborts the whole program when a page calls window.open.
      WebKitUserScript* no_windows = webkit_user_script_new(
          "Object.defineProperty(window, 'open', {value: function () { return null; }, writable: false, "
          "configurable: false});",
          WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
      webkit_user_content_manager_add_script(manager, no_windows);
      webkit_user_script_unref(no_windows);
    }
    page_address_ = address.empty() ? "about:blank" : address;
    web_view_->SetPage(wxString::FromUTF8(html), wxString::FromUTF8(address));
  }

  void SetUserAgent(const std::string& user_agent) override {
    if (web_view_) web_view_->SetUserAgent(wxString::FromUTF8(user_agent));
  }

  bool ListenForMessages(const std::string& channel, std::function<void(const std::string&)> receive) override {
    if (!web_view_ || message_signal_ != 0) return false;
    WebKitUserContentManager* manager = View() ? webkit_web_view_get_user_content_manager(View()) : nullptr;
    if (!manager) return false;
    receive_message_ = std::move(receive);
    // Connected before the channel exists, so that no message can come before the pane listens.
    const std::string signal = "script-message-received::" + channel;
    message_signal_ = g_signal_connect(manager, signal.c_str(), G_CALLBACK(&WebKitEngine::DeliverMessage),
                                       GUINT_TO_POINTER(key_));
    return webkit_user_content_manager_register_script_message_handler(manager, channel.c_str());
  }

  void CallScript(const std::string& function, const std::vector<std::string>& arguments) override {
    if (!web_view_) return;
    queue_.Add({function, arguments});
    SendNextCall();
  }

  bool HasPendingCalls() const override { return queue_.InFlight() || queue_.WaitingCount() > 0; }
  wxWebView* GetWebView() const override { return web_view_; }
  int RefusedNavigations() const override { return refused_navigations_; }

 private:
  void OnNavigating(wxWebViewEvent& event) {
    // The pane shows the program's own page and nothing else: whatever the page (or a script in it) asks for, it
    // does not go elsewhere.
    const std::string url = event.GetURL().utf8_string();
    if (url == page_address_ || url.rfind(page_address_ + "#", 0) == 0 || url == "about:blank") return;
    ++refused_navigations_;
    event.Veto();
  }

  WebKitWebView* View() const {
    return web_view_ ? static_cast<WebKitWebView*>(web_view_->GetNativeBackend()) : nullptr;
  }

  // What the engine keeps on disk (its cache names every map tile viewed, so where the vehicle went) is for this
  // user alone: the folders are made, or set, readable by the owner only before the engine writes into them.
  void KeepStorePrivate() {
    WebKitWebsiteDataManager* store =
        View() ? webkit_web_context_get_website_data_manager(webkit_web_view_get_context(View())) : nullptr;
    const gchar* cache = store ? webkit_website_data_manager_get_base_cache_directory(store) : nullptr;
    const gchar* data = store ? webkit_website_data_manager_get_base_data_directory(store) : nullptr;
    // The default store names none and keeps its files in the program's folders of the user's cache and data.
    gchar* default_cache = g_build_filename(g_get_user_cache_dir(), g_get_prgname(), nullptr);
    gchar* default_data = g_build_filename(g_get_user_data_dir(), g_get_prgname(), nullptr);
    for (const gchar* folder : {cache ? cache : default_cache, data ? data : default_data}) {
      g_mkdir_with_parents(folder, 0700);
      g_chmod(folder, 0700);
    }
    g_free(default_cache);
    g_free(default_data);
  }

  void KeepPageQuiet() {
    web_view_->EnableContextMenu(false);
    web_view_->EnableAccessToDevTools(false);
    if (!View()) return;
    webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(View()), FALSE);
    g_signal_connect(View(), "script-dialog", G_CALLBACK(DismissScriptDialog), nullptr);
  }

  // Hands a message of the page to the engine it belongs to, if that engine still exists.
  static void DeliverMessage(void*, void* message, void* engine_key) {
    JSCValue* value = webkit_javascript_result_get_js_value(static_cast<WebKitJavascriptResult*>(message));
    if (!value || !jsc_value_is_string(value)) return;
    gchar* text = jsc_value_to_string(value);
    const std::string received = text ? text : "";
    g_free(text);
    const auto engine = LivingEngines().find(GPOINTER_TO_UINT(engine_key));
    if (engine != LivingEngines().end() && engine->second->receive_message_) engine->second->receive_message_(received);
  }

  void SendNextCall() {
    // While a retry is due, waiting calls wait for it; a call in flight keeps the next one back.
    if (retry_timer_.IsRunning()) return;
    while (const std::optional<tarvix::ScriptCallRequest> call = queue_.TakeNext()) {
      const std::string script = tarvix::ReadyGuardedScriptCall(
          *call, page_mark_ > 0 ? std::optional<unsigned>(page_mark_) : std::nullopt);
      if (script.empty()) {
        queue_.Done();
        continue;
      }
      // Asynchronous on purpose: a synchronous evaluation would run a nested event loop under the caller.
      webkit_web_view_evaluate_javascript(View(), script.c_str(), -1, nullptr, nullptr, cancellable_,
                                          reinterpret_cast<GAsyncReadyCallback>(&WebKitEngine::DeliverResult),
                                          GUINT_TO_POINTER(key_));
      return;
    }
  }

  // Hands a finished script evaluation back to the engine that started it, if that engine still exists.
  static void DeliverResult(void* source, void* result, void* engine_key) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source),
                                                                 static_cast<GAsyncResult*>(result), &error);
    // An error (the function threw, the page went away, the call was cancelled) counts as a call that ran.
    const bool ran = error || !value || !jsc_value_is_boolean(value) || jsc_value_to_boolean(value);
    if (error) g_error_free(error);
    if (value) g_object_unref(value);
    const auto engine = LivingEngines().find(GPOINTER_TO_UINT(engine_key));
    if (engine != LivingEngines().end()) engine->second->OnCallFinished(ran);
  }

  void OnCallFinished(bool ran) {
    if (ran) {
      queue_.Done();
    } else {
      queue_.NotReady();
      retry_timer_.StartOnce(kRetryMilliseconds);
    }
    SendNextCall();
  }

  void OnRetryTimer(wxTimerEvent&) { SendNextCall(); }

  void OnPageLoaded(wxWebViewEvent& event) {
    // A finished load is the likeliest moment for waiting calls to find the page ready.
    if (retry_timer_.IsRunning()) {
      retry_timer_.Stop();
      SendNextCall();
    }
    event.Skip();
  }

  void OnSize(wxSizeEvent& event) {
    if (web_view_) web_view_->SetSize(host_->GetClientSize());
    event.Skip();
  }

  wxWindow* host_;
  wxWebView* web_view_ = nullptr;
  GCancellable* cancellable_ = nullptr;
  tarvix::ScriptCallQueue queue_;
  wxTimer retry_timer_;
  unsigned key_ = 0;
  // Counts the pages loaded; the current one carries this mark (0: none loaded yet).
  unsigned page_mark_ = 0;
  std::function<void(const std::string&)> receive_message_;
  unsigned long message_signal_ = 0;
  std::string page_address_ = "about:blank";  // the page shown; the only address it may go to
  int refused_navigations_ = 0;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) BrowserEngine* tarvix_create_browser_engine(wxWindow* host) {
  return new WebKitEngine(host);
}
