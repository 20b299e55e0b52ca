// The design view's window: its context menu, with the element commands routed to the view and the property sheets run over the window.
#include "views/wx/MunderViewCtrl.h"

#include <wx/menu.h>

#include "model/services/ShellServices.h"
#include "ui/wx/CommandIds.h"
#include "sheets/wx/WxSheetRunner.h"
#include "views/wx/DesignFontDialog.h"

namespace {

// The toolkit's ids of the entries: the clipboard's, which the HTML view's window
// routes, and the commands' as every menu of the program shows them.
int MenuIdOf(unsigned id) {
  switch (id) {
    case context_cmd::kCut: return wxID_CUT;
    case context_cmd::kCopy: return wxID_COPY;
    case context_cmd::kPaste: return wxID_PASTE;
    case context_cmd::kSelectAll: return wxID_SELECTALL;
    default: return tellmar::ui::WxIdOf(id);
  }
}

constexpr unsigned kElementCommands[] = {
    context_cmd::kFollowAnchor,          context_cmd::kFollowLink,
    context_cmd::kEditComment,           context_cmd::kEditScript,
    context_cmd::kSelectListProperties,  context_cmd::kAssignKeyProperties,
    context_cmd::kAssignEventProperties, context_cmd::kTimerProperties,
    context_cmd::kAnchorProperties,      context_cmd::kLinkProperties,
    context_cmd::kImageProperties,       context_cmd::kPageProperties,
};

}  // namespace

void CMunderViewCtrl::InstallContextMenu() {
  design_->GetContextCommands().SetContextMenuPresenter(
      [this](const std::vector<ContextMenuEntry>& entries, int x, int y) { ShowContextMenu(entries, x, y); });
  design_->GetContextCommands().SetSheetRunnerFactory(
      [this] { return std::make_unique<CWxSheetRunner>(this, GetPrompter()); });
  for (const unsigned id : kElementCommands) {
    Bind(
        wxEVT_MENU, [this, id](wxCommandEvent&) { (void)design_->GetContextCommands().Run(id); }, MenuIdOf(id));
    // The menu lists only the entries that apply where the user clicked; left
    // to the frame, an entry it has no handler for would show disabled.
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, MenuIdOf(id));
  }
  design_->GetFontCommand().SetDialogRunner([this](CDesignFontChoice& choice, const CFontControlStates& states) {
    CDesignFontDialog dialog(this, choice, states, design_->GetFontCommand().GetDefaultFontSize(),
                             design_->GetFontCommand().ReadBodyFont());
    if (dialog.ShowModal() != wxID_OK) return false;
    choice = dialog.Result();
    return true;
  });
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { design_->GetFontCommand().OnFont(); }, MenuIdOf(context_cmd::kFont));
  Bind(
      wxEVT_UPDATE_UI,
      [this](wxUpdateUIEvent& event) { event.Enable(design_->GetFontCommand().CanShowFontDialog() != FALSE); },
      MenuIdOf(context_cmd::kFont));
  // The program has no paragraph or list dialogs: shown, never enabled.
  for (const unsigned id : {context_cmd::kParagraph, context_cmd::kBulletsNumbering}) {
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, MenuIdOf(id));
  }
}

void CMunderViewCtrl::ShowContextMenu(const std::vector<ContextMenuEntry>& entries, int screenX, int screenY) {
  wxMenu menu;
  for (const ContextMenuEntry& entry : entries) {
    if (entry.id == context_cmd::kSeparator) {
      menu.AppendSeparator();
    } else {
      menu.Append(MenuIdOf(entry.id), wxString::FromUTF8(entry.text));
    }
  }
  PopupMenu(&menu, ScreenToClient(wxPoint(screenX, screenY)));
}
