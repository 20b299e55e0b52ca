// The main frame's docking: places its bars at the sides or in floating frames and keeps their layout.
#include "ui/wx/DockManager.h"

#include <wx/dcclient.h>
#include <wx/display.h>

#include <algorithm>
#include <set>

#include "ui/BarLayout.h"
#include "ui/RowSpace.h"
#include "ui/wx/BaseControlBar.h"
#include "ui/wx/DockArt.h"
#include "ui/wx/DockFrame.h"
#include "ui/wx/ExposedRegion.h"

using tellmar::ui::BarOrientation;
using tellmar::ui::DockSide;

namespace {

constexpr unsigned kFlags = wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_HINT_FADE |
                            wxAUI_MGR_NO_VENETIAN_BLINDS_FADE | wxAUI_MGR_LIVE_RESIZE;

int DirectionOf(DockSide side) {
  switch (side) {
    case DockSide::Top: return wxAUI_DOCK_TOP;
    case DockSide::Right: return wxAUI_DOCK_RIGHT;
    case DockSide::Bottom: return wxAUI_DOCK_BOTTOM;
    case DockSide::Left:
    case DockSide::Float: break;
  }
  return wxAUI_DOCK_LEFT;
}

DockSide SideOfPane(const wxAuiPaneInfo& pane) {
  if (!pane.IsOk() || pane.IsFloating()) return DockSide::Float;
  switch (pane.dock_direction) {
    case wxAUI_DOCK_TOP: return DockSide::Top;
    case wxAUI_DOCK_RIGHT: return DockSide::Right;
    case wxAUI_DOCK_BOTTOM: return DockSide::Bottom;
    default: return DockSide::Left;
  }
}

// The first side the style's alignment bits allow, left before top before
// right before bottom.
DockSide SideOfStyle(DWORD style) {
  if (style & CBRS_ALIGN_LEFT) return DockSide::Left;
  if (style & CBRS_ALIGN_TOP) return DockSide::Top;
  if (style & CBRS_ALIGN_RIGHT) return DockSide::Right;
  if (style & CBRS_ALIGN_BOTTOM) return DockSide::Bottom;
  return DockSide::Left;
}

wxSize ToWx(tellmar::ui::Size s) { return wxSize(s.cx, s.cy); }

// A frame client area that can hold a bar at its smallest (33 x 32 pixels).
bool IsLayoutSize(const wxSize& client) {
  const tellmar::ui::Size smallest = tellmar::ui::BarSizes().Minimum(BarOrientation::Vertical);
  return client.x >= smallest.cx && client.y >= smallest.cy;
}

CBaseControlBar* BarOfPane(const wxAuiPaneInfo& pane) { return dynamic_cast<CBaseControlBar*>(pane.window); }

}  // namespace

CDockManager::CDockManager(wxWindow* frame) : wxAuiManager(frame, kFlags) {
  SetArtProvider(new CDockArt);
  // The manager answers the frame's erase event by drawing nothing; with the
  // background left to the paint handler the toolkit does not make a drawing
  // context for that event at every repaint of a window inside the frame.
  if (frame != nullptr) frame->SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_AUI_PANE_BUTTON, &CDockManager::OnPaneButton, this);
  Bind(wxEVT_LEFT_DCLICK, &CDockManager::OnDoubleClick, this);
  Bind(wxEVT_LEFT_UP, &CDockManager::OnLeftUp, this);
  Bind(wxEVT_RIGHT_DOWN, &CDockManager::OnRightDown, this);
  Bind(wxEVT_SIZE, &CDockManager::OnFrameSize, this);
  Bind(wxEVT_PAINT, &CDockManager::OnFramePaint, this);
}

CDockManager::~CDockManager() {
  for (CBaseControlBar* bar : bars_) bar->dock_ = nullptr;
  UnInit();
}

CBaseControlBar* CDockManager::FindBar(UINT id) const {
  for (CBaseControlBar* bar : bars_) {
    if (bar->GetBarId() == id) return bar;
  }
  return nullptr;
}

