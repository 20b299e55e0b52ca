// Tri-state check boxes on a wxTreeCtrl: the pictures of the boxes and the input that toggles them.
#pragma once

#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <functional>

/// The platform's own check boxes as a tree's state pictures, in the order
/// of tellmar::ui::CheckState: unchecked, checked, partly checked.
void AddCheckBoxPictures(wxImageList& pictures, wxWindow& window);

/// A click on an item's box, or Space on the selected item, calls `toggle`
/// with that item. For Space, `toggle` answers whether it took the key;
/// when it did not, the tree handles the key as usual.
void BindCheckBoxToggling(wxTreeCtrl& tree, std::function<bool(const wxTreeItemId&)> toggle);
