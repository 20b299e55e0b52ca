// The window of an HTML view: the view attached to the component's window, the Edit commands and focus routed to it.
#include "views/wx/HtmlViewCtrl.h"

#include <wx/cursor.h>

#include <iterator>
#include <utility>

#include "views/wx/UpdateUICmdUI.h"

namespace {

struct CommandId {
  int id;
  EditCommand command;
};

constexpr CommandId kEditCommands[] = {
    {wxID_CUT, EditCommand::Cut},       {wxID_COPY, EditCommand::Copy},   {wxID_PASTE, EditCommand::Paste},
    {wxID_SELECTALL, EditCommand::SelectAll}, {wxID_DELETE, EditCommand::Delete}, {wxID_UNDO, EditCommand::Undo},
    {wxID_REDO, EditCommand::Redo},     {wxID_FIND, EditCommand::Find},   {wxID_REPLACE, EditCommand::Replace},
};

const CommandId* Find(int id) {
  for (const CommandId& entry : kEditCommands) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

}  // namespace

CHtmlViewCtrl::CHtmlViewCtrl(wxWindow* parent, std::unique_ptr<CZorvekHtmlView> view, wxWindowID id)
    : HtmlEditCtrl(parent, id), view_(std::move(view)) {
  (void)view_->OnCreate(Editor(), this);
  for (const CommandId& entry : kEditCommands) {
    Bind(wxEVT_MENU, &CHtmlViewCtrl::OnMenu, this, entry.id);
    Bind(wxEVT_UPDATE_UI, &CHtmlViewCtrl::OnUpdateUI, this, entry.id);
  }
  Bind(wxEVT_SET_FOCUS, &CHtmlViewCtrl::OnFocus, this);
  Bind(wxEVT_MOTION, &CHtmlViewCtrl::OnMotion, this);
}

CHtmlViewCtrl::~CHtmlViewCtrl() {
  Unbind(wxEVT_MOTION, &CHtmlViewCtrl::OnMotion, this);
  Unbind(wxEVT_SET_FOCUS, &CHtmlViewCtrl::OnFocus, this);
  for (const CommandId& entry : kEditCommands) {
    Unbind(wxEVT_UPDATE_UI, &CHtmlViewCtrl::OnUpdateUI, this, entry.id);
    Unbind(wxEVT_MENU, &CHtmlViewCtrl::OnMenu, this, entry.id);
  }
  view_->Close();
}

void CHtmlViewCtrl::HideMousePointer() {
  if (pointerHidden_) return;
  pointerHidden_ = true;
  SetCursor(wxCursor(wxCURSOR_BLANK));
}

void CHtmlViewCtrl::GetClientAreaSize(int& width, int& height) { wxWindow::GetClientSize(&width, &height); }

void CHtmlViewCtrl::OnMenu(wxCommandEvent& event) {
  const CommandId* entry = Find(event.GetId());
  if (entry == nullptr || !view_->OnEditCommand(entry->command)) event.Skip();
}

void CHtmlViewCtrl::OnUpdateUI(wxUpdateUIEvent& event) {
  const CommandId* entry = Find(event.GetId());
  if (entry == nullptr) {
    event.Skip();
    return;
  }
  CUpdateUICmdUI ui(event, false);
  view_->OnUpdateEditCommand(entry->command, ui);
}

void CHtmlViewCtrl::OnFocus(wxFocusEvent& event) {
  view_->OnActivateView(true, view_.get(), nullptr);
  event.Skip();
}

void CHtmlViewCtrl::OnMotion(wxMouseEvent& event) {
  if (pointerHidden_) {
    pointerHidden_ = false;
    SetCursor(wxCursor(wxCURSOR_ARROW));
  }
  event.Skip();
}
