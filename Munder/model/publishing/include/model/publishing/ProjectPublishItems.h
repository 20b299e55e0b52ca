// Project items as publishing sees them, and their linked entries regenerated for publishing.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "model/publishing/CatalogueRegeneration.h"
#include "model/publishing/PublishItem.h"

class CProjectItem;

/// One project item as a publishing entry: its fields and publishing
/// members are the item's own, so the summaries read them on the item.
class CProjectPublishItem final : public IPublishItem {
 public:
  /// `owner`: the entry of the item's device node (unused for a node itself).
  CProjectPublishItem(CProjectItem& item, IPublishItem* owner) : item_(item), owner_(owner) {}

  CProjectItem& Item() const { return item_; }

  DWORD GetType() const override;
  std::string GetName() const override;
  const std::string& GetFullPath() const override;
  std::string GetAbsoluteLinkedPath() const override;
  std::string GetPlatformID() const override;
  IPublishItem* GetOwner() override;
  CPublishingInfo* GetPublishingInfo() override;
  const std::string& GetPublishDestination() const override;
  void SetPublishDestination(const std::string& destination) override;
  int GetPublishAction() const override;
  void SetPublishAction(int action) override;
  const std::string& GetPublishMessage() const override;
  void SetPublishMessage(const std::string& message) override;
  int GetPublishResult() const override;
  void SetPublishResult(int result) override;

 private:
  CProjectItem& item_;
  IPublishItem* owner_;
};

/// The publishing entries of project items, one per item, made on first
/// use (a device node's with it) and kept while this object lives: the
/// Publish dialog fills the engine's list with them, the summaries reach the
/// items through Item(). Used on the user-interface thread.
class CProjectPublishItems {
 public:
  /// The entry of `item`; the same object every time.
  IPublishItem* For(CProjectItem& item);
  /// Forgets every entry (when the project closes).
  void Clear() { entries_.clear(); }

 private:
  std::map<const CProjectItem*, std::unique_ptr<CProjectPublishItem>> entries_;
};

/// Regenerates linked project items for publishing through the linked
/// entries' own operations (model/project/LinkedEntries.h), which are safe on the
/// publishing thread, and answers from the application's catalogue.
/// Entries that are not CProjectPublishItem fail with E_INVALIDARG.
class CProjectItemRegeneration : public CCatalogueRegeneration {
 public:
  using CCatalogueRegeneration::CCatalogueRegeneration;
  int GeneratePublishedPageMarkup(IPublishItem& item, std::string& text) override;
  HRESULT ConvertImageItem(IPublishItem& item) override;
  HRESULT CopyLinkedFile(IPublishItem& item) override;
};
