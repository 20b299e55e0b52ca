// The tree control the project trees build on: wxTreeCtrl seen through the small tree interface.
#pragma once

#include <wx/treectrl.h>

#include <functional>
#include <memory>
#include <optional>

#include "explorers/ItemTree.h"
#include "model/project/ProjectPaths.h"

/// A wxTreeCtrl that the project trees' rules reach through Tree(), an
/// IItemTree. Its own root is hidden, so the tree may hold several
/// top-level items. With `ownsData` it deletes an item's project item with
/// the tree item.
class CBaseTreeCtrl : public wxTreeCtrl {
 public:
  CBaseTreeCtrl(wxWindow* parent, wxWindowID id, bool ownsData, long style = 0);
  ~CBaseTreeCtrl() override;

  tellmar::IItemTree& Tree() { return *tree_; }
  const tellmar::IItemTree& Tree() const { return *tree_; }

  static wxTreeItemId Id(tellmar::TreeItem item) { return wxTreeItemId(reinterpret_cast<void*>(item)); }
  static tellmar::TreeItem Handle(const wxTreeItemId& id) { return reinterpret_cast<tellmar::TreeItem>(id.GetID()); }

 protected:
  /// Linked items are drawn in blue; items outside the project folder grey
  /// and slanted.
  void MarkItem(const wxTreeItemId& id, const CProjectItem& item);
  int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) override;

 private:
  class Adapter;
  friend class Adapter;

  bool ownsData_;
  wxTreeItemId hiddenRoot_;
  const std::function<bool(tellmar::TreeItem, tellmar::TreeItem)>* less_ = nullptr;
  std::unique_ptr<tellmar::IItemTree> tree_;
  std::optional<CInsideFolderCheck> insideCheck_;  // while items are being added
};
