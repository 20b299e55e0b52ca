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
}

void CPropertyPath::Show(IPropertyDocument* document, const Node& node) {
  DropSources();
  node_ = node;
  document_ = document;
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

template <typename Edit>
void CPropertyPath::Guarded(Edit edit) {
  ++editing_;
  edit();
  if (--editing_ == 0) retired_.clear();
}

void CPropertyPath::SetRowValue(CPropertyRow& row, const std::string& text) {
  Guarded([&] { row.SetValue(text); });
}

void CPropertyPath::DoRowAction(CPropertyRow& row) {
  Guarded([&] { row.DoAction(); });
}
