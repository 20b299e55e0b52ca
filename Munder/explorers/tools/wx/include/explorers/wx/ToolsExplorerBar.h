// The Tools Explorer bar: a box choosing the tool group over the icon grid of the group's tools.
#pragma once

#include <functional>
#include <string>

#include "base/WinTypes.h"
#include "explorers/ToolActions.h"
#include "explorers/ToolInfo.h"
#include "ui/wx/BaseControlBar.h"

class CToolGridCtrl;
class wxChoice;

/// The main frame's docking bar (control id 32791, "Tools Explorer"). The
/// groups are read from the tool registry once, when the bar is created; the
/// tools of a group each time it is chosen, so registry changes show when the
/// group is chosen again. A click on a tool inserts it into the active page's
/// design view, a drag carries its transfer text as plain text; both go
/// through the insertion hooks the frame fills.
class CToolsExplorerBar : public CBaseControlBar {
 public:
  static constexpr UINT kBarId = 32791;
  enum : int { kToolListId = 1005, kGroupBoxId = 1006 };

  CToolsExplorerBar();

  /// Creates the bar with its caption and close button, docked as `style` says.
  BOOL Create(wxWindow* parent, DWORD style, UINT id = kBarId);

  /// What a click or drag needs from the open pages.
  void SetInsertionHooks(ToolInsertionHooks hooks) { hooks_ = std::move(hooks); }
  /// Runs the drag of a transfer text (the program's: a text drag from the
  /// grid, allowing copy and move); tests record it instead.
  void SetDragRunner(std::function<void(const std::string&)> runner) { dragRunner_ = std::move(runner); }

  /// Fills the group box from the registry, chooses its first group and
  /// fills the grid with it.
  void FillGroups();
  /// Refills the grid with the tools of the group chosen in the box; with
  /// no group chosen the grid keeps its tools.
  void FillToolList();
  /// A click on `tool`; TRUE when it went to the active design view.
  BOOL OnToolClick(const CToolInfo& tool);
  /// The start of a drag of `tool`; always TRUE.
  BOOL OnBeginDrag(const CToolInfo& tool);

  wxChoice* GroupBox() const { return groupBox_; }
  CToolGridCtrl* ToolList() const { return grid_; }

 private:
  void LayoutChildren();
  void OnPaint(wxPaintEvent& event);
  void FocusActiveView();

  wxChoice* groupBox_ = nullptr;
  CToolGridCtrl* grid_ = nullptr;
  ToolInsertionHooks hooks_;
  std::function<void(const std::string&)> dragRunner_;
};
