// The Properties Explorer bar: showing a node's path, choosing a source, the layout and the help pane.
#include "explorers/wx/PropertiesExplorerBar.h"

#include <wx/dc.h>
#include <wx/odcombo.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <strings.h>

#include "explorers/PropertyDocument.h"
#include "explorers/PropertyGridRules.h"
#include "explorers/wx/PropertyGrid.h"
#include "model/services/ShellServices.h"
#include "model/services/UserProfile.h"
#include "ui/wx/DockManager.h"

namespace {

bool UseFriendlyNames() {
  IApplication* app = GetTellmarApp();
  if (app == nullptr) return true;
  return strcasecmp(app->GetUserProfile().GetProfileString("Settings", "UseFriendlyNames", "yes").c_str(), "yes") == 0;
}

// The path box: each entry drawn indented by its depth, its text asked for as it is drawn.
class CPathBox : public wxOwnerDrawnComboBox {
 public:
  CPathBox(wxWindow* parent, CPropertiesExplorerBar& bar)
      : wxOwnerDrawnComboBox(parent, CPropertiesExplorerBar::kPathBoxId, "", wxDefaultPosition, wxDefaultSize, 0,
                             nullptr, wxCB_READONLY),
        bar_(bar) {
    // The box's base handles idle events (its focus hand-over); the main
    // frame sends them only to the windows marked for them.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    // Dropped down, the chosen entry stands fourth from the top.
    Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& event) {
      GetVListBoxComboPopup()->ScrollToRow(static_cast<size_t>(tellmar::properties::PathBoxTopIndex(GetSelection())));
      event.Skip();
    });
  }

  void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override {
    if (item == wxNOT_FOUND) return;
    const auto& sources = bar_.Path().GetSources();
    if (item >= static_cast<int>(sources.size())) return;
    // The closed box shows the chosen entry without its indentation.
    const int indent = (flags & wxODCB_PAINTING_CONTROL) != 0 ? 0 : sources[static_cast<size_t>(item)]->GetIndent();
    dc.SetFont(GetFont());
    dc.DrawText(bar_.EntryText(item), rect.x + 3 + indent * 10, rect.y + (rect.height - dc.GetCharHeight()) / 2);
  }
  wxCoord OnMeasureItem(size_t) const override { return GetCharHeight() + 4; }

 private:
  CPropertiesExplorerBar& bar_;
};

}  // namespace

CPropertiesExplorerBar::CPropertiesExplorerBar(IPropertyDialogs* dialogs, CPropertyPath::DescriptionLookup lookup)
    : CBaseControlBar(TRUE, FALSE, TRUE),
      dialogs_(dialogs != nullptr ? *dialogs : ownDialogs_),
      path_(std::move(lookup)) {}

CPropertiesExplorerBar::~CPropertiesExplorerBar() {
  // The grid holds row pointers: empty it before the sources go.
  if (grid_ != nullptr) grid_->Reset();
  path_.Clear();
}

BOOL CPropertiesExplorerBar::Create(wxWindow* parent, DWORD style) {
  if (!CBaseControlBar::Create("Properties Explorer", parent, kBarId, style)) return FALSE;
  wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  bold.SetWeight(wxFONTWEIGHT_BOLD);
  pathBox_ = new CPathBox(this, *this);
  pathBox_->SetFont(bold);
  nameText_ = new wxStaticText(this, kNameTextId, "", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
  nameText_->SetFont(bold);
  helpText_ = new wxStaticText(this, kHelpTextId, "", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
  helpText_->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  grid_ = new CPropertyGrid(this, kGridId, path_, dialogs_, nameText_, helpText_);
  grid_->SetOnRebuilt([this] { FollowRebuild(); });
  pathBox_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ShowSource(); });
  Bind(wxEVT_LEFT_DOWN, &CPropertiesExplorerBar::OnMouse, this);
  Bind(wxEVT_LEFT_UP, &CPropertiesExplorerBar::OnMouse, this);
  Bind(wxEVT_MOTION, &CPropertiesExplorerBar::OnMouse, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { draggingHelp_ = false; });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    LayoutChildren();
    event.Skip();
  });
  Clear();
  LayoutChildren();
  return TRUE;
}

void CPropertiesExplorerBar::LayoutChildren() {
  if (grid_ == nullptr) return;
  const wxSize client = GetClientSize();
  const int frame = 2;
  if (pathHeight_ == 0) {
    nameLine_ = nameText_->GetCharHeight() + 2;
    helpLine_ = helpText_->GetCharHeight();
    pathHeight_ = pathBox_->GetBestSize().y;
  }
  const int nameLine = nameLine_;
  const int helpLine = helpLine_;
  if (helpPaneHeight_ == 0) helpPaneHeight_ = nameLine + frame + helpLine * 5 / 2 + frame;
  const int pathHeight = pathHeight_;
  pathBox_->SetSize(5, frame, std::max(0, client.x - 10), pathHeight);
  minGridBottom_ = 5 * frame + pathHeight + CPropertyGrid::kItemHeight;
  minHelpPaneHeight_ = nameLine + helpLine + frame;
  const int helpTop = std::max(client.y - helpPaneHeight_, minGridBottom_);
  helpTop_ = helpTop;
  nameText_->SetSize(5, helpTop, std::max(0, client.x - 10), nameLine);
  helpText_->SetSize(5, helpTop + nameLine + frame, std::max(0, client.x - 10),
                     std::max(0, client.y - frame - (helpTop + nameLine + frame)));
  const int gridTop = frame + pathHeight + 2 * frame + 5;
  grid_->SetSize(5, gridTop, std::max(0, client.x - 10), std::max(0, helpTop - frame - 5 - gridTop));
  // Wrapping measures through a drawing surface on the display, a round trip
  // for nothing while there is no help text (as at start).
  if (!helpText_->GetLabel().empty()) helpText_->Wrap(std::max(10, client.x - 10));
}

