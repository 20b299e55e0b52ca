// The splash and product-news page shown at start and by the Product News command, and the news download.
#pragma once

class wxWindow;
namespace tellmar::ui {
class IProfileStore;
}

/// At start (`forced` false) and for the Product News command (true): shows
/// the splash or news page when wanted (through the page viewer, loaded then),
/// then starts the news download when the user has set an address
/// (News\Address). The download's values reach the profile on the
/// user-interface thread.
void ShowProductNews(wxWindow* parent, bool forced, tellmar::ui::IProfileStore& profile);

/// Ends a running news download and waits for it; called at exit.
void StopNewsDownload();
