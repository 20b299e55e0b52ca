// The tree control the project trees build on: wxTreeCtrl seen through the small tree interface.
#include "explorers/wx/BaseTreeCtrl.h"

#include <wx/settings.h>

#include <cstddef>

#include "base/VisibleText.h"

#include "model/project/ProjectItem.h"
#include "model/project/ProjectPaths.h"

using tellmar::TreeItem;

namespace {

// The project item a tree item carries, deleted with it when the tree owns
// it, and where the item last stood among its siblings.
class ItemData : public wxTreeItemData {
 public:
  ItemData(CProjectItem* item, bool owned) : item_(item), owned_(owned) {}
  ~ItemData() override {
    if (owned_) delete item_;
  }
  CProjectItem* Item() const { return item_; }
  std::size_t Position() const { return position_; }
  void SetPosition(std::size_t position) { position_ = position; }

 private:
  CProjectItem* item_;
  std::size_t position_ = 0;
  bool owned_;
};

}  // namespace

// The control seen through the small tree interface.
class CBaseTreeCtrl::Adapter : public tellmar::IItemTree {
 public:
  explicit Adapter(CBaseTreeCtrl& ctrl) : ctrl_(ctrl) {}

  TreeItem GetRootItem() const override { return PeekChildItem(0); }

  TreeItem PeekChildItem(TreeItem item) const override {
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = ctrl_.GetFirstChild(ParentOf(item), cookie);
    SetPosition(first, 0);
    return Handle(first);
  }

  // The control finds a next sibling by searching its parent's children
  // from the start, which makes every walk along n siblings take n * n / 2
  // steps. Each item remembers its place instead: the child at that place
  // is asked for, checked to be the item (the tree may have changed since)
  // and its neighbour taken; only a stale place costs one pass over the
  // siblings, which puts every place right again.
  TreeItem GetNextSiblingItem(TreeItem item) const override {
    if (item == 0) return 0;
    const wxTreeItemId id = Id(item);
    const wxTreeItemId parent = ctrl_.GetItemParent(id);
    if (!parent.IsOk()) return 0;
    if (const ItemData* data = DataOf(id)) {
      wxTreeItemIdValue cookie = reinterpret_cast<wxTreeItemIdValue>(data->Position());
      if (ctrl_.GetNextChild(parent, cookie) == id) {
        const wxTreeItemId next = ctrl_.GetNextChild(parent, cookie);
        SetPosition(next, data->Position() + 1);
        return Handle(next);
      }
    }
    wxTreeItemIdValue cookie;
    std::size_t position = 0;
    bool found = false;
    wxTreeItemId next;
    for (wxTreeItemId child = ctrl_.GetFirstChild(parent, cookie); child.IsOk();
         child = ctrl_.GetNextChild(parent, cookie), ++position) {
      SetPosition(child, position);
      if (found && !next.IsOk()) next = child;
      found = found || child == id;
    }
    return Handle(next);
  }

  TreeItem GetParentItem(TreeItem item) const override {
    if (item == 0) return 0;
    const wxTreeItemId parent = ctrl_.GetItemParent(Id(item));
    return parent == ctrl_.hiddenRoot_ ? 0 : Handle(parent);
  }

  TreeItem InsertItem(TreeItem parent, const std::string& text, int image, CProjectItem* data) override {
    const wxTreeItemId under = ParentOf(parent);
    auto* itemData = new ItemData(data, ctrl_.ownsData_);
    itemData->SetPosition(ctrl_.GetChildrenCount(under, false));
    const wxTreeItemId id = ctrl_.AppendItem(under, Shown(text), image, image, itemData);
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

  void SetItemText(TreeItem item, const std::string& text) override { ctrl_.SetItemText(Id(item), Shown(text)); }

  int GetItemImage(TreeItem item) const override { return item == 0 ? -1 : ctrl_.GetItemImage(Id(item)); }

  void SetItemImage(TreeItem item, int image) override {
    ctrl_.SetItemImage(Id(item), image, wxTreeItemIcon_Normal);
    ctrl_.SetItemImage(Id(item), image, wxTreeItemIcon_Selected);
  }

  bool ItemHasChildren(TreeItem item) const override { return item != 0 && ctrl_.ItemHasChildren(Id(item)); }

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

  // Only ours carry a place; the hidden root carries nothing.
  const ItemData* DataOf(const wxTreeItemId& id) const {
    return id.IsOk() && id != ctrl_.hiddenRoot_ ? static_cast<const ItemData*>(ctrl_.GetItemData(id)) : nullptr;
  }

  void SetPosition(const wxTreeItemId& id, std::size_t position) const {
    if (auto* data = const_cast<ItemData*>(DataOf(id))) data->SetPosition(position);
  }

  // A name that bidirectional or invisible characters would disguise shows them written out.
  static wxString Shown(const std::string& text) { return wxString::FromUTF8(tellmar::VisibleText(text)); }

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
  // Filling a folder marks all its entries at once: the folders on disk are
  // looked up once for them all, and looked up afresh after this turn of
  // the event loop.
  const std::string folder = item.ProjectFolder();
  if (!insideCheck_ || insideCheck_->GetFolder() != folder) {
    if (!insideCheck_) CallAfter([this] { insideCheck_.reset(); });
    insideCheck_.emplace(folder);
  }
  if (!insideCheck_->Contains(item.GetFullPath())) {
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
