// The base of every docking bar: caption with its two buttons, docking, floating, hiding and the three remembered sizes.
#pragma once

#include <wx/panel.h>

#include "base/WinTypes.h"
#include "ui/BarSizes.h"
#include "ui/CaptionButton.h"

class CDockManager;

namespace tellmar::ui {
class IProfileStore;
}

// Bar styles: where a bar may dock and starts docked, and whether it shows.
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
inline constexpr DWORD CBRS_GRIPPER = 0x00400000;
inline constexpr DWORD CBRS_ALL = 0x0040FFFF;
inline constexpr DWORD WS_VISIBLE = 0x10000000;

/// A docking bar of the main frame, placed by the frame's CDockManager. It
/// may show a caption strip with its title and up to two caption buttons:
/// a close button, which hides the bar, and a two-state button whose two
/// states a derived bar gives its own meaning. A bar is docked at one side
/// of the frame or floats in its own frame, and remembers one size for
/// docking along the top or bottom, one for docking along the left or
/// right and one for floating, each with its lower bound. A bar is hidden,
/// never destroyed, when closed; it lives as long as the frame.
class CBaseControlBar : public wxPanel {
 public:
  CBaseControlBar(BOOL hasCaption, BOOL hasTwoStateButton, BOOL hasCloseButton);
  ~CBaseControlBar() override;

  /// Creates the bar's window as a child of `parent`, whose dock manager
  /// places it: docked at the side the style's CBRS_ALIGN_ bits name (the
  /// first of left, top, right, bottom), shown when it has WS_VISIBLE.
  /// FALSE when the window cannot be created or the parent has no CDockManager.
  virtual BOOL Create(const wxString& title, wxWindow* parent, UINT id, DWORD style);
  /// TRUE unless the bar floats (the floating frame shows the caption then).
  virtual BOOL HasGripper() const { return !IsFloating(); }
  /// The six remembered sizes from the profile section "<name>-bar-<id>".
  virtual void LoadState(tellmar::ui::IProfileStore& store, LPCSTR profileName);
  virtual void SaveState(tellmar::ui::IProfileStore& store, LPCSTR profileName);
  /// The two-state button showing "u" was clicked (hit code 8): the base
  /// switches it to "t" and returns the bar's current size. Derived bars
  /// switch their mode and return their new size.
  virtual void OnCaptionMinButton(tellmar::ui::Size* size);
  /// The two-state button showing "t" was clicked (hit code 9).
  virtual void OnCaptionMaxButton(tellmar::ui::Size* size);
  /// A caption button of the docked bar was released on: 8 and 9 the
  /// two-state button, 20 the close button, which hides the bar.
  virtual void OnNcLButtonUp(int hitCode);

  /// Only for a bar with the two-state button: state 9 shows "t", any other
  /// state "u".
  void SetCaptionButtonState(int state);
  /// Gives the keyboard focus to the bar's own window.
  void TakeFocus();
  /// TRUE when the focus window is the bar or lies inside it (the window's
  /// own HasFocus answers for the bar's window alone).
  BOOL BarHasFocus() const;

  BOOL IsFloating() const;
  BOOL IsHorzDocked() const;
  BOOL IsVertDocked() const;
  tellmar::ui::DockSide GetDockSide() const;
  /// The bar's control id: the command that shows and hides it.
  UINT GetBarId() const { return barId_; }
  DWORD GetBarStyle() const { return barStyle_; }
  CDockManager* GetDockManager() const { return dock_; }

  /// The sides the bar may dock at (CBRS_ALIGN_ bits).
  void EnableDocking(DWORD alignFlags);
  DWORD GetDockingSides() const { return dockingSides_; }

  tellmar::ui::BarSizes& Sizes() { return sizes_; }
  const tellmar::ui::BarSizes& Sizes() const { return sizes_; }
  BOOL HasCaption() const { return hasCaption_; }
  BOOL HasTwoStateButton() const { return hasTwoStateButton_; }
  BOOL HasCloseButton() const { return hasCloseButton_; }
  CCaptionButton& CloseButton() { return closeButton_; }
  CCaptionButton& TwoStateButton() { return twoStateButton_; }
  /// The caption is painted in the active colours while the focus is in
  /// the bar; updated at idle time.
  bool IsCaptionActive() const { return active_; }
  /// Set when the bar was just shown docked: the next sharing of its dock
  /// row leaves its length alone.
  bool KeepSize() const { return keepSize_; }
  void SetKeepSize(bool keep) { keepSize_ = keep; }

  /// The title shows in the caption, docked and floating.
  void SetLabel(const wxString& label) override;

  /// Loads or saves the sizes of every bar of `dock`.
  static void LoadAllBarStates(CDockManager& dock, tellmar::ui::IProfileStore& store, LPCSTR profileName);
  static void SaveAllBarStates(CDockManager& dock, tellmar::ui::IProfileStore& store, LPCSTR profileName);

 private:
  friend class CDockManager;
  void OnIdle(wxIdleEvent& event);
  void OnSize(wxSizeEvent& event);

  BOOL hasCaption_;
  BOOL hasTwoStateButton_;
  BOOL hasCloseButton_;
  CCaptionButton closeButton_;
  CCaptionButton twoStateButton_;
  tellmar::ui::BarSizes sizes_;
  CDockManager* dock_ = nullptr;
  UINT barId_ = 0;
  DWORD barStyle_ = 0;
  DWORD dockingSides_ = CBRS_ALIGN_ANY;
  bool active_ = false;
  bool keepSize_ = false;
};
