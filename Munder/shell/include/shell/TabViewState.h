// The document tab bar's bookkeeping: one tab per page window, its title, whether its window is shown, the selected tab.
#pragma once

#include <functional>
#include <string>
#include <vector>

/// The tabs of the page windows, in tab order, free of any toolkit. A page
/// window is known by an opaque handle. A tab is added with an empty title
/// and takes its window's title at the next idle update; a minimised window
/// keeps its tab with the visible flag cleared.
class CTabViewState {
 public:
  using Window = const void*;

  /// Appends a tab for `window` (empty title, visible); its index.
  int AddTab(Window window);
  /// Removes the window's tab; false when it has none.
  bool RemoveTab(Window window);
  /// The tab of `window`, or -1.
  int FindTab(Window window) const;
  int GetCount() const { return static_cast<int>(tabs_.size()); }
  Window GetWindow(int index) const { return tabs_[static_cast<size_t>(index)].window; }
  const std::string& GetTitle(int index) const { return tabs_[static_cast<size_t>(index)].title; }
  bool IsVisible(int index) const { return tabs_[static_cast<size_t>(index)].visible; }

  /// Marks the window's tab shown or hidden in the tab bar.
  void SetVisibleFlag(Window window, bool visible);
  /// How many tabs' windows are shown.
  int CountVisible() const;

  /// The selected tab, or -1.
  int GetSelected() const { return selected_; }
  /// Selects the window's tab (none for an unknown window).
  void SelectTab(Window window) { selected_ = FindTab(window); }

  /// Whether the tab control shows (it hides while no page window is active).
  bool IsControlShown() const { return controlShown_; }

  /// The idle update. With an active window: every tab takes its window's
  /// current title (`titleOf`), the active window's tab is selected, and
  /// the answer is true once when no tab's window is shown any more after
  /// some were. Without one: the control hides and the answer is true once
  /// after a window was active. True means: clear the simulator displays.
  bool IdleUpdate(Window active, const std::function<std::string(Window)>& titleOf);

 private:
  struct Tab {
    Window window;
    std::string title;
    bool visible = true;
  };
  std::vector<Tab> tabs_;
  int selected_ = -1;
  bool controlShown_ = false;
  bool hadActiveWindow_ = false;
  bool pagesWereVisible_ = false;
};

/// A tab's tooltip: the document's title, "A new unsaved file" when it has
/// none, cut to 79 characters (never inside a UTF-8 sequence).
std::string TabToolTip(const std::string& documentTitle);
