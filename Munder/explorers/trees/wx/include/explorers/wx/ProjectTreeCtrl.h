// The project item tree and the Project tab's tree on wxTreeCtrl: lazy filling, pictures, rename in place.
#pragma once

#include <functional>
#include <memory>

#include "explorers/ProjectItemTree.h"
#include "explorers/ProjectTreeRename.h"
#include "explorers/wx/BaseTreeCtrl.h"

class CProjectDocument;

/// A tree of project items that owns them, fills a folder on its first
/// expansion and shows the kinds' pictures.
class CProjectItemTreeCtrl : public CBaseTreeCtrl {
 public:
  CProjectItemTreeCtrl(wxWindow* parent, wxWindowID id, CProjectDocument& project, long style = 0);
  ~CProjectItemTreeCtrl() override;

  tellmar::ProjectItemTree& Items() { return items_; }

 private:
  void OnItemExpanding(wxTreeEvent& event);

  std::unique_ptr<wxImageList> images_;
  tellmar::ProjectItemTree items_;
};

/// The Project tab's tree: renames in place (the root renames the project),
/// refuses editing the all-devices node and linked items, and hands the
/// items the user opens (double click, Enter) to `onOpen`.
class CProjectTreeCtrl : public CProjectItemTreeCtrl {
 public:
  CProjectTreeCtrl(wxWindow* parent, wxWindowID id, CProjectDocument& project, tellmar::RenameHooks hooks);

  std::function<void(tellmar::TreeItem)> onOpen;

 private:
  void OnBeginLabelEdit(wxTreeEvent& event);
  void OnEndLabelEdit(wxTreeEvent& event);
  void OnActivated(wxTreeEvent& event);

  tellmar::RenameHooks hooks_;
};
