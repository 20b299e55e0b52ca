// Events of the editing component: data transfer and event names.
#include "htmledit/Events.h"

#include "Utf8.h"

namespace tellmar::htmledit {

namespace {

// Keeps transferred data by format and turns event ids into event names. Storing, reading and
// clearing all pass the format through the same key function, so aliases share one slot: data set
// as "Text" is found under "text/plain". Other formats are kept under their lower-case name. The
// event names stand apart from this and use no state.
std::string FormatKey(std::string_view format) {
  const std::string f = utf8::AsciiLower(format);
  if (f == "text" || f == "text/plain" || f == "unicodetext") return "text";
  if (f == "html" || f == "text/html") return "html";
  return f;
}

}  // namespace

std::optional<std::string> DataTransfer::GetData(std::string_view format) const {
  auto it = data_.find(FormatKey(format));
  // No entry is told apart from an entry holding an empty string, which is returned as a value.
  if (it == data_.end()) return std::nullopt;
  return it->second;
}

// Replaces what any alias stored before: setting "UnicodeText" after "text" leaves one entry.
void DataTransfer::SetData(std::string_view format, std::string value) { data_[FormatKey(format)] = std::move(value); }

void DataTransfer::ClearData(std::string_view format) {
  // An empty format means all formats, not a key of its own. Clearing a format that was never set
  // changes nothing.
  if (format.empty()) {
    data_.clear();
  } else {
    data_.erase(FormatKey(format));
  }
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view EventName(std::int32_t id) {
  switch (id) {
    case dispid::kClick: return "click";
    case dispid::kDblClick: return "dblclick";
    case dispid::kKeyDown: return "keydown";
    case dispid::kKeyPress: return "keypress";
    case dispid::kKeyUp: return "keyup";
    case dispid::kMouseDown: return "mousedown";
    case dispid::kMouseMove: return "mousemove";
    case dispid::kMouseUp: return "mouseup";
    case dispid::kReadyStateChange: return "readystatechange";
    case dispid::kMouseOver: return "mouseover";
    case dispid::kMouseOut: return "mouseout";
    case dispid::kDragStart: return "dragstart";
    case dispid::kDragEnd: return "dragend";
    case dispid::kDragEnter: return "dragenter";
    case dispid::kDragOver: return "dragover";
    case dispid::kDragLeave: return "dragleave";
    case dispid::kDrop: return "drop";
    case dispid::kCut: return "cut";
    case dispid::kCopy: return "copy";
    case dispid::kPaste: return "paste";
    case dispid::kContextMenu: return "contextmenu";
    case dispid::kBeforeEditFocus: return "beforeeditfocus";
    case dispid::kControlSelect: return "controlselect";
    case dispid::kSelectionChange: return "selectionchange";
    case dispid::kResizeEnd: return "resizeend";
    case dispid::kActivate: return "activate";
    // An unknown id gives an empty name, which callers can test for.
    default: return "";
  }
}

}  // namespace tellmar::htmledit
