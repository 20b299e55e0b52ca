// Making the project item of a project file's entry from its Type flags.
#include "model/project/ProjectItemFactory.h"

#include <memory>

#include "model/project/ProjectFileItem.h"
#include "model/project/ProjectFolderItem.h"

namespace {

std::unique_ptr<CProjectItem> MakeKind(CProjectDocument& project, DWORD type) {
  if ((type & kTypePage) != 0) {
    if ((type & kTypeKept) != 0) return std::make_unique<CProjectFlaggedPageItem>(project);
    return std::make_unique<CProjectPageItem>(project);
  }
  if ((type & kTypeFolder) != 0) {
    if ((type & kTypeDeviceNode) != 0) {
      if ((type & kTypeAllDevices) != 0) return std::make_unique<CUnpublishedDeviceNodeItem>(project);
      return std::make_unique<CDeviceNodeItem>(project);
    }
    if ((type & kTypeKept) != 0) return std::make_unique<CProjectFlaggedFolderItem>(project);
    return std::make_unique<CProjectFolderItem>(project);
  }
  // A plain file is made as a page; its Type read from the entry keeps 0x1 alone.
  if ((type & kTypeFile) != 0) return std::make_unique<CProjectPageItem>(project);
  return nullptr;
}

}  // namespace

CProjectItem* CProjectItemFactory::CreateItem(CProjectDocument& project, const tellmar::xml::Node& entry,
                                              const std::string& parentPath) {
  const DWORD type = static_cast<DWORD>(project.GetValueInt(entry, "Type", 0));
  std::unique_ptr<CProjectItem> item = MakeKind(project, type);
  if (item) item->Attach(entry, parentPath);
  return item.release();
}
