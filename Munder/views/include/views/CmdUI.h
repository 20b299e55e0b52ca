// A command's menu item or toolbar button as an update handler sets it: enabled and checked.
#pragma once

/// What an update handler sets on the user interface of one command. The
/// window adapters implement it over their menu and toolbar updates; tests
/// record the calls.
class CCmdUI {
 public:
  virtual void Enable(bool enable) = 0;
  virtual void SetCheck(bool check) = 0;

 protected:
  ~CCmdUI() = default;
};