wxAuiPaneInfo& CDockManager::PaneOf(const CBaseControlBar* bar) { return GetPane(const_cast<CBaseControlBar*>(bar)); }

DockSide CDockManager::SideOf(const CBaseControlBar* bar) { return SideOfPane(PaneOf(bar)); }

bool CDockManager::AddBar(CBaseControlBar* bar, DWORD style) {
  const DockSide side = SideOfStyle(style);
  wxAuiPaneInfo pane;
  pane.Name(tellmar::ui::BarPaneName(bar->GetBarId()))
      .Caption(bar->GetLabel())
      .CaptionVisible(bar->HasCaption() != FALSE)
      .CloseButton(bar->HasCloseButton() != FALSE)
      .PinButton(bar->HasTwoStateButton() != FALSE)
      .MaximizeButton(false)
      .Gripper(bar->HasCaption() == FALSE)
      .GripperTop(tellmar::ui::OrientationOf(side) == BarOrientation::Vertical)
      .PaneBorder(bar->HasCaption() != FALSE)
      .DestroyOnClose(false)
      .Direction(DirectionOf(side))
      .Layer(0)
      .Row(GetMaxRowOf(DirectionOf(side)) + 1)
      .Position(0)
      .Show((style & WS_VISIBLE) != 0);
  if (!AddPane(bar, pane)) return false;
  bars_.push_back(bar);
  wxAuiPaneInfo& added = PaneOf(bar);
  GiveRememberedSize(bar, added);
  if (!deferLayout_) Update();
  return true;
}

int CDockManager::GetMaxRowOf(int direction) {
  int row = -1;
  wxAuiPaneInfoArray& panes = GetAllPanes();
  for (std::size_t i = 0; i < panes.GetCount(); ++i) {
    const wxAuiPaneInfo& pane = panes.Item(i);
    if (pane.dock_direction == direction && pane.dock_layer == 0 && !pane.IsFloating()) {
      row = std::max(row, pane.dock_row);
    }
  }
  return row;
}

void CDockManager::RemoveBar(CBaseControlBar* bar) {
  bars_.erase(std::remove(bars_.begin(), bars_.end(), bar), bars_.end());
  DetachPane(bar);
}

void CDockManager::GiveRememberedSize(CBaseControlBar* bar, wxAuiPaneInfo& pane) {
  const BarOrientation orientation = tellmar::ui::OrientationOf(SideOfPane(pane));
  const tellmar::ui::BarSizes& sizes = bar->Sizes();
  pane.FloatingSize(ToWx(sizes.Get(BarOrientation::Floating)));
  if (orientation == BarOrientation::Floating) return;
  const tellmar::ui::Size size = sizes.Get(orientation);
  pane.BestSize(ToWx(size)).MinSize(ToWx(sizes.Minimum(orientation)));
  pane.GripperTop(orientation == BarOrientation::Vertical);
  // Its length in the row: proportions are shared out as they stand.
  pane.dock_proportion = std::max(1, orientation == BarOrientation::Horizontal ? size.cx : size.cy);
}

void CDockManager::FitBarToRememberedSize(CBaseControlBar* bar) {
  wxAuiPaneInfo& pane = PaneOf(bar);
  if (!pane.IsOk()) return;
  GiveRememberedSize(bar, pane);
  if (pane.IsFloating()) {
    if (auto* frame = dynamic_cast<CZorvekDockFrameWnd*>(pane.frame)) {
      frame->FitToBar(ToWx(bar->Sizes().Get(BarOrientation::Floating)));
    }
  } else {
    // A dock keeps its depth across layouts; without one it takes its panes' best size again.
    for (std::size_t i = 0; i < m_docks.GetCount(); ++i) {
      wxAuiDockInfo& dock = m_docks.Item(i);
      if (dock.dock_direction == pane.dock_direction && dock.dock_layer == pane.dock_layer &&
          dock.dock_row == pane.dock_row) {
        dock.size = 0;
      }
    }
  }
  if (!deferLayout_) Update();
}

