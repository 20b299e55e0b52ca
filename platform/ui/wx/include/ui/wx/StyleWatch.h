// Telling when GTK restyles a window: a new theme, system font or colour scheme.
#pragma once

#include <wx/window.h>

#include <functional>

namespace tellmar::ui {

/// Calls back each time GTK restyles a window's widget, as it does when the
/// theme, the system font or the colour scheme changes: what was asked of
/// GTK's style machinery for the window is stale then. The window must
/// outlive the watch. User-interface thread only.
class CStyleWatch {
 public:
  CStyleWatch(wxWindow& window, std::function<void()> restyled);
  ~CStyleWatch();
  CStyleWatch(const CStyleWatch&) = delete;
  CStyleWatch& operator=(const CStyleWatch&) = delete;

 private:
  static void OnStyleUpdated(void* widget, void* watch);

  void* widget_ = nullptr;
  unsigned long handler_ = 0;
  std::function<void()> restyled_;
};

}  // namespace tellmar::ui
