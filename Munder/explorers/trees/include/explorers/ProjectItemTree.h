// A tree of project items filled one folder level at a time from the project file.
#pragma once

#include <string>

#include "explorers/ItemTree.h"

class CDeviceNodeItem;
class CProjectDocument;
class IProjectItemFactory;

namespace tellmar {

/// The rules of the project item trees over an IItemTree that owns its
/// items' project items: the root, filling a folder on its first
/// expansion, pictures by kind and the folders-first order.
class ProjectItemTree {
 public:
  /// Becomes `tree`'s filler: a folder is filled when it is first expanded
  /// or reached by a walk.
  ProjectItemTree(IItemTree& tree, CProjectDocument& project);
  ~ProjectItemTree();
  ProjectItemTree(const ProjectItemTree&) = delete;
  ProjectItemTree& operator=(const ProjectItemTree&) = delete;

  IItemTree& Tree() { return tree_; }
  CProjectDocument& Project() { return project_; }

  /// Empties the tree, adds the root (the project's name, the project
  /// picture, no project item) and fills its first level from the entries
  /// of the project folder `projectFolder`. The project's item factory at
  /// this moment (CProjectDocument::SetItemFactory) makes the items, also
  /// those of folders filled later.
  void Reset(const std::string& projectName, const std::string& projectFolder);

  /// Adds `item`'s entries below it, each labelled with its name, pictured
  /// by kind and owned by the device node it lies in, then sorts them; a
  /// container added shows an expand button when it holds entries. True
  /// when any was added; false for an item without a project item (other
  /// than the root).
  bool Populate(TreeItem item);

  /// What the tree does before `item` opens, or when a walk first reaches
  /// into it: a folder not filled yet is filled, and loses its expand
  /// button when it holds nothing.
  void OnItemExpanding(TreeItem item);

  /// "\" for the root; else the names from below the root down to `item`,
  /// each after a "\".
  std::string GetItemPath(TreeItem item) const;

  /// The all-devices node met while filling, or nullptr.
  CDeviceNodeItem* GetAllDevicesNode() const { return allDevicesNode_; }
  void ForgetAllDevicesNode() { allDevicesNode_ = nullptr; }
  /// Records a new all-devices node made while the tree is shown.
  void SetAllDevicesNode(CDeviceNodeItem* node) { allDevicesNode_ = node; }

 private:
  void Fill(TreeItem item);

  IItemTree& tree_;
  CProjectDocument& project_;
  TreeItem root_ = 0;
  std::string projectFolder_;
  CDeviceNodeItem* allDevicesNode_ = nullptr;
  IProjectItemFactory* factory_ = nullptr;
};

}  // namespace tellmar