void CDockManager::OnBarSized(CBaseControlBar* bar) {
  wxAuiPaneInfo& pane = PaneOf(bar);
  if (!pane.IsOk() || !pane.IsShown() || !bar->IsShown()) return;
  const BarOrientation orientation = tellmar::ui::OrientationOf(SideOfPane(pane));
  if (orientation == BarOrientation::Floating) {
    if (pane.frame) {
      const wxSize frame = pane.frame->GetSize();
      bar->Sizes().Set(orientation, {frame.x, frame.y});
    }
    return;
  }
  const wxSize size = bar->GetSize();
  if (size.x <= 0 || size.y <= 0) return;
  bar->Sizes().Set(orientation, {size.x, size.y});
}

bool CDockManager::ProcessDockResult(wxAuiPaneInfo& target, const wxAuiPaneInfo& newPos) {
  const bool allowed = wxAuiManager::ProcessDockResult(target, newPos);
  if (allowed) {
    // A bar dropped at another side comes back with the size it last had
    // there; the drop hint shows that size too.
    if (CBaseControlBar* bar = BarOfPane(target)) GiveRememberedSize(bar, target);
  }
  return allowed;
}

void CDockManager::DockControlBar(CBaseControlBar* bar, DockSide side) {
  wxAuiPaneInfo& pane = PaneOf(bar);
  if (!pane.IsOk()) return;
  if (side == DockSide::Float) {
    FloatControlBar(bar, bar->GetScreenPosition());
    return;
  }
  const int direction = DirectionOf(side);
  const bool sameSide = !pane.IsFloating() && pane.dock_direction == direction;
  const int row = sameSide ? pane.dock_row + 1 : GetMaxRowOf(direction) + 1;
  pane.Dock().Direction(direction).Layer(0).Row(row).Position(0);
  GiveRememberedSize(bar, pane);
  Update();
}

void CDockManager::FloatControlBar(CBaseControlBar* bar, const wxPoint& where) {
  wxAuiPaneInfo& pane = PaneOf(bar);
  if (!pane.IsOk()) return;
  pane.Float().FloatingPosition(where);
  GiveRememberedSize(bar, pane);
  KeepFloatingFramesOnScreen();
  Update();
}

void CDockManager::ToggleDocking(CBaseControlBar* bar) {
  wxAuiPaneInfo& pane = PaneOf(bar);
  if (!pane.IsOk()) return;
  if (pane.IsFloating()) {
    // The pane still knows the side, row and place it was docked at.
    pane.Dock();
    GiveRememberedSize(bar, pane);
    Update();
    return;
  }
  wxPoint where = pane.floating_pos;
  if (where == wxDefaultPosition) where = bar->GetScreenPosition();
  FloatControlBar(bar, where);
}

void CDockManager::ShowControlBar(CBaseControlBar* bar, BOOL show, BOOL delay) {
  wxAuiPaneInfo& pane = PaneOf(bar);
  if (!pane.IsOk()) return;
  pane.Show(show != FALSE);
  if (show && !pane.IsFloating()) bar->SetKeepSize(true);
  if (delay) {
    GetManagedWindow()->CallAfter([this] { Update(); });
  } else {
    Update();
  }
}

BOOL CDockManager::IsBarVisible(UINT id) {
  CBaseControlBar* bar = FindBar(id);
  return bar && PaneOf(bar).IsShown() ? TRUE : FALSE;
}

BOOL CDockManager::OnBarCheck(UINT id) {
  CBaseControlBar* bar = FindBar(id);
  if (!bar) return FALSE;
  ShowControlBar(bar, IsBarVisible(id) ? FALSE : TRUE, FALSE);
  return TRUE;
}

