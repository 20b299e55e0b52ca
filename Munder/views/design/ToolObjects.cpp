// The tool objects behind the OBJECT elements that inserted tools put into the design view.
#include "views/design/ToolObjects.h"

#include "htmledit/HtmlEditor.h"

using tellmar::htmledit::ElementPtr;

// Remembers which tool stands behind which element, through weak element references that keep no
// element alive, so that a lookup by id can go from the document's element to its tool.
void CToolObjects::AttachToolObject(const ElementPtr& element, IMunderTool* tool) {
  if (!element || tool == nullptr) return;
  std::erase_if(objects_, [](const auto& entry) { return entry.first.expired(); });
  objects_.emplace_back(element, tellmar::com::ComPtr<IMunderTool>(tool));
}

HRESULT CToolObjects::FindToolObject(const std::string& id, IMunderTool** tool) {
  if (tool == nullptr) return E_POINTER;
  *tool = nullptr;
  tellmar::htmledit::HtmlEditor* editor = context_.GetEditor();
  if (editor == nullptr) return E_FAIL;
  for (const ElementPtr& object : editor->GetDocument().ElementsByTagName("object")) {
    if (object->Id() != id || object->ClassName() != "zorvektool") continue;
    for (const auto& [element, held] : objects_) {
      // An expired entry locks to null and so never matches a live element.
      if (element.lock() == object) {
        *tool = held.Get();
        (*tool)->AddRef();
        return S_OK;
      }
    }
    // The first element with this id and class decides: without an attached tool the search ends
    // here, and later duplicates are not tried.
    return E_NOINTERFACE;
  }
  return E_FAIL;
}
