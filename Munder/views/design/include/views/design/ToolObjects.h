// The tool objects behind the OBJECT elements that inserted tools put into the design view.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com/Unknown.h"
#include "htmledit/Node.h"
#include "interfaces/MunderLib.h"
#include "views/design/DesignContext.h"

/// Keeps the tool object that stands for each inserted OBJECT element, for
/// as long as the element lives, and finds it again by the element's id
/// for the Properties Explorer.
class CToolObjects {
 public:
  explicit CToolObjects(IDesignContext& context) : context_(context) {}

  /// Keeps the tool object that stands for an inserted OBJECT element.
  void AttachToolObject(const tellmar::htmledit::ElementPtr& element, IMunderTool* tool);
  /// The tool of the first OBJECT element whose id is `id` and whose class
  /// is "zorvektool" (both exact); E_FAIL when there is none.
  HRESULT FindToolObject(const std::string& id, IMunderTool** tool);

 private:
  IDesignContext& context_;
  std::vector<std::pair<std::weak_ptr<tellmar::htmledit::Element>, tellmar::com::ComPtr<IMunderTool>>> objects_;
};
