// Find in Project: matching one page's text and walking the project tree's pages.
#include "explorers/ProjectFind.h"

#include <utility>

#include "explorers/PageSearch.h"
#include "explorers/TreeWalk.h"
#include "model/page/MunderDoc.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItem.h"

namespace tellmar {

bool ReadPageTextForSearch(CProjectItem& page, DWORD flags, std::string& text) {
  CMunderDoc* document = page.GetOpenFlag() ? page.GetOpenDocument() : nullptr;
  if (document != nullptr && document->IsLoaded()) {
    if ((flags & SEARCH_MARKUP) != 0) return document->GetMarkup(text) != FALSE;
    return SUCCEEDED(document->GetXmlDocument().GetXml(text));
  }
  return ReadPageFileForSearch(page.GetFullPath(), text);
}

TreeItem FindStartItem(const IItemTree& tree, DWORD flags) {
  if ((flags & SEARCH_DEVICE_NODE) == 0) return 0;
  const TreeItem selection = tree.GetSelection();
  CProjectItem* item = selection != 0 ? tree.GetItemData(selection) : nullptr;
  CDeviceNodeItem* owner = item != nullptr ? item->GetOwner() : nullptr;
  if (owner == nullptr) return 0;
  return FindItem(tree, owner->GetFullPath(), 0, true);
}

BOOL FindInProjectTree(const IItemTree& tree, TreeItem start, const CSearchRequest& request,
                       const PageTextSource& textOf, std::vector<std::unique_ptr<CFindResult>>& results) {
  const size_t before = results.size();
  if ((request.flags & SEARCH_RESOURCES) != 0 || request.findText.empty()) return FALSE;
  std::string text;
  Traverse(
      tree, start,
      [&](TreeItem treeItem) {
        CProjectItem* page = tree.GetItemData(treeItem);
        if (page == nullptr || (page->GetType() & kTypePage) == 0) return true;
        text.clear();
        if (!textOf(*page, request.flags, text) || text.empty()) return true;
        std::vector<TextHit> hits = FindInText(text, request.findText, request.flags);
        if (hits.empty()) return true;
        AddFindResults(std::move(hits), request, page, page->GetProjectRelativePath(), page->GetFullPath(), results);
        return true;
      },
      true);
  return results.size() > before ? TRUE : FALSE;
}

}  // namespace tellmar
