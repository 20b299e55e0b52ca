// The Project Explorer in the main frame: its commands on the frame's route and what the program does for it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "explorers/wx/ProjectExplorerBar.h"
#include "shell/CommandRouting.h"
#include "shell/PublishRun.h"
#include "shell/wx/FramePageWindows.h"

class CTellmarApp;

namespace shell {

/// The Project Explorer bar as a command target of the main frame: while
/// the focus is in it, the project commands reach it through the focus
/// route, enabled by the kind of the selected item. It saves pages before
/// publishing as the user's options say and runs the application's
/// publishing engine. The pages of items it removes close in their page
/// windows; a rename to another extension than ".all" in the all-devices
/// node asks first (the extension warning), as the user's options say.
class CMainProjectExplorer : public CProjectExplorerBar, public CCmdTarget {
 public:
  /// `openPage` opens a page by path in a page window (empty until the
  /// page windows exist: nothing is opened); `pageWindows` lists the
  /// frame's page windows.
  CMainProjectExplorer(CTellmarApp& app, std::function<CMunderDoc*(const std::string&)> openPage,
                       std::function<std::vector<CChildFrame*>()> pageWindows);
  ~CMainProjectExplorer() override;

  /// Has the open project shown, or lets it go.
  void ShowOpenProject();

 private:
  bool PrepareToPublish(bool shift);
  void RunPublish(IProjectTree* tree, bool selection, bool shift);

  /// The full path of the tree's selected item (empty for the project's root).
  std::string SelectedItemPath();
  /// Whether the tree's selection is its root, the project.
  bool RootSelected();

  CTellmarApp& app_;
  CFramePageWindows pageWindows_;
  CPublishRun publishRun_;
};

}  // namespace shell
