// The splash and product-news page on a web view, made inside the news window.
#pragma once

#include <string>

#include "shell/wx/PageViewer.h"

class wxWindow;

/// Makes a web view of `pageFile` (a MIME HTML archive) inside `parent`, at
/// its size, and waits for the page to load and measures it. Scripts written
/// in the page do not run and its links open in the desktop's browser. A
/// missing or unreadable file gives a blank page; a page refused says why.
NewsPageView LoadNewsPage(wxWindow* parent, const std::string& pageFile);
