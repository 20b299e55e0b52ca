// A wx update event of a menu item or toolbar button as a command's update handler sees it, and a popup's items.
#pragma once

#include <wx/event.h>
#include <wx/menu.h>

#include <optional>

#include "ui/CmdUI.h"

namespace tellmar::ui {

/// The items of a wx popup menu.
class WxMenuItems : public IMenuItems {
 public:
  explicit WxMenuItems(wxMenu& menu) : menu_(menu) {}
  int GetItemCount() const override;
  UINT GetItemId(int position) const override;
  std::string GetItemText(UINT id) const override;
  void RemoveItemAt(int position) override;
  void InsertItemAt(int position, UINT id, const std::string& text) override;

 private:
  wxMenu& menu_;
};

/// An update-UI event of a menu item or a toolbar button, the one way the
/// toolkit's updates reach the command handlers. With `menu` (the popup that
/// holds the item) the update may rebuild the popup's items. Without
/// `checkable` the check mark is not passed on: the Edit commands' items in
/// the views' windows cannot carry one.
class CWxCmdUI final : public CCmdUI {
 public:
  explicit CWxCmdUI(wxUpdateUIEvent& event, wxMenu* menu = nullptr, bool checkable = true);
  UINT GetId() const override;
  IMenuItems* GetSubMenu() override { return items_ ? &*items_ : nullptr; }
  void Enable(bool enable) override { event_.Enable(enable); }
  void SetCheck(bool check) override {
    if (checkable_) event_.Check(check);
  }
  void SetText(const std::string& text) override { event_.SetText(wxString::FromUTF8(text)); }

 private:
  wxUpdateUIEvent& event_;
  std::optional<WxMenuItems> items_;
  bool checkable_;
};

/// The popup of `menu` (or of its submenus) that holds the item `id`.
wxMenu* FindPopupOf(wxMenu& menu, UINT id);

}  // namespace tellmar::ui
