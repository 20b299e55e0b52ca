// The Tools Explorer bar: a box choosing the tool group over the icon grid of the group's tools.
#include "explorers/wx/ToolsExplorerBar.h"

#include <wx/choice.h>
#include <wx/dataobj.h>
#include <wx/dcbuffer.h>
#include <wx/dnd.h>
#include <wx/settings.h>

#include "explorers/ToolGridLayout.h"
#include "explorers/ToolRegistry.h"
#include "explorers/wx/ToolGridCtrl.h"
#include "explorers/wx/ToolImages.h"

namespace {

// A plain-text drag of the transfer text, started from `source`.
void RunTextDrag(wxWindow* source, const std::string& text) {
  // The drop source refers to this object without owning it, so it must live until DoDragDrop
  // returns, which is when the drag has ended.
  wxTextDataObject data(wxString::FromUTF8(text));
  wxDropSource drop(data, source);
  drop.DoDragDrop(wxDrag_AllowMove);
}

}  // namespace

CToolsExplorerBar::CToolsExplorerBar() : CBaseControlBar(TRUE, FALSE, TRUE) {}

BOOL CToolsExplorerBar::Create(wxWindow* parent, DWORD style, UINT id) {
  if (!CBaseControlBar::Create("Tools Explorer", parent, id, style)) return FALSE;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // The parent window owns and deletes both children; grid_ and groupBox_ only refer to them. The
  // size and paint handlers are bound after both exist, so a non-null grid_ in LayoutChildren
  // means groupBox_ is set too.
  grid_ = new CToolGridCtrl(this, kToolListId);
  grid_->SetOnClick([this](const CToolInfo& tool) { (void)OnToolClick(tool); });
  grid_->SetOnBeginDrag([this](const CToolInfo& tool) { (void)OnBeginDrag(tool); });
  grid_->SetOnFocus([this] { FocusActiveView(); });
  groupBox_ = new wxChoice(this, kGroupBoxId);
  groupBox_->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  groupBox_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillToolList(); });
  Bind(wxEVT_PAINT, &CToolsExplorerBar::OnPaint, this);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    LayoutChildren();
    event.Skip();
  });
  // Filling the grid also asks for the focus to go to the active view, which does nothing as long
  // as the hooks are empty.
  FillGroups();
  LayoutChildren();
  return TRUE;
}

void CToolsExplorerBar::LayoutChildren() {
  if (grid_ == nullptr) return;
  const wxSize client = GetClientSize();
  // An unsupported metric is reported as -1, which must not enter the placement as a height.
  const int frame = std::max(0, wxSystemSettings::GetMetric(wxSYS_FRAMESIZE_Y, this));
  const ToolsBarPlacement placement = PlaceToolsBarChildren(client.x, client.y, groupBox_->GetBestSize().y, frame);
  const auto& box = placement.groupBox;
  const auto& list = placement.grid;
  groupBox_->SetSize(box.left, box.top, box.Width(), box.Height());
  grid_->SetSize(list.left, list.top, list.Width(), list.Height());
  Refresh(false);
}

void CToolsExplorerBar::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.Clear();
  if (grid_ == nullptr) return;
  // A 5-pixel white border joins the grid to a rounded frame.
  const wxRect outer = grid_->GetRect().Inflate(5);
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRoundedRectangle(outer, 4);
}

void CToolsExplorerBar::FillGroups() {
  groupBox_->Clear();
  for (const std::string& group : ReadToolGroups()) groupBox_->Append(wxString::FromUTF8(group));
  // Without groups the method ends here and the grid keeps the tools it had.
  if (groupBox_->GetCount() == 0) return;
  // SetSelection sends no choice event, so the grid has to be filled by a direct call.
  groupBox_->SetSelection(0);
  FillToolList();
}

void CToolsExplorerBar::FillToolList() {
  const int chosen = groupBox_->GetSelection();
  if (chosen == wxNOT_FOUND) return;
  std::vector<CToolInfo> tools =
      ReadGroupTools(groupBox_->GetString(static_cast<unsigned>(chosen)).ToStdString(wxConvUTF8));
  std::vector<wxBitmap> pictures;
  pictures.reserve(tools.size());
  // One picture is loaded per tool in the same order, because the grid pairs the two lists by
  // index.
  for (const CToolInfo& tool : tools) pictures.push_back(LoadToolIcon(tool));
  grid_->SetTools(std::move(tools), std::move(pictures));
  // Choosing a group leaves the keyboard focus in the box; it is handed back to the page's view.
  FocusActiveView();
}

BOOL CToolsExplorerBar::OnToolClick(const CToolInfo& tool) { return ClickTool(tool, hooks_); }

BOOL CToolsExplorerBar::OnBeginDrag(const CToolInfo& tool) {
  const auto text = BeginToolDrag(tool, hooks_);
  // BeginToolDrag has already released the pending tools by now. With no text to carry, no drag
  // starts, but the result is still TRUE.
  if (!text) return TRUE;
  if (dragRunner_) {
    dragRunner_(*text);
  } else {
    RunTextDrag(grid_, *text);
  }
  return TRUE;
}

void CToolsExplorerBar::FocusActiveView() {
  // Calling an empty std::function throws, so each hook is tested before its call.
  if (hooks_.hasActiveDocument && hooks_.hasActiveDocument() && hooks_.focusActiveView) hooks_.focusActiveView();
}
