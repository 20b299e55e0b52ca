// The tree control the project trees build on: wxTreeCtrl seen through the small tree interface.
#include "explorers/wx/BaseTreeCtrl.h"

#include <wx/settings.h>

#include "model/project/ProjectItem.h"

using tellmar::TreeItem;

namespace {

// The project item a tree item carries, deleted with it when the tree owns it.
class ItemData : public wxTreeItemData {
 public:
  ItemData(CProjectItem* item, bool owned) : item_(item), owned_(owned) {}
  ~ItemData() override {
    if (owned_) delete item_;
  }
  CProjectItem* Item() const { return item_; }

 private:
  CProjectItem* item_;
  bool owned_;
};

}  // namespace

// The control seen through the small tree interface.
class CBaseTreeCtrl::Adapter : public tellmar::IItemTree {
 public:
  explicit Adapter(CBaseTreeCtrl& ctrl) : ctrl_(ctrl) {}

  TreeItem GetRootItem() const override { return GetChildItem(0); }

  TreeItem GetChildItem(TreeItem item) const override {
    wxTreeItemIdValue cookie;
    return Handle(ctrl_.GetFirstChild(ParentOf(item), cookie));
  }

  TreeItem GetNextSiblingItem(TreeItem item) const override {
    return item == 0 ? 0 : Handle(ctrl_.GetNextSibling(Id(item)));
  }

  TreeItem GetParentItem(TreeItem item) const override {
    if (item == 0) return 0;
    const wxTreeItemId parent = ctrl_.GetItemParent(Id(item));
    return parent == ctrl_.hiddenRoot_ ? 0 : Handle(parent);
  }

  TreeItem InsertItem(TreeItem parent, const std::string& text, int image, CProjectItem* data) override {
    const wxTreeItemId id =
        ctrl_.AppendItem(ParentOf(parent), wxString::FromUTF8(text), image, image, new ItemData(data, ctrl_.ownsData_));
    if (data != nullptr) ctrl_.MarkItem(id, *data);
    return Handle(id);
  }

  void DeleteItem(TreeItem item) override {
    if (item != 0) ctrl_.Delete(Id(item));
  }

  CProjectItem* GetItemData(TreeItem item) const override {
    if (item == 0) return nullptr;
    const auto* data = static_cast<const ItemData*>(ctrl_.GetItemData(Id(item)));
    return data != nullptr ? data->Item() : nullptr;
  }

  std::string GetItemText(TreeItem item) const override {
    return item == 0 ? std::string() : ctrl_.GetItemText(Id(item)).utf8_string();
  }

  void SetItemText(TreeItem item, const std::string& text) override {
    ctrl_.SetItemText(Id(item), wxString::FromUTF8(text));
  }

  int GetItemImage(TreeItem item) const override { return item == 0 ? -1 : ctrl_.GetItemImage(Id(item)); }

  void SetItemImage(TreeItem item, int image) override {
    ctrl_.SetItemImage(Id(item), image, wxTreeItemIcon_Normal);
    ctrl_.SetItemImage(Id(item), image, wxTreeItemIcon_Selected);
  }

  bool ItemHasChildren(TreeItem item) const override {
    return item != 0 && ctrl_.ItemHasChildren(Id(item));
  }

  void SetItemHasChildren(TreeItem item, bool has) override { ctrl_.SetItemHasChildren(Id(item), has); }

  bool IsExpanded(TreeItem item) const override { return item != 0 && ctrl_.IsExpanded(Id(item)); }

  void Expand(TreeItem item) override {
    if (item != 0) ctrl_.Expand(Id(item));
  }

  void Collapse(TreeItem item) override {
    if (item != 0) ctrl_.Collapse(Id(item));
  }

  TreeItem GetSelection() const override { return Handle(ctrl_.GetSelection()); }

  void SelectItem(TreeItem item) override {
    if (item != 0) ctrl_.SelectItem(Id(item));
  }

  int GetCheckState(TreeItem item) const override {
    if (item == 0 || ctrl_.GetStateImageList() == nullptr) return tellmar::kCheckNone;
    const int state = ctrl_.GetItemState(Id(item));
    return state == wxTREE_ITEMSTATE_NONE ? tellmar::kCheckNone : state + 1;
  }

  void SetCheckState(TreeItem item, int state) override {
    if (item == 0 || ctrl_.GetStateImageList() == nullptr) return;
    // The state pictures start with the unchecked box.
    ctrl_.SetItemState(Id(item), state == tellmar::kCheckNone ? wxTREE_ITEMSTATE_NONE : state - 1);
  }

  void SortChildren(TreeItem parent, const std::function<bool(TreeItem, TreeItem)>& less) override {
    ctrl_.less_ = &less;
    ctrl_.SortChildren(ParentOf(parent));
    ctrl_.less_ = nullptr;
  }

 private:
  wxTreeItemId ParentOf(TreeItem item) const { return item == 0 ? ctrl_.hiddenRoot_ : Id(item); }

  CBaseTreeCtrl& ctrl_;
};

CBaseTreeCtrl::CBaseTreeCtrl(wxWindow* parent, wxWindowID id, bool ownsData, long style)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 style | wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE),
      ownsData_(ownsData),
      tree_(std::make_unique<Adapter>(*this)) {
  hiddenRoot_ = AddRoot("");
}

CBaseTreeCtrl::~CBaseTreeCtrl() = default;

void CBaseTreeCtrl::MarkItem(const wxTreeItemId& id, const CProjectItem& item) {
  // An entry whose file lies outside the project folder (a crafted project
  // file, a folder that links elsewhere) is greyed and slanted: the project
  // commands leave it alone on disk, and the user should see why.
  if (item.IsOutsideProject()) {
    SetItemTextColour(id, wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    wxFont font = GetFont();
    font.SetStyle(wxFONTSTYLE_ITALIC);
    SetItemFont(id, font);
  } else if (item.IsLinked()) {
    SetItemTextColour(id, *wxBLUE);
  }
}

int CBaseTreeCtrl::OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) {
  if (less_ == nullptr) return wxTreeCtrl::OnCompareItems(a, b);
  if ((*less_)(Handle(a), Handle(b))) return -1;
  return (*less_)(Handle(b), Handle(a)) ? 1 : 0;
}
