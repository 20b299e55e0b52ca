// A docking bar that keeps the place of an explorer or the tab bar until the real bar is built.
#pragma once

#include "ui/wx/BaseControlBar.h"

namespace shell {

/// A bar with a caption (unless `withCaption` is false) and a line of grey
/// text saying what will be there. The real bar takes its id and its place.
class CPlaceholderBar : public CBaseControlBar {
 public:
  explicit CPlaceholderBar(bool withCaption);
  BOOL Create(const wxString& title, wxWindow* parent, UINT id, DWORD style) override;
};

}  // namespace shell
