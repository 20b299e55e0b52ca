// A command update that records what its handler decided: enabled, checked and the menu text.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "ui/CmdUI.h"

namespace shell {

/// With a first text the update is a menu item's whose popup holds only it;
/// without one a toolbar button's.
class RecordedUpdate : public CCmdUI, public IMenuItems {
 public:
  explicit RecordedUpdate(UINT id, std::string text = {}) : id_(id), text_(std::move(text)) {}
  UINT GetId() const override { return id_; }
  IMenuItems* GetSubMenu() override { return text_.empty() ? nullptr : this; }
  void Enable(bool enable) override { enabled = enable; }
  void SetCheck(bool check) override { checked = check; }
  void SetText(const std::string& text) override { shown = text; }
  int GetItemCount() const override { return 1; }
  UINT GetItemId(int) const override { return id_; }
  std::string GetItemText(UINT) const override { return text_; }
  void RemoveItemAt(int) override {}
  void InsertItemAt(int, UINT, const std::string&) override {}

  std::optional<bool> enabled;
  std::optional<bool> checked;
  std::string shown;

 private:
  UINT id_;
  std::string text_;
};

}  // namespace shell
