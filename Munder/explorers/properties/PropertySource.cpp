// Property sources: choosing a source for a node and building its rows from the attribute descriptions.
#include "explorers/PropertySource.h"

#include <strings.h>

#include "model/catalogue/ElementPropertiesDocument.h"

using tellmar::xml::Node;
using tellmar::xml::NodeType;

// The rows handed over still belong to this source, so their pointers are good only while it
// lives.
void CPropertySource::AddRows(IPropertyRowList& grid) const {
  grid.Reset();
  for (CPropertyRow* row : GetRows()) grid.AddRow(row);
}

// A missing description is no failure: the element is still listed under its tag name, with no
// rows. Only a null node is refused.
HRESULT CElementPropertySource::Load(const std::string& /*platformId*/, const Node& node,
                                     CElementPropertiesDocument* descriptions) {
  if (node.IsNull()) return E_FAIL;
  name_ = node.Name();
  if (name_.empty()) name_ = "Unknown";
  Node description;
  if (descriptions != nullptr && descriptions->GetElementDescription(name_, description, &friendlyName_) == S_OK) {
    help_ = descriptions->GetValueString(description, "help", "");
    std::vector<Node> own;
    for (const Node& child : description.ChildNodes()) {
      if (child.Type() == NodeType::Element && child.Name() == "attribute") own.push_back(child);
    }
    // The element's own attributes go in before the core ones, and the rows keep that order.
    AddAttributeRows(*descriptions, own, node);
    if (descriptions->HasCoreAttributes()) AddAttributeRows(*descriptions, descriptions->GetCoreAttributes(), node);
  }
  if (friendlyName_.empty()) friendlyName_ = name_;
  return S_OK;
}

void CElementPropertySource::AddAttributeRows(CElementPropertiesDocument& descriptions, const std::vector<Node>& list,
                                              const Node& element) {
  for (const Node& description : list) {
    auto row = std::make_unique<CAttributeRow>(document_);
    // LoadDescription refuses a description that has no name or whose type matches no row kind;
    // such a row is dropped here and never reaches the grid.
    if (row->LoadDescription(descriptions, description, element)) rows_.push_back(std::move(row));
  }
}

std::vector<CPropertyRow*> CElementPropertySource::GetRows() const {
  std::vector<CPropertyRow*> rows;
  for (const auto& row : rows_) rows.push_back(row.get());
  return rows;
}

// The names are set before the node type is checked, so a node that is not an element still leaves
// the source with a name, but loaded_ stays false and GetRows gives nothing. An id whose tool is
// not found does not fail the load: the row looks for it again when its action runs.
HRESULT CToolObjectPropertySource::Load(const std::string& /*platformId*/, const Node& node,
                                        CElementPropertiesDocument* /*descriptions*/) {
  if (node.IsNull()) return E_FAIL;
  friendlyName_ = node.Name();
  if (friendlyName_.empty()) friendlyName_ = "Object";
  name_ = friendlyName_;
  if (node.Type() != NodeType::Element) return E_NOINTERFACE;
  row_.Init(node.GetAttribute("id"));
  loaded_ = true;
  return S_OK;
}

std::vector<CPropertyRow*> CToolObjectPropertySource::GetRows() const {
  if (!loaded_) return {};
  return {&row_};
}

HRESULT CMarkupNodePropertySource::Load(const std::string& /*platformId*/, const Node& node,
                                        CElementPropertiesDocument* /*descriptions*/) {
  if (node.IsNull()) return E_FAIL;
  name_ = type_ == NodeType::Comment ? "Comment" : "Processing Instruction";
  // Init returns true only when the page's script library recognises the contents as a server
  // script; the row then holds the decoded script instead of the raw text, and the source is named
  // to match.
  if (row_.Init(node)) name_ = "Script";
  friendlyName_ = name_;
  loaded_ = true;
  return S_OK;
}

std::vector<CPropertyRow*> CMarkupNodePropertySource::GetRows() const {
  if (!loaded_) return {};
  return {&row_};
}

// Chooses by `type` and returns null for kinds that have no properties of their own, such as text
// or the document node; CPropertyPath::Show skips those.
std::unique_ptr<CPropertySource> CreatePropertySource(NodeType type, const Node& node, IPropertyDocument* document) {
  switch (type) {
    case NodeType::Element:
      // Tag and class are compared without case and the class as a whole: <OBJECT
      // class="ZorvekTool"> gets the tool source, while an object with a second class name beside
      // it is shown as an ordinary element.
      if (node.Type() == NodeType::Element && strcasecmp(node.Name().c_str(), "object") == 0 &&
          strcasecmp(node.GetAttribute("class").c_str(), "zorvektool") == 0) {
        return std::make_unique<CToolObjectPropertySource>(document);
      }
      return std::make_unique<CElementPropertySource>(document);
    case NodeType::ProcessingInstruction:
    case NodeType::Comment: return std::make_unique<CMarkupNodePropertySource>(type, document);
    default: return nullptr;
  }
}
