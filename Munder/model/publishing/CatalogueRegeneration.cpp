// The catalogue's answers to publishing.
#include "model/publishing/CatalogueRegeneration.h"

#include "model/catalogue/Catalogue.h"

// Looks up the platform's publisher in the catalogue and gives its default extension, or an empty
// string when none is found.
std::string CCatalogueRegeneration::GetPublisherExtension(const std::string& platformId) {
  const CTransformerInfo* publisher = catalogue_.GetPublishers().Find(platformId);
  return publisher ? publisher->GetDefaultExtension() : std::string();
}
