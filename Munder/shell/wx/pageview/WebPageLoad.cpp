// Page loads and the program's scripts in a page waited for in a nested event loop with a limit; page scripts switched
// off through WebKit's settings.
#include "shell/wx/WebPageLoad.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>

#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/webview.h>

namespace {

// A nested event loop that runs until Finish() or until its limit passes. It looks at
// both now and then as well, so that a loop nested inside it cannot keep it running.
class BoundedWait {
 public:
  void Finish() {
    done_ = true;
    if (loop_ && loop_->IsRunning()) loop_->Exit();
  }
  bool Done() const { return done_; }
  // True when finished within `limit` (at once when finished before).
  bool Run(std::chrono::milliseconds limit) {
    if (done_) return true;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    wxGUIEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if ((done_ || std::chrono::steady_clock::now() >= deadline) && loop.IsRunning()) loop.Exit();
    });
    timer.Start(50);
    loop_ = &loop;
    loop.Run();
    loop_ = nullptr;
    timer.Stop();
    return done_;
  }

 private:
  wxGUIEventLoop* loop_ = nullptr;
  bool done_ = false;
};

// WebKitGTK's own call, looked up in the library the web view already loaded.
void* WebKitFunction(const char* name) { return dlsym(RTLD_DEFAULT, name); }

}  // namespace

PageLoad WaitForPage(wxWebView* view, const std::string& url, std::chrono::milliseconds limit) {
  PageLoad outcome = PageLoad::TimedOut;
  BoundedWait wait;
  const auto ours = [&](const wxWebViewEvent& event) { return event.GetURL().utf8_string() == url; };
  const auto loaded = [&](wxWebViewEvent& event) {
    event.Skip();
    if (!ours(event) || wait.Done()) return;
    outcome = PageLoad::Loaded;
    wait.Finish();
  };
  const auto failed = [&](wxWebViewEvent& event) {
    event.Skip();
    if (!ours(event) || wait.Done()) return;
    outcome = PageLoad::Failed;
    wait.Finish();
  };
  view->Bind(wxEVT_WEBVIEW_LOADED, loaded);
  view->Bind(wxEVT_WEBVIEW_ERROR, failed);
  (void)wait.Run(limit);
  view->Unbind(wxEVT_WEBVIEW_LOADED, loaded);
  view->Unbind(wxEVT_WEBVIEW_ERROR, failed);
  return outcome;
}

void EndPageProcess(wxWebView* view) {
  using Terminate = void (*)(void*);
  auto* terminate = reinterpret_cast<Terminate>(WebKitFunction("webkit_web_view_terminate_web_process"));
  if (void* native = view->GetNativeBackend(); terminate && native) terminate(native);
}

bool RunPageScript(wxWebView* view, const wxString& script, wxString* output, std::chrono::milliseconds limit) {
  BoundedWait wait;
  bool ran = false;
  // Only this call's answer, told by a client data of its own: an answer that comes after its
  // call gave up must not pass for a later call's.
  static std::uintptr_t calls = 0;
  void* const token = reinterpret_cast<void*>(++calls);
  const auto answered = [&](wxWebViewEvent& event) {
    if (event.GetClientData() != token) {
      event.Skip();
      return;
    }
    ran = event.GetInt() != 0;
    if (output) *output = event.GetString();
    wait.Finish();
  };
  view->Bind(wxEVT_WEBVIEW_SCRIPT_RESULT, answered);
  view->RunScriptAsync(script, token);
  if (!wait.Run(limit)) {
    // The page's own script holds its process: ending the process fails the call at once.
    EndPageProcess(view);
    (void)wait.Run(limit);
  }
  view->Unbind(wxEVT_WEBVIEW_SCRIPT_RESULT, answered);
  return wait.Done() && ran;
}

void DisablePageScripts(wxWebView* view) {
  // Scripts in the markup stop, scripts the program runs still work.
  using GetSettings = void* (*)(void*);
  using SetBool = void (*)(void*, int);
  auto* getSettings = reinterpret_cast<GetSettings>(WebKitFunction("webkit_web_view_get_settings"));
  auto* setMarkup = reinterpret_cast<SetBool>(WebKitFunction("webkit_settings_set_enable_javascript_markup"));
  auto* setPlugins = reinterpret_cast<SetBool>(WebKitFunction("webkit_settings_set_enable_plugins"));
  void* native = view->GetNativeBackend();
  if (!getSettings || !native) return;
  void* settings = getSettings(native);
  if (!settings) return;
  if (setMarkup) setMarkup(settings, 0);
  if (setPlugins) setPlugins(settings, 0);
}

bool ReadPageMetrics(wxWebView* view, int* scrollWidth, int* scrollHeight, const char* metaName,
                     std::string* metaContent, bool* hasMeta) {
  wxString script = "(function(){var b=document.body;var w=b?b.scrollWidth:0,h=b?b.scrollHeight:0;var m='';var f=0;";
  if (metaName) {
    script += wxString::Format(
        "var ms=document.getElementsByTagName('meta');for(var i=0;i<ms.length;i++){"
        "if(ms[i].getAttribute('name')==='%s'){f=1;m=ms[i].getAttribute('content')||'';break;}}",
        metaName);
  }
  script += "return w+'|'+h+'|'+f+'|'+m;})()";
  wxString output;
  if (!RunPageScript(view, script, &output, kPageScriptLimit)) return false;
  const std::string text = output.utf8_string();
  int w = 0, h = 0, found = 0, consumed = 0;
  if (std::sscanf(text.c_str(), "%d|%d|%d|%n", &w, &h, &found, &consumed) < 3) return false;
  *scrollWidth = w;
  *scrollHeight = h;
  if (hasMeta) *hasMeta = found != 0;
  if (metaContent) *metaContent = consumed > 0 ? text.substr(static_cast<std::size_t>(consumed)) : "";
  return true;
}
