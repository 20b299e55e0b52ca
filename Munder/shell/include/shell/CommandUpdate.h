// A menu item's update as the command rules and the application's lists see it: enable, check, text, and its popup.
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

/// The update of one command's user interface while its menu opens (or
/// while a toolbar refreshes).
class ICommandUpdate {
 public:
  virtual ~ICommandUpdate() = default;
  virtual UINT GetId() const = 0;
  /// True when the update is for a menu item, false for a toolbar button.
  virtual bool HasMenu() const = 0;
  /// The popup that holds the item, or nullptr.
  virtual IMenuItems* GetSubMenu() = 0;
  virtual void Enable(bool enable) = 0;
  /// Sets the check mark of a command that has one.
  virtual void Check(bool check) = 0;
  virtual void SetText(const std::string& text) = 0;
};
