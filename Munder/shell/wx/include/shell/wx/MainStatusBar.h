// The main frame's status bar: a stretching message pane and the pane whose icon tells whether the page parses.
#pragma once

#include <wx/bitmap.h>
#include <wx/statbmp.h>
#include <wx/statusbr.h>

#include "base/WinTypes.h"

namespace shell {

/// Two panes: the message pane (0), which stretches, and the icon pane (1,
/// five blanks wide) with the parse-status icon in it.
class CMainStatusBar : public wxStatusBar {
 public:
  explicit CMainStatusBar(wxWindow* parent);

  /// Shows the bad icon (`bad`) or the good one, when it is not shown already.
  void SetStatusIcon(BOOL bad);
  /// TRUE while the good icon shows.
  BOOL IsStatusGood() const { return good_; }
  /// The message pane for the active page: emptied once while it parses,
  /// else its parse-status message.
  void ShowParseStatus(bool good, const std::string& message);

  static wxBitmap GoodIcon();
  static wxBitmap BadIcon();

 private:
  void PlaceIcon();

  wxStaticBitmap* iconPane_ = nullptr;
  BOOL good_ = FALSE;
  bool paneEmptied_ = true;
};

}  // namespace shell
