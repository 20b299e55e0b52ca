// The path of property sources for the shown node, with the platform's cached descriptions.
#include "explorers/PropertyPath.h"

#include <strings.h>

#include "explorers/PropertyDocument.h"
#include "model/catalogue/Catalogue.h"
#include "model/catalogue/PlatformInfo.h"
#include "model/services/ShellServices.h"

using tellmar::xml::Node;
using tellmar::xml::NodeType;

CElementPropertiesDocument* CatalogueAttributeDescriptions(const std::string& platformId) {
  IApplication* app = GetTellmarApp();
  CCatalogue* catalogue = app != nullptr ? app->GetCatalogue() : nullptr;
  if (catalogue == nullptr) return nullptr;
  const CPlatformInfo* platform = catalogue->GetPlatforms().Find(platformId);
  return platform != nullptr ? platform->GetAttributeDescriptions() : nullptr;
}

CPropertyPath::CPropertyPath(DescriptionLookup lookup) : lookup_(std::move(lookup)) {}

CPropertyPath::~CPropertyPath() = default;

void CPropertyPath::DropSources() {
  if (editing_ > 0) {
    for (auto& source : sources_) retired_.push_back(std::move(source));
  }
  sources_.clear();
}

void CPropertyPath::Clear() {
  DropSources();
  document_ = nullptr;
  node_ = Node();
  route_.clear();
}

namespace {

std::vector<size_t> RouteTo(const Node& node) {
  std::vector<size_t> route;
  for (Node at = node; !at.IsNull() && !at.Parent().IsNull(); at = at.Parent()) {
    size_t index = 0;
    for (Node before = at.PreviousSibling(); !before.IsNull(); before = before.PreviousSibling()) ++index;
    route.insert(route.begin(), index);
  }
  return route;
}

Node Follow(Node at, const std::vector<size_t>& route) {
  for (size_t index : route) {
    at = at.FirstChild();
    for (size_t i = 0; i < index && !at.IsNull(); ++i) at = at.NextSibling();
    if (at.IsNull()) break;
  }
  return at;
}

}  // namespace

bool CPropertyPath::FollowCommit() {
  if (document_ == nullptr || node_.IsNull()) return false;
  const Node root = document_->GetDomRoot();
  if (root.IsNull()) return false;
  const Node moved = Follow(root, route_);
  // A commit may parse again only the cards it changed: the document stays,
  // but the node shown can still have been replaced by a new one.
  if (moved.IsNull() || moved == node_ || moved.Name() != node_.Name()) return false;
  Show(document_, moved);
  return true;
}

void CPropertyPath::Show(IPropertyDocument* document, const Node& node) {
  DropSources();
  node_ = node;
  document_ = document;
  route_ = RouteTo(node);
  if (node.IsNull()) return;
  const std::string platformId = document != nullptr ? document->GetPlatformId() : std::string();
  if (descriptions_ == nullptr || strcasecmp(platformId.c_str(), platformId_.c_str()) != 0) {
    descriptions_ = nullptr;
    platformId_.clear();
    // A platform that is not found is looked up again next time.
    if (CElementPropertiesDocument* found = lookup_ ? lookup_(platformId) : nullptr) {
      descriptions_ = found;
      platformId_ = platformId;
    }
  }
  Node current = node;
  if (current.Type() == NodeType::Text || current.Type() == NodeType::CData) current = current.Parent();
  std::vector<std::unique_ptr<CPropertySource>> path;
  for (; !current.IsNull() && current.Type() != NodeType::Document; current = current.Parent()) {
    auto source = CreatePropertySource(current.Type(), current, document);
    if (source == nullptr) continue;
    (void)source->Load(platformId, current, descriptions_);
    path.push_back(std::move(source));
  }
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    (*it)->SetIndent(static_cast<int>(sources_.size()));
    sources_.push_back(std::move(*it));
  }
}

std::string CPropertyPath::ShownText() const {
  // Each piece carries its length, so no text can pass for another's boundary.
  std::string text;
  const auto add = [&text](const std::string& piece) {
    text += std::to_string(piece.size());
    text += ':';
    text += piece;
  };
  for (const auto& source : sources_) {
    add(source->GetName());
    add(source->GetFriendlyName());
    add(source->GetHelp());
    add(std::to_string(source->GetIndent()));
    for (const CPropertyRow* row : source->GetRows()) {
      add(std::to_string(row->GetKind()));
      add(row->GetName());
      add(row->GetValue());
    }
    text += ';';
  }
  return text;
}

template <typename Edit>
bool CPropertyPath::Guarded(Edit edit) {
  // A message of the edit running takes the focus from the grid's editor,
  // which would give its text again: that edit decides alone.
  if (editing_ > 0) return false;
  ++editing_;
  edit();
  const bool rebuilt = FollowCommit();
  if (--editing_ == 0) retired_.clear();
  return rebuilt;
}

bool CPropertyPath::SetRowValue(CPropertyRow& row, const std::string& text) {
  return Guarded([&] { row.SetValue(text); });
}

bool CPropertyPath::DoRowAction(CPropertyRow& row) {
  return Guarded([&] { row.DoAction(); });
}
