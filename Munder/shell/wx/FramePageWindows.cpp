// The page windows of the main frame as the project commands close and reload them.
#include "shell/wx/FramePageWindows.h"

#include <wx/app.h>

#include <filesystem>

#include "model/project/ProjectItem.h"
#include "shell/wx/ChildFrame.h"

namespace shell {
namespace {

std::string Normal(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

}  // namespace

std::vector<CChildFrame*> CFramePageWindows::WindowsOf(const CProjectItem& item) const {
  std::vector<CChildFrame*> found;
  if (!pages_) return found;
  const std::string path = Normal(item.GetFullPath());
  for (CChildFrame* page : pages_()) {
    CMunderDoc& document = page->GetDocument();
    // A page opened by path (not from the tree) has an item of its own.
    if (document.GetItem() == &item || Normal(document.GetPathName()) == path) found.push_back(page);
  }
  return found;
}

bool CFramePageWindows::ClosePageWindow(CProjectItem& item, bool askToSave) {
  for (CChildFrame* page : WindowsOf(item)) {
    if (!page->CloseFrame(askToSave)) return false;
    // Closing with the question schedules the window's end itself.
    if (!askToSave && wxTheApp != nullptr) wxTheApp->ScheduleForDestruction(page);
  }
  return DocumentPageWindows::ClosePageWindow(item, askToSave);
}

void CFramePageWindows::ReloadPage(CProjectItem& item) {
  const std::vector<CChildFrame*> pages = WindowsOf(item);
  if (pages.empty()) return DocumentPageWindows::ReloadPage(item);
  for (CChildFrame* page : pages) {
    if (!page->GetDocument().IsLoaded()) continue;
    (void)page->GetDocument().LoadPage();
    page->UpdateAllViews(nullptr, 0, nullptr);
  }
}

}  // namespace shell
