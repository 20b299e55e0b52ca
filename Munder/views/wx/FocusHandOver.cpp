// Handing the keyboard focus to a page view without pulling it out of a dialog.
#include "views/wx/FocusHandOver.h"

#include <wx/dialog.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/window.h>

bool MayTakeFocusFrom(wxWindow* focus, wxWindow& window) {
  if (focus == nullptr) return true;
  // A text field the user types in (a Properties Explorer value, a find
  // field) keeps the focus: its own commits reload the page behind it.
  if (dynamic_cast<wxTextEntry*>(focus) != nullptr) return false;
  wxWindow* focusTop = wxGetTopLevelParent(focus);
  wxWindow* ownTop = wxGetTopLevelParent(&window);
  if (focusTop == ownTop) return true;
  // A floating bar is a frame of its own whose parent is the main window.
  if (focusTop == nullptr || dynamic_cast<wxDialog*>(focusTop) != nullptr) return false;
  wxWindow* owner = focusTop->GetParent();
  return owner != nullptr && wxGetTopLevelParent(owner) == ownTop;
}

void TakeFocusWithinMainWindow(wxWindow& window) {
  if (MayTakeFocusFrom(wxWindow::FindFocus(), window)) window.SetFocus();
}
