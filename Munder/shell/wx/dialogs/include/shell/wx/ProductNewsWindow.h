// The splash and product-news page shown at start and by the Product News command, and the news download.
#pragma once

#include <functional>

class wxWindow;
namespace tellmar::ui {
class IProfileStore;
}

/// At start (`forced` false) and for the Product News command (true): shows
/// the splash or news page when wanted (its window at once, then the page
/// through the page viewer, loaded then), then starts the news download when
/// the user has set an address (News\Address). The download's values reach
/// the profile on the user-interface thread. `beforeWindow` runs just before
/// the window is made, only when there is one to show.
void ShowProductNews(wxWindow* parent, bool forced, tellmar::ui::IProfileStore& profile,
                     const std::function<void()>& beforeWindow = {});

/// Ends a running news download and waits for it; called at exit.
void StopNewsDownload();
