// A menu item's or toolbar button's update, and a popup's items, as the command layer sees them.
#include "shell/wx/WxCommandUpdate.h"

#include "base/VisibleText.h"
#include "shell/wx/FrameMenus.h"

namespace shell {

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

WxCommandUpdate::WxCommandUpdate(wxUpdateUIEvent& event, wxMenu* menu) : event_(event), menu_(menu) {
  if (menu_) items_ = std::make_unique<WxMenuItems>(*menu_);
}

UINT WxCommandUpdate::GetId() const { return CommandOf(event_.GetId()); }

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

}  // namespace shell
