// A command's update event as the views' update handlers see it.
#pragma once

#include <wx/event.h>

#include "views/CmdUI.h"

/// Sets a wx update event from a view's update handler. The check mark is
/// passed on only for commands whose items can carry one (formatting
/// toggles); the Edit commands' items cannot.
class CUpdateUICmdUI final : public CCmdUI {
 public:
  CUpdateUICmdUI(wxUpdateUIEvent& event, bool checkable) : event_(event), checkable_(checkable) {}

  void Enable(bool enable) override { event_.Enable(enable); }
  void SetCheck(bool check) override {
    if (checkable_) event_.Check(check);
  }

 private:
  wxUpdateUIEvent& event_;
  bool checkable_;
};
