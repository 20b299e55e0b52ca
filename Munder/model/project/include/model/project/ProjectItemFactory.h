// Making the project item of a project file's entry from its Type flags.
#pragma once

#include <string>

#include "model/project/ProjectDocument.h"

/// The item factory the project tree gives the project while it lists folders.
class CProjectItemFactory : public IProjectItemFactory {
 public:
  /// The kind by the entry's Type (0 when missing): with 0x20 a page (flagged
  /// with 0x1000); else with 0x10 a device node with 0x100 (the all-devices
  /// node with 0x200 too) or else a folder (flagged with 0x1000); else with
  /// 0x1 a page-kind item keeping Type 0x1; else none. The item is attached
  /// to `entry` under `parentPath`; the caller owns it and sets its owner.
  CProjectItem* CreateItem(CProjectDocument& project, const tellmar::xml::Node& entry,
                           const std::string& parentPath) override;
};
