// Events of the editing component: their DISPIDs, key codes, and the event object handed to handlers.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "htmledit/Node.h"

namespace tellmar::htmledit {

/// Event identifiers (DISPIDs) as the document's event handlers and the edit
/// designers route on them.
namespace dispid {
inline constexpr std::int32_t kClick = -600;
inline constexpr std::int32_t kDblClick = -601;
inline constexpr std::int32_t kKeyDown = -602;
inline constexpr std::int32_t kKeyPress = -603;
inline constexpr std::int32_t kKeyUp = -604;
inline constexpr std::int32_t kMouseDown = -605;
inline constexpr std::int32_t kMouseMove = -606;
inline constexpr std::int32_t kMouseUp = -607;
inline constexpr std::int32_t kReadyStateChange = -609;
inline constexpr std::int32_t kMouseOver = static_cast<std::int32_t>(0x80010008u);
inline constexpr std::int32_t kMouseOut = static_cast<std::int32_t>(0x80010009u);
inline constexpr std::int32_t kDragStart = static_cast<std::int32_t>(0x8001000Bu);
inline constexpr std::int32_t kDragEnd = static_cast<std::int32_t>(0x80010015u);
inline constexpr std::int32_t kDragEnter = static_cast<std::int32_t>(0x80010016u);
inline constexpr std::int32_t kDragOver = static_cast<std::int32_t>(0x80010017u);
inline constexpr std::int32_t kDragLeave = static_cast<std::int32_t>(0x80010018u);
inline constexpr std::int32_t kDrop = static_cast<std::int32_t>(0x80010019u);
inline constexpr std::int32_t kCut = static_cast<std::int32_t>(0x8001001Au);
inline constexpr std::int32_t kCopy = static_cast<std::int32_t>(0x8001001Bu);
inline constexpr std::int32_t kPaste = static_cast<std::int32_t>(0x8001001Cu);
inline constexpr std::int32_t kContextMenu = 1023;
inline constexpr std::int32_t kBeforeEditFocus = 1027;
inline constexpr std::int32_t kControlSelect = 1036;
inline constexpr std::int32_t kSelectionChange = 1037;
inline constexpr std::int32_t kResizeEnd = 1041;
inline constexpr std::int32_t kActivate = 1044;
}  // namespace dispid

/// Key codes of keydown and keyup (keypress carries the character instead).
namespace keys {
inline constexpr int kBack = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kShift = 16;
inline constexpr int kControl = 17;
inline constexpr int kAlt = 18;
inline constexpr int kEscape = 27;
inline constexpr int kPageUp = 33;
inline constexpr int kPageDown = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;
}  // namespace keys

/// Mouse buttons as the event's `button` reports them.
namespace buttons {
inline constexpr int kLeft = 1;
inline constexpr int kRight = 2;
inline constexpr int kMiddle = 4;
}  // namespace buttons

/// Modifier keys held with an input.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

/// Data carried by a drag or a clipboard event. Formats are compared without
/// case; "Text" and "text/plain" name the same plain text, "Html" and
/// "text/html" our own HTML.
class DataTransfer {
 public:
  std::optional<std::string> GetData(std::string_view format) const;
  void SetData(std::string_view format, std::string value);
  /// Clears one format, or everything when `format` is empty.
  void ClearData(std::string_view format = {});
  /// Local paths of files dragged from the file manager.
  std::vector<std::string> files;
  /// "copy", "move", "link" or "none".
  std::string dropEffect = "none";

 private:
  std::map<std::string, std::string> data_;
};

/// Where a mouse input happened; the widget fills it in.
struct MouseInput {
  int button = buttons::kLeft;
  int clientX = 0;
  int clientY = 0;
  int screenX = 0;
  int screenY = 0;
  Modifiers modifiers;
  /// The element under the pointer; when null the editor asks the layout.
  ElementPtr target;
};

/// The event object of the event being handled (window.event). Handlers may
/// change `shiftKey` (a designer can turn Enter into Shift+Enter) and set
/// `returnValue` to false to cancel the default action.
struct EventObject {
  std::int32_t type = 0;
  int keyCode = 0;
  bool ctrlKey = false;
  bool shiftKey = false;
  bool altKey = false;
  int button = 0;
  int clientX = 0;
  int clientY = 0;
  int screenX = 0;
  int screenY = 0;
  ElementPtr srcElement;
  std::optional<bool> returnValue;
  bool cancelBubble = false;
  /// Set for drag, drop and clipboard events.
  DataTransfer* dataTransfer = nullptr;

  /// True when a handler set returnValue to false.
  bool IsCancelled() const { return returnValue.has_value() && !*returnValue; }
};

/// The DOM event name ("keydown") for a DISPID, "" when unknown.
std::string_view EventName(std::int32_t dispid);

}  // namespace tellmar::htmledit