bool CPropertiesExplorerBar::MoveHelpPane(int y) {
  const int height = GetClientSize().y - y;
  if (y < minGridBottom_ || height < minHelpPaneHeight_) return false;
  helpPaneHeight_ = height;
  LayoutChildren();
  Refresh();
  return true;
}

void CPropertiesExplorerBar::OnMouse(wxMouseEvent& event) {
  // The boundary lies in the gap between the grid's bottom and the help pane.
  const int boundary = grid_->GetRect().GetBottom() + 5;
  const bool near = std::abs(event.GetY() - boundary) <= 3;
  if (event.LeftDown() && near) {
    draggingHelp_ = true;
    CaptureMouse();
  } else if (draggingHelp_ && event.Dragging()) {
    (void)MoveHelpPane(event.GetY());
  } else if (draggingHelp_ && event.LeftUp()) {
    draggingHelp_ = false;
    if (HasCapture()) ReleaseMouse();
  }
  SetCursor(near || draggingHelp_ ? wxCursor(wxCURSOR_SIZENS) : wxNullCursor);
  event.Skip();
}

wxString CPropertiesExplorerBar::EntryText(int index) const {
  const auto& sources = path_.GetSources();
  if (index < 0 || index >= static_cast<int>(sources.size())) return {};
  return wxString::FromUTF8(sources[static_cast<size_t>(index)]->GetDisplayName(UseFriendlyNames()));
}

void CPropertiesExplorerBar::Show() {
  if (CDockManager* dock = GetDockManager()) {
    dock->ShowControlBar(this, TRUE, FALSE);
  } else {
    wxWindow::Show(true);
  }
  TakeFocus();
}

void CPropertiesExplorerBar::ShowNode(CMunderDoc* document, const tellmar::xml::Node& node) {
  if (document == nullptr) {
    ShowPropertyNode(nullptr, node);
    return;
  }
  if (document_ == nullptr || document_->GetMunderDoc() != document) {
    // A row of the previous page may still be running (a tool's dialog turns
    // the event loop): its adapter stays until the next page replaces this one.
    previousDocument_ = std::move(document_);
    document_ = std::make_unique<CMunderDocProperties>(*document);
  }
  ShowPropertyNode(document_.get(), node);
}

bool CPropertiesExplorerBar::ShowsWholePath() const {
  const size_t count = path_.GetSources().size();
  return count > 0 && pathBox_->IsEnabled() && pathBox_->GetCount() == count &&
         pathBox_->GetSelection() == static_cast<int>(count) - 1 && grid_->IsAsFilled();
}

void CPropertiesExplorerBar::ShowPropertyNode(IPropertyDocument* document, const tellmar::xml::Node& node) {
  // Each commit parses the page into a new DOM and shows the node at the
  // caret again. When the bar would look as it does (a key typed into the
  // text of the same element), the rows move to the new nodes and nothing
  // is filled or drawn again. The grid shows no editor then, so nothing
  // reads the rows before they are replaced.
  const bool reused = ShowsWholePath();
  if (reused) {
    const std::string before = path_.ShownText();
    path_.Show(document, node);
    if (!path_.GetSources().empty() && path_.ShownText() == before) {
      grid_->ReplaceRows(path_.GetSources().back()->GetRows());
      return;
    }
  }
  ++fills_;
  pathBox_->Clear();
  grid_->Reset();
  if (!reused) path_.Show(document, node);
  pathBox_->Enable(true);
  grid_->Enable(true);
  FillPathBox();
  // The closed box draws its chosen entry itself: emptied, it must draw
  // again, or the name of the node shown before stays over the empty grid.
  pathBox_->Refresh();
}

void CPropertiesExplorerBar::FillPathBox() {
  const auto& sources = path_.GetSources();
  for (size_t i = 0; i < sources.size(); ++i) pathBox_->Append(wxEmptyString);
  if (sources.empty()) return;
  pathBox_->SetSelection(static_cast<int>(sources.size()) - 1);
  ShowSource();
}

void CPropertiesExplorerBar::FollowRebuild() {
  const int entry = pathBox_->GetSelection();
  const int row = grid_->GetCurrentRow();
  pathBox_->Clear();
  grid_->Reset();
  FillPathBox();
  if (entry >= 0 && entry < static_cast<int>(pathBox_->GetCount())) {
    pathBox_->SetSelection(entry);
    ShowSource();
  }
  grid_->SetCurrentRow(row);
}

void CPropertiesExplorerBar::ShowSource() {
  const int index = pathBox_->GetSelection();
  const auto& sources = path_.GetSources();
  if (index < 0 || index >= static_cast<int>(sources.size())) return;
  const CPropertySource& source = *sources[static_cast<size_t>(index)];
  source.AddRows(*grid_);
  nameText_->SetLabel(wxString::FromUTF8(source.GetName()));
  helpText_->SetLabel(wxString::FromUTF8(source.GetHelp()));
  helpText_->Wrap(std::max(10, GetClientSize().x - 10));
  grid_->Refresh();
}

void CPropertiesExplorerBar::Clear() {
  pathBox_->Clear();
  grid_->Reset();
  path_.Clear();
  pathBox_->Enable(false);
  grid_->Enable(false);
}

void CPropertiesExplorerBar::Redraw() {
  pathBox_->Refresh();
  nameText_->Refresh();
}

BOOL CPropertiesExplorerBar::EditContents() {
  if (grid_ == nullptr) return FALSE;
  CPropertyRow* row = grid_->GetCurrent();
  if (row == nullptr || row->GetKind() != kRowContents) return FALSE;
  grid_->OnBrowse();
  return TRUE;
}