void CDockManager::OnCaptionButton(CBaseControlBar* bar, int hitCode) {
  wxAuiPaneInfo& pane = PaneOf(bar);
  if (!pane.IsOk()) return;
  if (!pane.IsFloating()) {
    bar->OnNcLButtonUp(hitCode);
    RefreshCaption(bar);
    return;
  }
  auto* frame = dynamic_cast<CZorvekDockFrameWnd*>(pane.frame);
  if (hitCode == tellmar::ui::kHitClose) {
    // The main window's command for the bar shows or hides it.
    wxCommandEvent command(wxEVT_MENU, static_cast<int>(bar->GetBarId()));
    wxPostEvent(GetManagedWindow(), command);
    return;
  }
  tellmar::ui::Size size;
  if (hitCode == tellmar::ui::kHitTwoStateMin) {
    bar->OnCaptionMinButton(&size);
  } else {
    bar->OnCaptionMaxButton(&size);
  }
  if (frame) {
    frame->FitToBar(ToWx(size));
    frame->Refresh(false);
  }
}

void CDockManager::OnPaneButton(wxAuiManagerEvent& event) {
  CBaseControlBar* bar = event.GetPane() ? BarOfPane(*event.GetPane()) : nullptr;
  if (!bar) {
    event.Skip();
    return;
  }
  if (event.GetButton() == wxAUI_BUTTON_CLOSE) {
    OnCaptionButton(bar, tellmar::ui::kHitClose);
  } else if (event.GetButton() == wxAUI_BUTTON_PIN) {
    OnCaptionButton(bar, bar->TwoStateButton().TwoStateHitCode());
  }
}

void CDockManager::OnDoubleClick(wxMouseEvent& event) {
  CBaseControlBar* bar = nullptr;
  if (m_action == actionDragFloatingPane && m_actionWindow) {
    // The second click on a floating frame's caption, while the first one
    // still has the frame in hand.
    auto* frame = dynamic_cast<CZorvekDockFrameWnd*>(m_actionWindow);
    bar = frame ? frame->GetBar() : dynamic_cast<CBaseControlBar*>(m_actionWindow);
  } else if (wxAuiDockUIPart* part = HitTest(event.GetX(), event.GetY())) {
    if ((part->type == wxAuiDockUIPart::typeCaption || part->type == wxAuiDockUIPart::typeGripper) && part->pane) {
      bar = BarOfPane(*part->pane);
    }
  }
  if (!bar) {
    event.Skip();
    return;
  }
  // Toggled once the click is over: the docking layer still holds the old
  // layout until the button comes up.
  pendingToggle_ = bar;
  if (!FrameHasCapture()) ToggleAfterClick();
}

void CDockManager::OnLeftUp(wxMouseEvent& event) {
  if (pendingToggle_) ToggleAfterClick();
  event.Skip();
}

void CDockManager::OnRightDown(wxMouseEvent& event) {
  if (m_action != actionResize) {
    event.Skip();
    return;
  }
  // A right click ends an edge drag where it stands, as letting go would.
  wxMouseEvent up(wxEVT_LEFT_UP);
  up.SetPosition(event.GetPosition());
  up.SetEventObject(event.GetEventObject());
  wxAuiManager::OnLeftUp(up);
}

void CDockManager::ToggleAfterClick() {
  GetManagedWindow()->CallAfter([this] {
    CBaseControlBar* bar = pendingToggle_;
    pendingToggle_ = nullptr;
    if (bar && FindBar(bar->GetBarId()) == bar) ToggleDocking(bar);
  });
}

bool CDockManager::FrameHasCapture() const {
  wxWindow* frame = GetManagedWindow();
  return frame && frame->HasCapture();
}

void CDockManager::RefreshCaption(CBaseControlBar* bar) {
  wxAuiPaneInfo& pane = PaneOf(bar);
  if (!pane.IsOk()) return;
  if (pane.frame) {
    pane.frame->Refresh(false);
    return;
  }
  for (std::size_t i = 0; i < m_uiParts.GetCount(); ++i) {
    const wxAuiDockUIPart& part = m_uiParts.Item(i);
    if (part.pane && part.pane->window == bar &&
        (part.type == wxAuiDockUIPart::typeCaption || part.type == wxAuiDockUIPart::typePaneButton ||
         part.type == wxAuiDockUIPart::typeGripper)) {
      GetManagedWindow()->RefreshRect(part.rect, false);
    }
  }
}

