// The design view's window: its own commands routed to the view, the first caret placement posted.
#include "views/wx/MunderViewCtrl.h"

#include <memory>

#include "views/CmdUI.h"

namespace {

// The design view's commands, as the window receives them.
constexpr unsigned kDesignCommands[] = {
    design_cmd::kBold,          design_cmd::kItalic,       design_cmd::kUnderline,    design_cmd::kJustifyLeft,
    design_cmd::kJustifyCenter, design_cmd::kJustifyRight, design_cmd::kNumberedList, design_cmd::kBullets,
    design_cmd::kIndentLeft,    design_cmd::kIndentRight,  design_cmd::kSetTextColor, design_cmd::kPrint,
};

class UpdateUI final : public CCmdUI {
 public:
  explicit UpdateUI(wxUpdateUIEvent& event) : event_(event) {}
  void Enable(bool enable) override { event_.Enable(enable); }
  void SetCheck(bool check) override { event_.Check(check); }

 private:
  wxUpdateUIEvent& event_;
};

}  // namespace

CMunderViewCtrl::CMunderViewCtrl(wxWindow* parent, wxWindowID id)
    : CHtmlViewCtrl(parent, std::make_unique<CMunderView>(), id), design_(static_cast<CMunderView*>(&GetView())) {
  InstallContextMenu();
  for (const unsigned command : kDesignCommands) {
    Bind(wxEVT_MENU, &CMunderViewCtrl::OnDesignCommand, this, static_cast<int>(command));
    Bind(wxEVT_UPDATE_UI, &CMunderViewCtrl::OnUpdateDesignCommand, this, static_cast<int>(command));
  }
}

CMunderViewCtrl::~CMunderViewCtrl() {
  design_->GetContextCommands().SetContextMenuPresenter(nullptr);
  design_->GetContextCommands().SetSheetRunnerFactory(nullptr);
  design_->GetFontCommand().SetDialogRunner(nullptr);
}

void CMunderViewCtrl::OnDesignCommand(wxCommandEvent& event) {
  if (!design_->OnCommand(static_cast<unsigned>(event.GetId()))) event.Skip();
}

void CMunderViewCtrl::OnUpdateDesignCommand(wxUpdateUIEvent& event) {
  UpdateUI ui(event);
  if (!design_->OnUpdateCommand(static_cast<unsigned>(event.GetId()), ui)) event.Skip();
}
