// The page windows of the main frame as the project commands close and reload them.
#pragma once

#include <functional>
#include <vector>

#include "explorers/ProjectCommands.h"

class CChildFrame;

namespace shell {

/// Finds the page windows that show a project item (its entry, or a page
/// opened at its path) and closes or reloads them. A page document without
/// a window is handled as the documents alone handle it.
class CFramePageWindows : public tellmar::DocumentPageWindows {
 public:
  /// `pages` lists the frame's page windows at the time of the call.
  explicit CFramePageWindows(std::function<std::vector<CChildFrame*>()> pages) : pages_(std::move(pages)) {}

  /// Closes every window of `item`; with `askToSave` a modified page asks
  /// first and Cancel keeps it (false). The windows go once the event in
  /// progress has ended.
  bool ClosePageWindow(CProjectItem& item, bool askToSave) override;
  /// The page reads its file again and every view shows it.
  void ReloadPage(CProjectItem& item) override;

 private:
  std::vector<CChildFrame*> WindowsOf(const CProjectItem& item) const;

  std::function<std::vector<CChildFrame*>()> pages_;
};

}  // namespace shell