void CDockManager::UpdateCaption(CBaseControlBar* bar) {
  wxAuiPaneInfo& pane = PaneOf(bar);
  if (!pane.IsOk()) return;
  pane.Caption(bar->GetLabel());
  if (auto* frame = dynamic_cast<CZorvekDockFrameWnd*>(pane.frame)) frame->UpdateCaption();
  RefreshCaption(bar);
}

wxAuiFloatingFrame* CDockManager::CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) {
  return new CZorvekDockFrameWnd(parent, this, pane);
}

void CDockManager::OnFramePaint(wxPaintEvent& /*event*/) {
  wxWindow* frame = GetManagedWindow();
  if (frame == nullptr || m_art == nullptr) return;
  // A window drawn again exposes the frame under it as well, and windows
  // drawn at once far apart expose all between them: the captions, sashes
  // and borders are drawn only where the frame itself is to be seen (the
  // paint surface itself, made from the frame's style, costs as much as the
  // drawing).
  wxRegion bare = tellmar::ui::ExposedRegion(*frame);
  // Only the panes over the area asked for take from it (each a region operation).
  const wxRect asked = bare.GetBox();
  const auto shown = [](const wxAuiDockUIPart& part) {
    const wxSizerItem* item = part.sizer_item;
    return item == nullptr || ((item->IsWindow() || item->IsSpacer() || item->IsSizer()) && item->IsShown());
  };
  for (size_t i = 0; i < m_uiParts.GetCount(); ++i) {
    const wxAuiDockUIPart& part = m_uiParts.Item(i);
    if (part.type == wxAuiDockUIPart::typePane && part.sizer_item != nullptr && part.sizer_item->IsWindow() &&
        part.rect.Intersects(asked) && shown(part)) {
      bare.Subtract(part.rect);
    }
  }
  if (bare.IsEmpty()) return;
  wxPaintDC dc(frame);
  const wxPoint origin = frame->GetClientAreaOrigin();
  if (origin.x != 0 || origin.y != 0) dc.SetDeviceOrigin(origin.x, origin.y);
  // The parts as the manager draws them, in its order, those out of sight left out.
  for (size_t i = 0; i < m_uiParts.GetCount(); ++i) {
    wxAuiDockUIPart& part = m_uiParts.Item(i);
    if (!shown(part) || bare.Contains(part.rect) == wxOutRegion) continue;
    switch (part.type) {
      case wxAuiDockUIPart::typeDockSizer:
      case wxAuiDockUIPart::typePaneSizer: m_art->DrawSash(dc, frame, part.orientation, part.rect); break;
      case wxAuiDockUIPart::typeBackground: m_art->DrawBackground(dc, frame, part.orientation, part.rect); break;
      case wxAuiDockUIPart::typeCaption:
        m_art->DrawCaption(dc, frame, part.pane->caption, part.rect, *part.pane);
        break;
      case wxAuiDockUIPart::typeGripper: m_art->DrawGripper(dc, frame, part.rect, *part.pane); break;
      case wxAuiDockUIPart::typePaneBorder: m_art->DrawBorder(dc, frame, part.rect, *part.pane); break;
      case wxAuiDockUIPart::typePaneButton:
        m_art->DrawPaneButton(dc, frame, part.button, wxAUI_BUTTON_STATE_NORMAL, part.rect, *part.pane);
        break;
      default: break;
    }
  }
}

void CDockManager::OnFrameSize(wxSizeEvent& event) {
  wxWindow* frame = GetManagedWindow();
  const wxSize client = frame ? frame->GetClientSize() : wxSize();
  if (!IsLayoutSize(client)) {
    // A size nothing can be laid out in: the toolkit's passing allocation
    // while the window manager decorates the window, or a window rolled up.
    // No layout, and the rows keep their lengths for the next real size.
    return;
  }
  const wxSize before = lastClientSize_;
  lastClientSize_ = client;
  if (before != wxDefaultSize && before != wxSize() && client != before &&
      ShareRowLengths(wxSize(client.x - before.x, client.y - before.y))) {
    // The rows' new lengths are set in the panes: lay everything out anew.
    Update();
    return;
  }
  event.Skip();
}

