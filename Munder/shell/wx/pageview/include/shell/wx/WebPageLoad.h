// Waiting, in the event loop and with a time limit, for a web view's page to finish loading and for the program's
// scripts in it; and what WebKit must not do.
#pragma once

#include <chrono>
#include <string>

class wxString;
class wxWebView;

enum class PageLoad { Loaded, Failed, TimedOut };

/// The address pages given as text are shown under: nothing is fetched
/// from it, and it tells their load apart from the view's first blank page.
inline constexpr char kTextPageUrl[] = "https://tellmar.invalid/page";

/// Runs the event loop until `view` reports the page at `url` loaded or
/// failed, or `limit` passes. Does not spin: the loop sleeps between events.
PageLoad WaitForPage(wxWebView* view, const std::string& url, std::chrono::milliseconds limit);

/// How long the program waits for a script of its own to answer from a page.
inline constexpr std::chrono::seconds kPageScriptLimit{5};

/// Runs `script` in the page and waits in the event loop, at most `limit`, for its value
/// as text. A page whose own script never ends holds it no longer: the page's web process
/// is ended (the view shows nothing until it loads a page again). False when the script
/// gave no value.
bool RunPageScript(wxWebView* view, const wxString& script, wxString* output, std::chrono::milliseconds limit);

/// Ends the web process behind the view's page, which a script of the page may hold for
/// ever; the view loads pages again afterwards.
void EndPageProcess(wxWebView* view);

/// Scripts written in the page do not run (the program's own still do).
void DisablePageScripts(wxWebView* view);

/// The page's body scroll size and, when asked for, the content of its first
/// META named exactly `metaName`; false when the page's script gave nothing.
bool ReadPageMetrics(wxWebView* view, int* scrollWidth, int* scrollHeight, const char* metaName = nullptr,
                     std::string* metaContent = nullptr, bool* hasMeta = nullptr);
