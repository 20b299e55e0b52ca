// The open project's entries as a tree for the Publish dialog, read from the project file.
#include "publishing/ProjectPublishSource.h"

#include <algorithm>
#include <filesystem>

#include "explorers/ItemOrder.h"
#include "model/project/ProjectDocument.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItem.h"

CProjectPublishSource::CProjectPublishSource(CProjectDocument& project, std::string selectedPath, bool rootSelected)
    : project_(project), selectedPath_(std::move(selectedPath)), rootSelected_(rootSelected) {
  // The project lists entries through the factory of whoever lists them;
  // ours goes with this object, so the project is not left holding it.
  project_.SetItemFactory(&factory_);
  const std::string folder = std::filesystem::path(project_.GetPathName()).parent_path().string();
  ReadFolder(0, folder, nullptr, roots_);
  project_.SetItemFactory(nullptr);
}

CProjectPublishSource::~CProjectPublishSource() {
  roots_.clear();
  entries_.Clear();
}

void CProjectPublishSource::ReadFolder(int folderId, const std::string& parentPath, CDeviceNodeItem* node,
                                       std::vector<CPublishSourceNode>& into) {
  // The project lists one folder at a time: read this one whole before
  // going down into its containers.
  std::vector<CProjectItem*> listed;
  CProjectItem* item = nullptr;
  for (int end = project_.FindFirstEntry(folderId, item, parentPath); end == 0;
       end = project_.FindNextEntry(item, parentPath)) {
    items_.emplace_back(item);
    listed.push_back(item);
  }
  project_.EndEntryEnumeration();
  // The dialog copies the project trees as the user sees them: device nodes,
  // folders and files, each by name.
  std::stable_sort(listed.begin(), listed.end(), [](const CProjectItem* a, const CProjectItem* b) {
    return tellmar::CompareItemKeys(a->GetType(), a->GetName(), b->GetType(), b->GetName()) < 0;
  });
  for (CProjectItem* entry : listed) {
    auto* ownNode = dynamic_cast<CDeviceNodeItem*>(entry);
    CDeviceNodeItem* owner = ownNode ? ownNode : node;
    if (!ownNode) entry->SetOwner(owner);
    CPublishSourceNode copy;
    copy.label = entry->GetName();
    copy.item = entries_.For(*entry);
    if ((entry->GetType() & kTypeContainer) != 0) {
      ReadFolder(entry->GetEntryId(), entry->GetFullPath(), owner, copy.children);
    }
    into.push_back(std::move(copy));
  }
}

IPublishItem* CProjectPublishSource::Find(const std::string& path) {
  for (auto& item : items_) {
    if (item->GetFullPath() == path) return entries_.For(*item);
  }
  return nullptr;
}

std::string CProjectPublishSource::ProjectName() { return project_.GetProjectName(); }

IPublishItem* CProjectPublishSource::Selected() { return selectedPath_.empty() ? nullptr : Find(selectedPath_); }

CProjectItem* CProjectPublishSource::ItemOf(IPublishItem* entry) {
  auto* projectEntry = dynamic_cast<CProjectPublishItem*>(entry);
  return projectEntry ? &projectEntry->Item() : nullptr;
}
