// A platform's element-attribute descriptions: what the Properties Explorer shows for each element.
#include "model/catalogue/ElementPropertiesDocument.h"

using tellmar::xml::Node;
using tellmar::xml::NodeType;

CElementPropertiesDocument::~CElementPropertiesDocument() { coreAttributes_.clear(); }

HRESULT CElementPropertiesDocument::Load(const std::string& path) {
  hasCoreAttributes_ = false;
  coreAttributes_.clear();
  HRESULT hr = LoadFile(path, FALSE);
  if (hr != S_OK) return hr;
  try {
    auto core = m_pDoc.AsNode().SelectSingleNode("/properties/coreattribs");
    if (!core.ok()) return E_FAIL;
    if (core->IsNull()) return S_OK;
    coreAttributes_ = core->ChildNodes();
    hasCoreAttributes_ = !coreAttributes_.empty();
    return S_OK;
  } catch (...) {
    coreAttributes_.clear();
    return E_OUTOFMEMORY;
  }
}

HRESULT CElementPropertiesDocument::GetElementDescription(const std::string& name, Node& element,
                                                          std::string* displayName) {
  if (!m_bCreated) return E_POINTER;
  try {
    // The children are walked rather than a query built from the tag name,
    // so that no name can change what is looked for.
    const Node root = m_pDoc.Root();
    if (root.IsNull() || root.Name() != "properties") return S_FALSE;
    for (Node child = root.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
      if (child.Type() != NodeType::Element || child.Name() != "element" || !child.HasAttribute("name") ||
          child.GetAttribute("name") != name) {
        continue;
      }
      element = child;
      if (displayName != nullptr && child.HasAttribute("descname")) *displayName = child.GetAttribute("descname");
      return S_OK;
    }
    return S_FALSE;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}
