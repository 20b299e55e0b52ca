// A wx update event of a menu item or toolbar button as a command's update handler sees it, and a popup's items.
#include "ui/wx/WxCmdUI.h"

#include <algorithm>

#include "base/VisibleText.h"
#include "ui/wx/CommandIds.h"

namespace tellmar::ui {

int WxMenuItems::GetItemCount() const { return static_cast<int>(menu_.GetMenuItemCount()); }

UINT WxMenuItems::GetItemId(int position) const {
  const wxMenuItem* item = menu_.FindItemByPosition(static_cast<size_t>(position));
  if (!item || item->IsSeparator() || item->IsSubMenu()) return 0;
  return CommandOf(item->GetId());
}

std::string WxMenuItems::GetItemText(UINT id) const {
  const wxMenuItem* item = menu_.FindChildItem(WxIdOf(id));
  return item ? item->GetItemLabel().utf8_string() : std::string();
}

void WxMenuItems::RemoveItemAt(int position) {
  if (wxMenuItem* item = menu_.FindItemByPosition(static_cast<size_t>(position))) menu_.Destroy(item);
}

void WxMenuItems::InsertItemAt(int position, UINT id, const std::string& text) {
  const size_t count = menu_.GetMenuItemCount();
  const size_t at = position < 0 ? 0 : std::min(static_cast<size_t>(position), count);
  // Recent paths and page names: what would disguise one (or a tab, read as a shortcut) shows written out.
  menu_.Insert(at, WxIdOf(id), wxString::FromUTF8(tellmar::VisibleText(text)));
}

CWxCmdUI::CWxCmdUI(wxUpdateUIEvent& event, wxMenu* menu, bool checkable) : event_(event), checkable_(checkable) {
  if (menu) items_.emplace(*menu);
}

UINT CWxCmdUI::GetId() const { return CommandOf(event_.GetId()); }

wxMenu* FindPopupOf(wxMenu& menu, UINT id) {
  for (wxMenuItem* item : menu.GetMenuItems()) {
    if (item->IsSubMenu()) {
      if (wxMenu* inner = FindPopupOf(*item->GetSubMenu(), id)) return inner;
    } else if (CommandOf(item->GetId()) == id) {
      return &menu;
    }
  }
  return nullptr;
}

}  // namespace tellmar::ui
