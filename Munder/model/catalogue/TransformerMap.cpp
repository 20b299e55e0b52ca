// The transformer catalogues: publishers and importers by platform id, each with its compiled style sheet.
#include "model/catalogue/TransformerMap.h"

#include "CatalogueRegistry.h"
#include "model/catalogue/StyleSheetCache.h"

using namespace tellmar::catalogue;

CTransformerInfo::CTransformerInfo() = default;
CTransformerInfo::~CTransformerInfo() = default;

HRESULT CTransformerInfo::Load(HKEY key, const CTransformSetup& setup) {
  const auto xslTemplate = ReadText(key, "XSLTemplate");
  const auto defaultExtension = ReadText(key, "DefaultExtension");
  const auto displayName = ReadText(key, "DisplayName");
  const auto platformId = ReadText(key, "PlatformID");
  if (!xslTemplate || !defaultExtension || !displayName || !platformId) return E_FAIL;
  xslTemplate_ = InstallPathOf(*xslTemplate);
  defaultExtension_ = *defaultExtension;
  displayName_ = *displayName;
  platformId_ = *platformId;
  return transform_.Load(*this, setup);
}

BOOL CTransformerMap::Load(HKEY key, const CTransformSetup& setup) {
  int added = 0;
  if (setup.sheets != nullptr) {
    LoadLevel(key, setup, added);
  } else {
    // Transformers of this map that name one file share its sheet.
    CTransformSetup shared = setup;
    shared.sheets = std::make_shared<CStyleSheetCache>();
    LoadLevel(key, shared, added);
  }
  return added > 0 ? TRUE : FALSE;
}

void CTransformerMap::LoadLevel(HKEY key, const CTransformSetup& setup, int& added) {
  ForEachSubkey(key, [&](const std::string&, HKEY subkey) {
    auto info = std::make_unique<CTransformerInfo>();
    if (info->Load(subkey, setup) == S_OK) {
      const std::string id = info->GetPlatformId();
      map_[id] = std::move(info);
      ++added;
    }
    LoadLevel(subkey, setup, added);
  });
}

CTransformerInfo* CTransformerMap::Find(const std::string& platformId) const {
  std::string id = platformId;
  while (!id.empty()) {
    // A sheet that does not parse or compile leaves its transformer out, as
    // if it had never been registered.
    auto it = map_.find(id);
    if (it != map_.end() && it->second->GetTransform().Compile() == S_OK) return it->second.get();
    id = ParentPlatformId(id);
  }
  return nullptr;
}

void CTransformerMap::SetProjectPath(const std::optional<std::string>& path) {
  for (auto& [id, info] : map_) info->GetTransform().SetProjectPath(path);
}
