// The Project Explorer in the main frame: its commands on the frame's route and what the program does for it.
#include "shell/wx/MainProjectExplorer.h"

#include "explorers/wx/FilePropertiesSheet.h"
#include "model/catalogue/Catalogue.h"
#include "explorers/wx/ProjectTreeCtrl.h"
#include "model/project/ProjectItem.h"
#include "publishing/wx/WxPublishDialogs.h"
#include "shell/GettingStarted.h"
#include "shell/ProjectItemDialogs.h"
#include "shell/TellmarApp.h"
#include "shell/wx/QuestionDialogs.h"

namespace shell {
namespace {

// Ties the project explorer bar to the application by filling the bar's hooks with saving,
// publishing and property sheets. The page opener goes into the hooks handed to the base
// constructor, while the hooks that capture this follow in the constructor body, once the members
// they use exist. Publishing is split between two hooks: PrepareToPublish deals with modified
// pages and may call it off, and RunPublish passes the catalogue, project and current selection to
// publishRun_. The settings dialogs read and write the application's own options.
ProjectExplorerHooks Hooks(std::function<CMunderDoc*(const std::string&)> openPage) {
  ProjectExplorerHooks hooks;
  hooks.openPage = std::move(openPage);
  return hooks;
}

}  // namespace

CMainProjectExplorer::CMainProjectExplorer(CTellmarApp& app, std::function<CMunderDoc*(const std::string&)> openPage,
                                           std::function<std::vector<CChildFrame*>()> pageWindows)
    : CProjectExplorerBar(app.GetCatalogue(), Hooks(std::move(openPage))),
      app_(app),
      pageWindows_(std::move(pageWindows)),
      publishRun_([this](IPublishSource& source) {
        // Each call makes new dialogs, with the source set before they are handed over. The source
        // goes in as a plain pointer and stays the caller's.
        auto dialogs = std::make_unique<CWxPublishDialogs>(this);
        dialogs->SetSource(&source);
        return std::unique_ptr<IPublishDialogs>(std::move(dialogs));
      }) {
  // The bar gets the address of the member, not a copy. This has to wait for the constructor body,
  // because the base class is built before pageWindows_.
  SetPageWindows(&pageWindows_);
  ProjectExplorerHooks& hooks = GetHooks();
  hooks.confirmExtension = [this] {
    return ConfirmOtherExtension(app_.GetAppProfile(), app_.GetOptions(), [this](CExtensionWarningDlg& warning) {
      CExtensionWarningDialog dialog(this, warning);
      return dialog.Run();
    });
  };
  hooks.saveAll = [this] { return app_.SaveAllModified() != FALSE; };
  hooks.prepareToPublish = [this](bool shift) { return PrepareToPublish(shift); };
  hooks.runPublish = [this](IProjectTree* tree, bool selection, bool shift) { RunPublish(tree, selection, shift); };
  hooks.properties = [this](IProjectSettings& settings, int startPage, CPublishingInfo* node) {
    return RunFilePropertiesSheet(this, settings, app_.GetProjectPath(false), startPage, node);
  };

  // The commands of the focus route: while the focus is in the bar.
  using namespace tellmar::explorer_cmd;
  for (UINT id : {kAddFiles, kDelete, kRename, kNewDeviceNodeMenu, kProperties, kNewPage, kNewFolder, kNewDeviceNode,
                  kOpen, kDetach, kCopy, kCut, kPaste}) {
    // The id is captured by value, as the loop variable is gone by the time a command arrives.
    OnCommand(id, [this, id] { (void)RunCommand(id); });
    OnUpdate(id, [this, id](CCmdUI& update) { update.Enable(IsCommandEnabled(id)); });
  }
}

CMainProjectExplorer::~CMainProjectExplorer() = default;

void CMainProjectExplorer::ShowOpenProject() {
  ShowProject(app_.GetProject(), app_.GetProject(), app_.GetProjectName(), app_.GetProjectPath(true));
}

// Returns false only when the user cancels the question. Choosing not to save still returns true,
// so publishing goes on with the files as they are on disk.
bool CMainProjectExplorer::PrepareToPublish(bool shift) {
  if (!app_.IsAnyDocumentModified()) return true;
  app_.LoadSettings();
  // Either the option or a held Shift skips the question and goes straight to saving everything.
  if (!app_.GetOptions().AutoSaveOpenDocuments && !shift) {
    CSaveBeforePublishDlg model;
    model.OnInit(app_.GetProfileStore());
    CSaveBeforePublishDialog dialog(this, model);
    if (dialog.Run() == IDCANCEL) return false;
    if (model.save) (void)SaveAll();
    if (model.alwaysSave) {
      // The settings are loaded again before the one option is changed, so what is saved starts
      // from freshly loaded values.
      app_.LoadSettings();
      app_.GetOptions().AutoSaveOpenDocuments = TRUE;
      app_.SaveSettings();
    }
    return true;
  }
  (void)SaveAll();
  return true;
}

// Gives an empty string when there is no tree, no selection or no item behind the selection.
std::string CMainProjectExplorer::SelectedItemPath() {
  CProjectTreeCtrl* control = GetProjectTree();
  if (control == nullptr) return {};
  const tellmar::TreeItem selection = control->Tree().GetSelection();
  const CProjectItem* item = selection != 0 ? control->Tree().GetItemData(selection) : nullptr;
  return item != nullptr ? item->GetFullPath() : std::string();
}

bool CMainProjectExplorer::RootSelected() {
  CProjectTreeCtrl* control = GetProjectTree();
  if (control == nullptr) return false;
  const tellmar::TreeItem selection = control->Tree().GetSelection();
  // The test for 0 matters in an empty tree, where a missing selection could otherwise equal a
  // missing root.
  return selection != 0 && selection == control->Tree().GetRootItem();
}

void CMainProjectExplorer::RunPublish(IProjectTree* tree, bool selection, bool shift) {
  CCatalogue* catalogue = app_.GetCatalogue();
  if (catalogue == nullptr) return;
  publishRun_.Publish(*catalogue, app_.GetProject(), tree, SelectedItemPath(), RootSelected(), selection, shift);
}

}  // namespace shell
