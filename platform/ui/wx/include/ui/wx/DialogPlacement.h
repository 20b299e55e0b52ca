// A resizable dialog that comes back where the user last left it.
#pragma once

#include <wx/toplevel.h>

#include <functional>
#include <string>

namespace tellmar::ui {

/// Kept as a member of a resizable dialog: puts the dialog at its saved
/// rectangle when made, and saves the rectangle when the dialog goes. The
/// dialog must outlive it (a member declared after nothing it needs).
class CDialogPlacement {
 public:
  using Load = std::function<std::string()>;
  using Save = std::function<void(const std::string&)>;

  CDialogPlacement(wxTopLevelWindow& window, Load load, Save save);
  ~CDialogPlacement();
  CDialogPlacement(const CDialogPlacement&) = delete;
  CDialogPlacement& operator=(const CDialogPlacement&) = delete;

  /// Saves the rectangle now, once the dialog has been shown (also done on
  /// destruction).
  void Remember();

 private:
  void OnShow(wxShowEvent& event);

  wxTopLevelWindow& window_;
  Save save_;
  bool shown_ = false;
};

/// Centres `window` over `over` where the display shows `over` now (not
/// where the toolkit last heard it was), within the work area of the display
/// under it; a window larger than that area is made smaller.
void CentreOver(wxTopLevelWindow& window, wxWindow& over);

/// Centres `window` over its parent once it shows: a main window shown just
/// before may not have reached the toolkit's idea of its place by then, as
/// the window manager places it.
void CentreOnParentWhenShown(wxTopLevelWindow& window);

}  // namespace tellmar::ui
