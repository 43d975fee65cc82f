#include "platform/browser_pane.h"

#include <wx/webview.h>
#include <webkit2/webkit2.h>

#include <unordered_map>
#include <utility>

namespace {

constexpr int kRetryMilliseconds = 200;

// Panes by key, so that a script result arriving after its pane was destroyed finds nothing instead of freed memory.
std::unordered_map<unsigned, wxBrowserPane*>& LivingPanes() {
  static std::unordered_map<unsigned, wxBrowserPane*> panes;
  return panes;
}

unsigned NextPaneKey() {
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

}  // namespace

wxBrowserPane::wxBrowserPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
    : wxWindow(parent, id, pos, size, style, name), retry_timer_(this), key_(NextPaneKey()) {
  LivingPanes()[key_] = this;
  if (wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
    web_view_ = wxWebView::New(this, wxID_ANY, wxWebViewDefaultURLStr, wxPoint(0, 0), GetClientSize());
  if (web_view_) {
    KeepPageQuiet();
    web_view_->Bind(wxEVT_WEBVIEW_LOADED, &wxBrowserPane::OnPageLoaded, this);
  }
  cancellable_ = g_cancellable_new();
  Bind(wxEVT_TIMER, &wxBrowserPane::OnRetryTimer, this, retry_timer_.GetId());
  Bind(wxEVT_SIZE, &wxBrowserPane::OnSize, this);
}

wxBrowserPane::~wxBrowserPane() {
  LivingPanes().erase(key_);
  if (message_signal_ != 0) {
    auto* view = static_cast<WebKitWebView*>(web_view_->GetNativeBackend());
    g_signal_handler_disconnect(webkit_web_view_get_user_content_manager(view), message_signal_);
  }
  retry_timer_.Stop();
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
}

void wxBrowserPane::KeepPageQuiet() {
  web_view_->EnableContextMenu(false);
  web_view_->EnableAccessToDevTools(false);
  auto* view = static_cast<WebKitWebView*>(web_view_->GetNativeBackend());
  if (!view) return;
  webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(view), FALSE);
  g_signal_connect(view, "script-dialog", G_CALLBACK(DismissScriptDialog), nullptr);
}

void wxBrowserPane::LoadText(const std::string& html, const std::string& address) {
  if (!web_view_) return;
  queue_.DropWaiting();
  // The new page is marked as it starts; calls from now on wait for that mark, so none lands in the old page, which
  // stays loaded and answers until the new one replaces it.
  auto* view = static_cast<WebKitWebView*>(web_view_->GetNativeBackend());
  if (WebKitUserContentManager* manager = view ? webkit_web_view_get_user_content_manager(view) : nullptr) {
    ++page_mark_;
    webkit_user_content_manager_remove_all_scripts(manager);
    WebKitUserScript* mark = webkit_user_script_new(tarvix::PageMarkScript(page_mark_).c_str(),
                                                    WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, mark);
    webkit_user_script_unref(mark);
  }
  web_view_->SetPage(wxString::FromUTF8(html), wxString::FromUTF8(address));
}

void wxBrowserPane::SetUserAgent(const std::string& user_agent) {
  if (web_view_) web_view_->SetUserAgent(wxString::FromUTF8(user_agent));
}

bool wxBrowserPane::ListenForMessages(const std::string& channel, std::function<void(const std::string&)> receive) {
  if (!web_view_ || message_signal_ != 0) return false;
  auto* view = static_cast<WebKitWebView*>(web_view_->GetNativeBackend());
  WebKitUserContentManager* manager = view ? webkit_web_view_get_user_content_manager(view) : nullptr;
  if (!manager) return false;
  receive_message_ = std::move(receive);
  // Connected before the channel exists, so that no message can come before the pane listens.
  const std::string signal = "script-message-received::" + channel;
  message_signal_ = g_signal_connect(manager, signal.c_str(), G_CALLBACK(&wxBrowserPane::DeliverMessage),
                                     GUINT_TO_POINTER(key_));
  return webkit_user_content_manager_register_script_message_handler(manager, channel.c_str());
}

void wxBrowserPane::DeliverMessage(void*, void* message, void* pane_key) {
  JSCValue* value = webkit_javascript_result_get_js_value(static_cast<WebKitJavascriptResult*>(message));
  if (!value || !jsc_value_is_string(value)) return;
  gchar* text = jsc_value_to_string(value);
  const std::string received = text ? text : "";
  g_free(text);
  const auto pane = LivingPanes().find(GPOINTER_TO_UINT(pane_key));
  if (pane != LivingPanes().end() && pane->second->receive_message_) pane->second->receive_message_(received);
}

void wxBrowserPane::CallScript(const std::string& function, const std::vector<std::string>& arguments) {
  if (!web_view_) return;
  queue_.Add({function, arguments});
  SendNextCall();
}

void wxBrowserPane::Resize(const wxSize& size) { SetSize(size); }

void wxBrowserPane::SendNextCall() {
  // While a retry is due, waiting calls wait for it; a call in flight keeps the next one back.
  if (retry_timer_.IsRunning()) return;
  while (const std::optional<tarvix::ScriptCallRequest> call = queue_.TakeNext()) {
    const std::string script =
        tarvix::ReadyGuardedScriptCall(*call, page_mark_ > 0 ? std::optional<unsigned>(page_mark_) : std::nullopt);
    if (script.empty()) {
      queue_.Done();
      continue;
    }
    auto* view = static_cast<WebKitWebView*>(web_view_->GetNativeBackend());
    // Asynchronous on purpose: a synchronous evaluation would run a nested event loop under the caller.
    webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, cancellable_,
                                        reinterpret_cast<GAsyncReadyCallback>(&wxBrowserPane::DeliverResult),
                                        GUINT_TO_POINTER(key_));
    return;
  }
}

void wxBrowserPane::DeliverResult(void* source, void* result, void* pane_key) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source),
                                                               static_cast<GAsyncResult*>(result), &error);
  // An error (the function threw, the page went away, the call was cancelled) counts as a call that ran.
  const bool ran = error || !value || !jsc_value_is_boolean(value) || jsc_value_to_boolean(value);
  if (error) g_error_free(error);
  if (value) g_object_unref(value);
  const auto pane = LivingPanes().find(GPOINTER_TO_UINT(pane_key));
  if (pane != LivingPanes().end()) pane->second->OnCallFinished(ran);
}

void wxBrowserPane::OnCallFinished(bool ran) {
  if (ran) {
    queue_.Done();
  } else {
    queue_.NotReady();
    ScheduleRetry();
  }
  SendNextCall();
}

void wxBrowserPane::ScheduleRetry() { retry_timer_.StartOnce(kRetryMilliseconds); }

void wxBrowserPane::OnRetryTimer(wxTimerEvent&) { SendNextCall(); }

void wxBrowserPane::OnPageLoaded(wxWebViewEvent& event) {
  // A finished load is the likeliest moment for waiting calls to find the page ready.
  if (retry_timer_.IsRunning()) {
    retry_timer_.Stop();
    SendNextCall();
  }
  event.Skip();
}

void wxBrowserPane::OnSize(wxSizeEvent& event) {
  if (web_view_) web_view_->SetSize(GetClientSize());
  event.Skip();
}
