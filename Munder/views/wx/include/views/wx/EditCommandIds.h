// The Edit menu's command ids and the view commands they stand for, shared by the views' windows.
#pragma once

#include <wx/event.h>

#include "views/ZorvekEditView.h"
#include "ui/wx/WxCmdUI.h"

struct EditCommandId {
  int id;
  EditCommand command;
};

inline constexpr EditCommandId kEditCommandIds[] = {
    {wxID_CUT, EditCommand::Cut},         {wxID_COPY, EditCommand::Copy},
    {wxID_PASTE, EditCommand::Paste},     {wxID_SELECTALL, EditCommand::SelectAll},
    {wxID_DELETE, EditCommand::Delete},   {wxID_UNDO, EditCommand::Undo},
    {wxID_REDO, EditCommand::Redo},       {wxID_FIND, EditCommand::Find},
    {wxID_REPLACE, EditCommand::Replace},
};

/// The view command of a menu id; nullptr for any other id.
inline const EditCommandId* FindEditCommandId(int id) {
  for (const EditCommandId& entry : kEditCommandIds) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

/// An Edit menu command that reached a view's window: run by the view, or
/// passed on (skipped) when it is not one of the view's or the view declined.
inline void RouteEditCommand(CZorvekEditView& view, wxCommandEvent& event) {
  const EditCommandId* entry = FindEditCommandId(event.GetId());
  if (entry == nullptr || !view.OnEditCommand(entry->command)) event.Skip();
}

/// The update of an Edit menu command, answered by the view.
inline void RouteEditCommandUpdate(CZorvekEditView& view, wxUpdateUIEvent& event) {
  const EditCommandId* entry = FindEditCommandId(event.GetId());
  if (entry == nullptr) {
    event.Skip();
    return;
  }
  tellmar::ui::CWxCmdUI ui(event, nullptr, false);
  view.OnUpdateEditCommand(entry->command, ui);
}
