// A command's menu item or toolbar button as its update handler sets it: enabled, checked, its text and its popup.
#pragma once

#include <string>

#include "base/WinTypes.h"

/// A popup menu whose items a list rebuilds.
class IMenuItems {
 public:
  virtual ~IMenuItems() = default;
  virtual int GetItemCount() const = 0;
  /// The command id of the item at `position`; 0 for a separator or a submenu.
  virtual UINT GetItemId(int position) const = 0;
  /// The text of the item with the command `id`; empty when there is none.
  virtual std::string GetItemText(UINT id) const = 0;
  virtual void RemoveItemAt(int position) = 0;
  /// Inserts a plain item before `position` (at the end past the last).
  virtual void InsertItemAt(int position, UINT id, const std::string& text) = 0;
};

/// What an update handler sets on the user interface of one command while
/// its menu opens or a toolbar refreshes. The toolkit's updates come through
/// one adapter (`ui/wx/WxCmdUI.h`); tests record the calls.
class CCmdUI {
 public:
  /// The command being updated.
  virtual UINT GetId() const = 0;
  /// The popup that holds the command's menu item, which the update may
  /// rebuild; nullptr for a toolbar button or an update with no menu at hand.
  virtual IMenuItems* GetSubMenu() = 0;
  virtual void Enable(bool enable) = 0;
  /// Sets the check mark of a command that has one.
  virtual void SetCheck(bool check) = 0;
  virtual void SetText(const std::string& text) = 0;

 protected:
  ~CCmdUI() = default;
};
