// Creating the tool object for one insertion from the tool's registry entry.
#pragma once

#include "model/services/ToolObjects.h"

/// The Tools Explorer's tool factory, which the shell installs for the design view.
class CToolObjectFactory final : public IToolObjectFactory {
 public:
  /// The tool keyed `toolId`: an object of the class its "Object" value names, asked for
  /// IMunderTool; or, without "Object", a generic tool given the tool's GUID and its
  /// definition file ("XMLFile" as it stands when absolute, else below the install
  /// folder's Tools folder). TRUE with one reference in `*tool`; FALSE with `*tool` NULL
  /// when the class cannot be made, the definition cannot be loaded or holds no such tool,
  /// or the object is no tool.
  BOOL CreateToolObject(const std::string& toolId, IMunderTool** tool) override;
};

/// Where a generic tool's definition file is: `xmlFile` (stored paths may hold '\') as it
/// stands when absolute, else the install folder followed by "/Tools/" and `xmlFile`.
std::string ToolDefinitionPath(const std::string& xmlFile);
