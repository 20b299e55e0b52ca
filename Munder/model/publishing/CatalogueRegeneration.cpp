// The catalogue's answers to publishing.
#include "model/publishing/CatalogueRegeneration.h"

#include "model/catalogue/Catalogue.h"

bool CCatalogueRegeneration::FindPlatformDocType(const std::string& platformId, std::string& docType) {
  const CPlatformInfo* platform = catalogue_.GetPlatforms().Find(platformId);
  if (!platform) return false;
  docType = platform->GetDocType();
  return true;
}

std::string CCatalogueRegeneration::GetPublisherExtension(const std::string& platformId) {
  const CTransformerInfo* publisher = catalogue_.GetPublishers().Find(platformId);
  return publisher ? publisher->GetDefaultExtension() : std::string();
}