int CDockManager::PaneOverhead(const wxAuiPaneInfo& pane, bool horizontal) {
  wxAuiDockArt* art = GetArtProvider();
  int overhead = pane.HasBorder() ? 2 * art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE) : 0;
  if (!horizontal && pane.HasCaption()) overhead += art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
  if (pane.HasGripper() && pane.HasGripperTop() != horizontal) overhead += art->GetMetric(wxAUI_DOCKART_GRIPPER_SIZE);
  return overhead;
}

bool CDockManager::ShareRowLengths(const wxSize& delta) {
  bool changed = false;
  for (std::size_t d = 0; d < m_docks.GetCount(); ++d) {
    wxAuiDockInfo& dock = m_docks.Item(d);
    if (dock.fixed || dock.toolbar || dock.dock_direction == wxAUI_DOCK_CENTER) continue;
    const bool horizontal = dock.IsHorizontal();
    const int difference = horizontal ? delta.x : delta.y;
    if (difference == 0) continue;

    std::vector<wxAuiPaneInfo*> panes;
    std::vector<tellmar::ui::RowBar> row;
    int total = difference;
    for (std::size_t p = 0; p < dock.panes.GetCount(); ++p) {
      wxAuiPaneInfo* pane = dock.panes.Item(p);
      if (!pane->IsShown() || pane->IsFloating() || pane->rect.IsEmpty()) continue;
      CBaseControlBar* bar = BarOfPane(*pane);
      // A pane's length in the row counts its caption or gripper and borders,
      // which the layer shares out together with the window.
      const int overhead = PaneOverhead(*pane, horizontal);
      tellmar::ui::RowBar entry;
      entry.sizing = bar != nullptr;
      entry.length = (horizontal ? pane->rect.width : pane->rect.height) + overhead;
      entry.thickness = horizontal ? pane->rect.height : pane->rect.width;
      if (bar) {
        const tellmar::ui::Size minimum =
            bar->Sizes().Minimum(horizontal ? BarOrientation::Horizontal : BarOrientation::Vertical);
        entry.minLength = (horizontal ? minimum.cx : minimum.cy) + overhead;
        entry.keepSize = bar->KeepSize();
      } else {
        entry.minLength = entry.length;
      }
      total += entry.length;
      row.push_back(entry);
      panes.push_back(pane);
    }
    if (row.empty()) continue;

    const tellmar::ui::RowSpaceResult result = tellmar::ui::NegotiateSpace(row, 0, total);
    for (std::size_t i = 0; i < row.size(); ++i) {
      panes[i]->dock_proportion = std::max(1, row[i].length);
      if (CBaseControlBar* bar = BarOfPane(*panes[i])) bar->SetKeepSize(row[i].keepSize);
    }
    if (result.breakBefore < row.size()) {
      // The bars that no longer fit go to a row of their own next to it.
      wxAuiPaneInfoArray& all = GetAllPanes();
      for (std::size_t i = 0; i < all.GetCount(); ++i) {
        wxAuiPaneInfo& other = all.Item(i);
        if (!other.IsFloating() && other.dock_direction == dock.dock_direction && other.dock_layer == dock.dock_layer &&
            other.dock_row > dock.dock_row) {
          ++other.dock_row;
        }
      }
      for (std::size_t i = result.breakBefore; i < panes.size(); ++i) {
        panes[i]->dock_row = dock.dock_row + 1;
        panes[i]->dock_pos = static_cast<int>(i - result.breakBefore);
      }
    }
    changed = true;
  }
  return changed;
}

