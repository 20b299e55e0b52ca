// A menu item's or toolbar button's update, and a popup's items, as the command layer sees them.
#pragma once

#include <wx/event.h>
#include <wx/menu.h>

#include <memory>

#include "shell/CommandUpdate.h"

namespace shell {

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

/// An update-UI event of a menu item or a toolbar button. With `menu` (the
/// popup that holds the item) the update may rebuild the popup's items.
class WxCommandUpdate : public ICommandUpdate {
 public:
  WxCommandUpdate(wxUpdateUIEvent& event, wxMenu* menu);
  UINT GetId() const override;
  bool HasMenu() const override { return menu_ != nullptr; }
  IMenuItems* GetSubMenu() override { return items_.get(); }
  void Enable(bool enable) override { event_.Enable(enable); }
  void SetText(const std::string& text) override { event_.SetText(wxString::FromUTF8(text)); }
  void Check(bool check) override { event_.Check(check); }

 private:
  wxUpdateUIEvent& event_;
  wxMenu* menu_;
  std::unique_ptr<WxMenuItems> items_;
};

/// The popup of `menu` (or of its submenus) that holds the item `id`.
wxMenu* FindPopupOf(wxMenu& menu, UINT id);

}  // namespace shell
