// The formatting bar: the formatting toolbar with its paragraph-style and font-size lists, docked at the frame's top.
#pragma once

#include <functional>
#include <string>

#include "base/WinTypes.h"
#include "shell/FormatBarState.h"

class CDockManager;
class wxComboBox;
class wxCommandEvent;
class wxFrame;
class wxToolBar;

namespace shell {

/// What the bar acts on: the active page's design view, through the frame.
struct FormatBarTarget {
  /// The active page as the bar sees it now.
  std::function<FormatBarContext()> context;
  /// The design view's font-size operation ("Default" or a size).
  std::function<void(const std::string&)> setFontSize;
  /// The design view's paragraph-style operation.
  std::function<void(const std::string&)> setParagraphStyle;
  /// The design view takes the keyboard focus.
  std::function<void()> focusDesign;
};

/// The frame's two toolbars: the standard one (the frame's own toolbar,
/// shown and hidden here) and the formatting one, a toolbar pane of the
/// frame's docking on a row of its own at the top. The formatting pane is
/// not one of the bars whose layout is saved, so a saved layout from before
/// it existed loads as it did and leaves it where it is.
class CFormatBar {
 public:
  static constexpr const char* kPaneName = "FormatBar";

  CFormatBar(wxFrame& frame, CDockManager& dock, wxToolBar& standard, FormatBarTarget target);

  /// Creates the formatting toolbar and its two lists and docks it; TRUE.
  BOOL AddToolBars();
  /// 59392 shows or hides the standard toolbar, 180 the formatting one.
  void ToggleToolBar(UINT id);
  BOOL IsToolBarVisible(UINT id);

  /// The element at the caret changed: the font-size list's items follow the platform.
  void UpdateFontSizeCombo(DWORD platformUI);
  /// The idle update of both lists.
  void UpdateBoxes();

  wxToolBar* GetFormattingToolbar() { return formatting_; }
  wxComboBox* GetFontSizeBox() { return sizeBox_; }
  wxComboBox* GetParagraphStyleBox() { return styleBox_; }
  const CFormatBarState& State() const { return state_; }

 private:
  void OnFontSizeChosen(wxCommandEvent& event);
  void OnParagraphStyleChosen(wxCommandEvent& event);
  /// Shows the state in the lists.
  void ShowState();

  wxFrame& frame_;
  CDockManager& dock_;
  wxToolBar& standard_;
  FormatBarTarget target_;
  CFormatBarState state_;
  wxToolBar* formatting_ = nullptr;
  wxComboBox* styleBox_ = nullptr;
  wxComboBox* sizeBox_ = nullptr;
  bool sizeDropped_ = false;
};

}  // namespace shell