void CDockManager::KeepFloatingFramesOnScreen() {
  wxAuiPaneInfoArray& panes = GetAllPanes();
  for (std::size_t i = 0; i < panes.GetCount(); ++i) {
    wxAuiPaneInfo& pane = panes.Item(i);
    if (!pane.IsFloating() || pane.floating_pos == wxDefaultPosition) continue;
    const wxSize size = pane.floating_size == wxDefaultSize ? wxSize(100, 100) : pane.floating_size;
    const wxPoint centre = pane.floating_pos + wxSize(size.x / 2, size.y / 2);
    if (wxDisplay::GetFromPoint(centre) != wxNOT_FOUND) continue;
    // A place from another screen arrangement: bring it onto the first one.
    const wxRect area = wxDisplay(0u).GetClientArea();
    pane.floating_pos = wxPoint(area.x + std::max(0, std::min(50, area.width - size.x)),
                                area.y + std::max(0, std::min(50, area.height - size.y)));
  }
}

BOOL CDockManager::SaveBarLayout(tellmar::ui::IProfileStore& store, LPCSTR profileName,
                                 const std::function<bool(UINT)>& keep) {
  auto wanted = [&](UINT id) { return FindBar(id) && (!keep || keep(id)); };
  tellmar::ui::SavedBarLayout layout;
  layout.layoutText = tellmar::ui::FilterLayoutText(std::string(SavePerspective().utf8_str()), wanted);
  for (CBaseControlBar* bar : bars_) {
    if (!wanted(bar->GetBarId())) continue;
    const tellmar::ui::BarSizes& s = bar->Sizes();
    layout.sizes.push_back({bar->GetBarId(), s.Get(BarOrientation::Horizontal), s.Get(BarOrientation::Vertical),
                            s.Get(BarOrientation::Floating)});
  }
  return tellmar::ui::SaveBarLayout(store, profileName, layout);
}

BOOL CDockManager::LoadBarLayout(tellmar::ui::IProfileStore& store, LPCSTR profileName) {
  std::optional<tellmar::ui::SavedBarLayout> saved =
      tellmar::ui::LoadBarLayout(store, profileName, [this](UINT id) { return FindBar(id) != nullptr; });
  if (!saved) return FALSE;
  std::optional<std::vector<UINT>> named = tellmar::ui::LayoutTextBars(saved->layoutText);
  if (!named) return FALSE;

  for (const tellmar::ui::BarSizeRecord& r : saved->sizes) {
    CBaseControlBar* bar = FindBar(r.barId);
    bar->Sizes().Set(BarOrientation::Horizontal, r.horizontal);
    bar->Sizes().Set(BarOrientation::Vertical, r.vertical);
    bar->Sizes().Set(BarOrientation::Floating, r.floating);
  }

  // The saved places of the bars it names; every other pane (the page area,
  // bars made since) stays as it is.
  const std::set<UINT> ids(named->begin(), named->end());
  wxString perspective = wxString::FromUTF8(saved->layoutText);
  wxAuiPaneInfoArray& panes = GetAllPanes();
  for (std::size_t i = 0; i < panes.GetCount(); ++i) {
    wxAuiPaneInfo& pane = panes.Item(i);
    std::optional<UINT> id = tellmar::ui::BarIdFromPaneName(std::string(pane.name.utf8_str()));
    if (id && ids.count(*id)) continue;
    perspective += SavePaneInfo(pane) + "|";
  }
  if (!LoadPerspective(perspective, false)) return FALSE;

  // The saved text brings back places; captions and buttons are the bars' own.
  for (CBaseControlBar* bar : bars_) {
    wxAuiPaneInfo& pane = PaneOf(bar);
    pane.Caption(bar->GetLabel())
        .CaptionVisible(bar->HasCaption() != FALSE)
        .CloseButton(bar->HasCloseButton() != FALSE)
        .PinButton(bar->HasTwoStateButton() != FALSE)
        .MaximizeButton(false)
        .Gripper(bar->HasCaption() == FALSE)
        .PaneBorder(bar->HasCaption() != FALSE)
        .DestroyOnClose(false);
    bar->EnableDocking(bar->GetDockingSides());
    GiveRememberedSize(bar, pane);
  }
  KeepFloatingFramesOnScreen();
  Update();
  return TRUE;
}
