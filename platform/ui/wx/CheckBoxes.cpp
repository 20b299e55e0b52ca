// Tri-state check boxes on a wxTreeCtrl: the pictures of the boxes and the input that toggles them.
#include "ui/wx/CheckBoxes.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>

#include <memory>
#include <utility>

// Draws the three native box pictures, in the order unchecked, checked, undetermined, and routes
// box clicks and the Space key to one toggle function. White serves as the mask colour, so white
// pixels become transparent.
void AddCheckBoxPictures(wxImageList& pictures, wxWindow& window) {
  const wxSize size = pictures.GetSize();
  const int flags[] = {0, wxCONTROL_CHECKED, wxCONTROL_UNDETERMINED};
  for (int flag : flags) {
    wxBitmap bitmap(size);
    {
      // The inner scope ends the DC and so releases the bitmap before it goes into the list.
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      wxRendererNative::Get().DrawCheckBox(&window, dc, wxRect(1, 1, size.x - 2, size.y - 2), flag);
    }
    pictures.Add(bitmap, *wxWHITE);
  }
}

void BindCheckBoxToggling(wxTreeCtrl& tree, std::function<bool(const wxTreeItemId&)> toggle) {
  auto shared = std::make_shared<std::function<bool(const wxTreeItemId&)>>(std::move(toggle));
  tree.Bind(wxEVT_TREE_STATE_IMAGE_CLICK, [shared](wxTreeEvent& event) { (void)(*shared)(event.GetItem()); });
  tree.Bind(wxEVT_TREE_KEY_DOWN, [shared, &tree](wxTreeEvent& event) {
    // Space is consumed only if the toggle accepts the item; otherwise the tree handles the key
    // itself.
    if (event.GetKeyCode() == WXK_SPACE && (*shared)(tree.GetSelection())) return;
    event.Skip();
  });
}
