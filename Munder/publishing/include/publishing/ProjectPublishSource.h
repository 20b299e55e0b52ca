// The open project's entries as a tree for the Publish dialog, read from the project file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/project/ProjectItemFactory.h"
#include "model/publishing/ProjectPublishItems.h"
#include "publishing/PublishTreeChoice.h"

class CDeviceNodeItem;
class CProjectDocument;
class CProjectItem;

/// Lists every entry of a project, folder by folder in file order, as the
/// project tree shows them, and keeps the items it made (and their
/// publishing entries) for as long as it lives, so a run's results stay
/// readable after the dialogs.
class CProjectPublishSource : public IPublishSource {
 public:
  /// Reads the whole project; `selectedPath` names the selected entry by its
  /// full path (empty: none), `rootSelected` tells that the project's root is
  /// selected instead.
  explicit CProjectPublishSource(CProjectDocument& project, std::string selectedPath = {}, bool rootSelected = false);
  ~CProjectPublishSource() override;

  std::string ProjectName() override;
  const std::vector<CPublishSourceNode>& Roots() override { return roots_; }
  IPublishItem* Selected() override;
  bool RootSelected() override { return rootSelected_; }
  void SetSelectedPath(std::string path) { selectedPath_ = std::move(path); }
  /// The entry whose full path is `path`, or nullptr.
  IPublishItem* Find(const std::string& path);
  /// Every item read, parents before their children.
  const std::vector<std::unique_ptr<CProjectItem>>& Items() const { return items_; }
  /// The project item of an entry made here, or nullptr.
  CProjectItem* ItemOf(IPublishItem* entry);

 private:
  void ReadFolder(int folderId, const std::string& parentPath, CDeviceNodeItem* node,
                  std::vector<CPublishSourceNode>& into);

  CProjectDocument& project_;
  std::string selectedPath_;
  bool rootSelected_;
  CProjectItemFactory factory_;
  std::vector<std::unique_ptr<CProjectItem>> items_;
  CProjectPublishItems entries_;
  std::vector<CPublishSourceNode> roots_;
};
