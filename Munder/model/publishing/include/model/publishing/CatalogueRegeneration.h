// The catalogue's answer to publishing: a platform's publisher's extension.
#pragma once

#include <string>

#include "model/publishing/PublishRegeneration.h"

class CCatalogue;

/// The catalogue half of the publishing seam, over the application's
/// catalogue (read-only after start-up, so any thread may ask). The linked
/// entries' half is left to the class that knows the project items.
class CCatalogueRegeneration : public IPublishRegeneration {
 public:
  explicit CCatalogueRegeneration(const CCatalogue& catalogue) : catalogue_(catalogue) {}

  /// The DefaultExtension of the publisher of the platform or of its nearest
  /// parent; empty when there is none.
  std::string GetPublisherExtension(const std::string& platformId) override;

 private:
  const CCatalogue& catalogue_;
};
