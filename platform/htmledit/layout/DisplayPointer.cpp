// Display pointers.
#include "htmledit/DisplayPointer.h"

#include "CaretMotion.h"

namespace tellmar::htmledit {

// Keeps a document position in step with the layout: a point is turned into a position and snapped
// for the caret, and a failed hit leaves the pointer where it was.
bool DisplayPointer::MoveToPoint(int clientX, int clientY) {
  Document* doc = pointer_.GetDocument();
  const long cp = layout_.PositionAtPoint(clientX, clientY);
  if (!doc || cp < 0) return false;
  pointer_.MoveToPosition(*doc, SnapToCaretPosition(*doc, cp, false));
  return true;
}

std::optional<LineInfo> DisplayPointer::GetLineInfo() const {
  if (!pointer_.IsPositioned()) return std::nullopt;
  return layout_.GetLineInfo(pointer_.Position());
}

}  // namespace tellmar::htmledit
