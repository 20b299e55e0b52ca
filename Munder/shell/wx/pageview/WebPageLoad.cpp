// Page loads waited for in a nested event loop with a limit; page scripts switched off through WebKit's settings.
#include "shell/wx/WebPageLoad.h"

#include <dlfcn.h>

#include <cstdio>

#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/webview.h>

PageLoad WaitForPage(wxWebView* view, const std::string& url, std::chrono::milliseconds limit) {
  PageLoad outcome = PageLoad::TimedOut;
  bool done = false;
  wxGUIEventLoop loop;
  wxTimer timer;
  const auto finish = [&](PageLoad how) {
    if (done) return;
    done = true;
    outcome = how;
    if (loop.IsRunning()) loop.Exit();
  };
  const auto ours = [&](const wxWebViewEvent& event) { return event.GetURL().utf8_string() == url; };
  const auto loaded = [&](wxWebViewEvent& event) {
    event.Skip();
    if (ours(event)) finish(PageLoad::Loaded);
  };
  const auto failed = [&](wxWebViewEvent& event) {
    event.Skip();
    if (ours(event)) finish(PageLoad::Failed);
  };
  const auto expired = [&](wxTimerEvent&) { finish(PageLoad::TimedOut); };
  view->Bind(wxEVT_WEBVIEW_LOADED, loaded);
  view->Bind(wxEVT_WEBVIEW_ERROR, failed);
  timer.Bind(wxEVT_TIMER, expired);
  timer.StartOnce(static_cast<int>(limit.count()));
  if (!done) loop.Run();
  timer.Stop();
  view->Unbind(wxEVT_WEBVIEW_LOADED, loaded);
  view->Unbind(wxEVT_WEBVIEW_ERROR, failed);
  timer.Unbind(wxEVT_TIMER, expired);
  return outcome;
}

void DisablePageScripts(wxWebView* view) {
  // WebKitGTK's own calls, looked up in the library the web view already
  // loaded: scripts in the markup stop, scripts the program runs still work.
  using GetSettings = void* (*)(void*);
  using SetBool = void (*)(void*, int);
  auto* getSettings = reinterpret_cast<GetSettings>(dlsym(RTLD_DEFAULT, "webkit_web_view_get_settings"));
  auto* setMarkup = reinterpret_cast<SetBool>(dlsym(RTLD_DEFAULT, "webkit_settings_set_enable_javascript_markup"));
  auto* setPlugins = reinterpret_cast<SetBool>(dlsym(RTLD_DEFAULT, "webkit_settings_set_enable_plugins"));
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
  if (!view->RunScript(script, &output)) return false;
  const std::string text = output.utf8_string();
  int w = 0, h = 0, found = 0, consumed = 0;
  if (std::sscanf(text.c_str(), "%d|%d|%d|%n", &w, &h, &found, &consumed) < 3) return false;
  *scrollWidth = w;
  *scrollHeight = h;
  if (hasMeta) *hasMeta = found != 0;
  if (metaContent) *metaContent = consumed > 0 ? text.substr(static_cast<std::size_t>(consumed)) : "";
  return true;
}
