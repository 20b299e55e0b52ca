// The Tools Explorer's icon grid: each tool of the chosen group as its picture over its label.
#pragma once

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

#include <functional>
#include <vector>

#include "explorers/ToolGridLayout.h"
#include "explorers/ToolGridTracker.h"
#include "explorers/ToolInfo.h"

/// The tools in rows of 55 x 55 cells on white. The tool under the pointer
/// is hot: a raised frame around its picture (sunken while pressed), its label
/// underlined, its info tip as tooltip. A click on a tool and the start of a
/// drag of one go to the callbacks; nothing is ever selected, and a right
/// click shows nothing. Scrolls vertically when the tools do not fit.
class CToolGridCtrl : public wxScrolledCanvas {
 public:
  using ToolCallback = std::function<void(const CToolInfo&)>;

  CToolGridCtrl(wxWindow* parent, wxWindowID id);

  /// Shows `tools` with their pictures (one per tool, in the same order).
  void SetTools(std::vector<CToolInfo> tools, std::vector<wxBitmap> pictures);
  const std::vector<CToolInfo>& Tools() const { return tools_; }
  void SetOnClick(ToolCallback callback) { onClick_ = std::move(callback); }
  void SetOnBeginDrag(ToolCallback callback) { onBeginDrag_ = std::move(callback); }
  /// Called when the grid takes the keyboard focus.
  void SetOnFocus(std::function<void()> callback) { onFocus_ = std::move(callback); }

  /// The hot tool, or -1.
  int Hot() const { return tracker_.Hot(); }
  /// The grid's layout at its current width.
  CToolGridLayout GridLayout() const;
  /// The tool under `point` (window coordinates), or -1.
  int ToolAt(wxPoint point) const;
  /// The window rectangle of tool `index`'s cell.
  wxRect CellRect(int index) const;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void UpdateHot(int before);
  void UpdateScrolling();

  std::vector<CToolInfo> tools_;
  std::vector<wxBitmap> pictures_;
  CToolGridTracker tracker_;
  ToolCallback onClick_;
  ToolCallback onBeginDrag_;
  std::function<void()> onFocus_;
};
