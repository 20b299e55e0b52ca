// wxWidgets keys as the editing component's key codes.
#include "KeyMap.h"

#include <wx/defs.h>

namespace tellmar::htmledit {

int KeyCodeOf(int k) {
  // Comes before the range tests because codes such as WXK_TAB and WXK_DELETE are below 128 and
  // would otherwise reach the last line.
  switch (k) {
    case WXK_BACK: return keys::kBack;
    case WXK_TAB: return keys::kTab;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return keys::kReturn;
    case WXK_SHIFT: return keys::kShift;
    case WXK_CONTROL: return keys::kControl;
    case WXK_ALT: return keys::kAlt;
    case WXK_ESCAPE: return keys::kEscape;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: return keys::kPageUp;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: return keys::kPageDown;
    case WXK_END:
    case WXK_NUMPAD_END: return keys::kEnd;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: return keys::kHome;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: return keys::kLeft;
    case WXK_UP:
    case WXK_NUMPAD_UP: return keys::kUp;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return keys::kRight;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return keys::kDown;
    case WXK_INSERT:
    case WXK_NUMPAD_INSERT: return keys::kInsert;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE: return keys::kDelete;
    case WXK_SPACE: return 32;
    default: break;
  }
  // Both cases of a letter give the capital's code: 'c' becomes 67, as 'C' does.
  if (k >= 'a' && k <= 'z') return k - 'a' + 'A';
  if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return k;
  // WXK_F3 gives 112 + 2 = 114; keypad digits are offset the same way, so WXK_NUMPAD7 gives 103.
  if (k >= WXK_F1 && k <= WXK_F24) return 112 + (k - WXK_F1);
  if (k >= WXK_NUMPAD0 && k <= WXK_NUMPAD9) return 96 + (k - WXK_NUMPAD0);
  return k > 0 && k < 128 ? k : 0;
}

bool IsMenuKey(const wxKeyEvent& event) {
  // KeyCodeOf has already folded letters to capitals, so one range covers both cases; keypad
  // digits come out as 96 to 105 and don't count here.
  const int code = KeyCodeOf(event.GetKeyCode());
  const bool letterOrDigit = (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
  return letterOrDigit && event.AltDown() && !event.RawControlDown();
}

Modifiers ModifiersOf(const wxKeyboardState& state) {
  // RawControlDown is the physical Ctrl key on macOS too, where ControlDown means Command.
  return {state.ShiftDown(), state.RawControlDown(), state.AltDown()};
}

}  // namespace tellmar::htmledit
