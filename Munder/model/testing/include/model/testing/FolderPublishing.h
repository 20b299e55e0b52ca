// A folder's files published as the entries of one device node, for tests and benchmarks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/publishing/PublishingEngine.h"

/// An entry to publish with nothing behind it: what publishing sets is kept.
class CPlainPublishItem final : public IPublishItem {
 public:
  DWORD GetType() const override { return type; }
  std::string GetName() const override;
  const std::string& GetFullPath() const override { return path; }
  std::string GetAbsoluteLinkedPath() const override { return {}; }
  std::string GetPlatformID() const override { return "plain"; }
  IPublishItem* GetOwner() override { return owner; }
  CPublishingInfo* GetPublishingInfo() override;
  const std::string& GetPublishDestination() const override { return destination; }
  void SetPublishDestination(const std::string& value) override { destination = value; }
  int GetPublishAction() const override { return action; }
  void SetPublishAction(int value) override { action = value; }
  const std::string& GetPublishMessage() const override { return message; }
  void SetPublishMessage(const std::string& value) override { message = value; }
  int GetPublishResult() const override { return result; }
  void SetPublishResult(int value) override { result = value; }

  DWORD type = 0;
  std::string path;
  IPublishItem* owner = nullptr;
  CPublishingInfo info;  // a device node's
  std::string destination;
  int action = 0;
  std::string message;
  int result = 0;
};

/// Every folder and file below `source` but the hidden ones (names sorted, each folder before
/// what it holds) as the entries of one device node at `source`, published
/// in one pass as the worker runs it, with no dialogs; `regeneration` makes
/// the linked entries (by default none can be made).
class CFolderPublishing {
 public:
  explicit CFolderPublishing(const std::string& source);
  ~CFolderPublishing();

  /// The node's settings: where the pass publishes to.
  CPublishingInfo& NodeInfo() { return items_.front()->info; }
  std::vector<std::unique_ptr<CPlainPublishItem>>& Items() { return items_; }

  /// One pass over every entry; true when each was published.
  bool Publish(IPublishRegeneration* regeneration = nullptr);

 private:
  void AddFolder(const std::string& folder);

  std::vector<std::unique_ptr<CPlainPublishItem>> items_;
};
