// Handing the keyboard focus to a page view without pulling it out of a dialog.
#pragma once

class wxWindow;

/// The focus may move to `window`: nothing has it, or it is in `window`'s
/// own top-level window or in one of that window's floating bars, and not in
/// a text field. Focus in a text field (a Properties Explorer value), in a
/// dialog (the find sheet among them) or in another frame stays there.
bool MayTakeFocusFrom(wxWindow* focus, wxWindow& window);

/// `window` takes the keyboard focus when MayTakeFocusFrom allows it.
void TakeFocusWithinMainWindow(wxWindow& window);
