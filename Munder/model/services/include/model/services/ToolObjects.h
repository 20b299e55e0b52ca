// Creating an insertable tool by its id, as the Tools Explorer does it for the design view.
#pragma once

#include <string>

#include "base/WinTypes.h"

struct IMunderTool;

/// Makes tool objects from the tools registered under the Tools Explorer's
/// registry key. The explorer implements it; tests use FakeToolObjectFactory.
class IToolObjectFactory {
 public:
  virtual ~IToolObjectFactory() = default;
  /// The tool registered as `toolId` (its GUID in braces): the class its
  /// entry names, else the generic tool given the entry's definition file.
  /// TRUE with a counted reference in `*tool`; FALSE with `*tool` null when
  /// the tool cannot be made.
  virtual BOOL CreateToolObject(const std::string& toolId, IMunderTool** tool) = 0;
};

/// CreateToolObject of the installed factory; FALSE (and `*tool` null) when
/// no factory is installed or `tool` is null.
BOOL CreateToolObject(const std::string& toolId, IMunderTool** tool);
