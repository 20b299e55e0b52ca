// Test stand-ins for the explorers' services: they record what they are asked and answer as told.
#include "model/testing/FakeExplorers.h"

#include "interfaces/MunderLib.h"
#include "model/support/PathHelpers.h"

// Logs each request before working out its answer from containers the test fills. Opening by path
// goes through FindItem and then OpenItem, so an unknown path leaves no trace in the opened list.
CMunderDoc* FakeProjectTree::OpenItem(CProjectItem* item) {
  opened.push_back(item);
  auto found = documents.find(item);
  return found == documents.end() ? nullptr : found->second;
}

CMunderDoc* FakeProjectTree::OpenFile(const std::string& path) {
  CProjectItem* item = FindItem(path);
  return item ? OpenItem(item) : nullptr;
}

CProjectItem* FakeProjectTree::FindItem(const std::string& path) {
  for (const auto& [itemPath, item] : items) {
    if (itemPath == path) return item;
  }
  return nullptr;
}

void FakeProjectExplorer::ShowProjectProperties(int startPage) {
  propertiesPages.push_back(startPage);
  // Runs after the page is recorded, so the hook already finds it in propertiesPages.
  if (onProjectProperties) onProjectProperties(startPage);
}

std::string FakeProjectExplorer::GetSelectedDeviceNodeName(bool withoutExtension) {
  return withoutExtension ? StripExtension(selectedDeviceNode) : selectedDeviceNode;
}

BOOL FakeProjectExplorer::FindInProject(std::vector<std::unique_ptr<CFindResult>>& results,
                                        const CSearchRequest& request) {
  searches.push_back(request);
  // Results already in the list stay, and the caller owns the copies, so the same hits answer the
  // next search too.
  for (const CFindResult& hit : hits) results.push_back(std::make_unique<CFindResult>(hit));
  return hits.empty() ? FALSE : TRUE;
}

BOOL FakeToolObjectFactory::CreateToolObject(const std::string& toolId, IMunderTool** tool) {
  requests.push_back(toolId);
  *tool = nullptr;
  auto found = tools.find(toolId);
  if (found == tools.end() || found->second == nullptr) return FALSE;
  // The caller receives a reference of its own to release; without this its Release would use up
  // the test's.
  found->second->AddRef();
  *tool = found->second;
  return TRUE;
}
