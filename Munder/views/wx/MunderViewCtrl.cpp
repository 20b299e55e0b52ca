// The design view's window: its own commands routed to the view, the first caret placement posted.
#include "views/wx/MunderViewCtrl.h"

#include <memory>

#include "ui/wx/WxCmdUI.h"
#include "views/design/DesignCommands.h"

// Creates the design view, gives its ownership to the base window and keeps design_ as a typed
// pointer to the same object. Window commands go to the view by id, and those it declines are
// skipped on to other handlers.
CMunderViewCtrl::CMunderViewCtrl(wxWindow* parent, wxWindowID id)
    : CHtmlViewCtrl(parent, std::make_unique<CMunderView>(), id), design_(static_cast<CMunderView*>(&GetView())) {
  InstallContextMenu();
  for (const DesignCommand& command : DesignCommands()) {
    if (!IsWindowCommand(command)) continue;
    Bind(wxEVT_MENU, &CMunderViewCtrl::OnDesignCommand, this, static_cast<int>(command.id));
    Bind(wxEVT_UPDATE_UI, &CMunderViewCtrl::OnUpdateDesignCommand, this, static_cast<int>(command.id));
  }
}

CMunderViewCtrl::~CMunderViewCtrl() {
  // These callbacks capture this window, and the base destructor closes the view only after this
  // body, so they are cleared while design_ is still valid.
  design_->GetContextCommands().SetContextMenuPresenter(nullptr);
  design_->GetContextCommands().SetSheetRunnerFactory(nullptr);
  design_->GetFontCommand().SetDialogRunner(nullptr);
}

void CMunderViewCtrl::OnDesignCommand(wxCommandEvent& event) {
  if (!design_->OnCommand(static_cast<unsigned>(event.GetId()))) event.Skip();
}

void CMunderViewCtrl::OnUpdateDesignCommand(wxUpdateUIEvent& event) {
  tellmar::ui::CWxCmdUI ui(event);
  if (!design_->OnUpdateCommand(static_cast<unsigned>(event.GetId()), ui)) event.Skip();
}
