// What publishing needs from the linked entries and the platform catalogue.
#pragma once

#include <string>

#include "base/HResult.h"

class IPublishItem;

/// Regenerates linked entries and answers the catalogue questions of
/// publishing. Called on the publishing worker thread while the
/// user-interface thread may transform pages or convert images too: an
/// implementation guards its shared transforms and image component.
class IPublishRegeneration {
 public:
  virtual ~IPublishRegeneration() = default;
  /// The mark-up of a linked page made for its platform, as it is published:
  /// no-break spaces and soft hyphens written as entities and the platform's
  /// own DOCTYPE in place. 0 with `text` set, otherwise the failing step's
  /// result.
  virtual int GeneratePublishedPageMarkup(IPublishItem& item, std::string& text) = 0;
  /// Converts a linked image again into the entry's own file; S_OK or the
  /// failing step's result.
  virtual HRESULT ConvertImageItem(IPublishItem& item) = 0;
  /// Copies the source of a linked file over the entry's own file, whole or
  /// not at all; S_OK or the failure (a missing source included).
  virtual HRESULT CopyLinkedFile(IPublishItem& item) = 0;
  /// The default extension (with its dot) of the platform's publisher, with
  /// fall-back to parent platforms; empty when there is none.
  virtual std::string GetPublisherExtension(const std::string& platformId) = 0;
};
