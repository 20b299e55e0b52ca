// wxWidgets keys and modifiers as the editing component's key codes.
#pragma once

#include <wx/event.h>

#include "htmledit/Events.h"

namespace tellmar::htmledit {

/// The component's key code for a wx key code (navigation and editing keys
/// by their own numbers, letters and digits as themselves); 0 when none.
int KeyCodeOf(int wxKeyCode);

/// Alt with a letter or digit and without Ctrl: a menu bar key, which the
/// page neither types nor counts as an edit.
bool IsMenuKey(const wxKeyEvent& event);

/// Shift, Ctrl and Alt of a key or mouse state.
Modifiers ModifiersOf(const wxKeyboardState& state);

}  // namespace tellmar::htmledit
