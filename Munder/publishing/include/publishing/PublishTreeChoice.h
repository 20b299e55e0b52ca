// The Publish dialog's choice: a check-box copy of the project tree and the entries it hands the engine.
#pragma once

#include <string>
#include <vector>

#include "base/WinTypes.h"
#include "model/publishing/PublishItem.h"
#include "ui/CheckTree.h"

/// One item of the project tree as the Publish dialog copies it.
struct CPublishSourceNode {
  std::string label;
  IPublishItem* item = nullptr;
  std::vector<CPublishSourceNode> children;
};

/// The project tree the Publish dialog copies: its root (the project), the
/// items below it in tree order and the item selected in it.
class IPublishSource {
 public:
  virtual ~IPublishSource() = default;
  /// The label of the tree's root, which stands for the whole project.
  virtual std::string ProjectName() = 0;
  /// The items right under the root (the device nodes), in tree order.
  virtual const std::vector<CPublishSourceNode>& Roots() = 0;
  /// The tree's selected item, or nullptr (nothing, or the root, selected).
  virtual IPublishItem* Selected() = 0;
  /// The root is the tree's selection.
  virtual bool RootSelected() = 0;
};

/// Which entries the Publish dialog offers and which it starts with checked.
class CPublishTreeChoice {
 public:
  /// Copies the source tree under a root node that has no entry and is
  /// labelled with the project's name (the all-devices node only with
  /// `includeUnpublished`). With `checkListed` the entries of `entries` whose
  /// action is not 0 start checked; otherwise with `fromSelection` the
  /// selected item (the root: everything; the all-devices node or an item of
  /// it: the entries linked into it); otherwise the whole tree.
  void Init(IPublishSource& source, const std::vector<IPublishItem*>& entries, BOOL fromSelection, BOOL checkListed,
            BOOL includeUnpublished);

  tellmar::ui::CheckTree& Tree() { return tree_; }
  const tellmar::ui::CheckTree& Tree() const { return tree_; }
  /// The entry of a node of the tree.
  IPublishItem* ItemOf(int node) const { return items_[static_cast<std::size_t>(node)]; }
  /// Next may be pressed while at least one entry is checked.
  bool CanProceed() const { return tree_.AnyChecked(); }
  /// Empties `entries` and appends every checked entry in tree order, each
  /// with action 1 ("publish").
  void Apply(std::vector<IPublishItem*>& entries) const;

 private:
  void Copy(const CPublishSourceNode& node, int parent);
  void CheckLinkedTo(const std::string& path);

  tellmar::ui::CheckTree tree_;
  std::vector<IPublishItem*> items_;
};
