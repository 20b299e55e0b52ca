// Display pointers: places on the laid-out page that markup pointers move to and from.
#pragma once

#include <optional>

#include "htmledit/HtmlLayout.h"
#include "htmledit/MarkupPointer.h"

namespace tellmar::htmledit {

/// A place on the laid-out page: moved to a markup pointer or to a point,
/// it positions markup pointers and tells the line it stands on. It is a
/// live pointer, so it follows edits.
class DisplayPointer {
 public:
  DisplayPointer(HtmlLayout& layout, Document& document) : layout_(layout), pointer_(document) {}

  /// To where a markup pointer is; false when that one is unpositioned.
  bool MoveToMarkupPointer(const MarkupPointer& pointer) { return pointer_.MoveToPointer(pointer); }
  /// To the caret place nearest a point of the view (client coordinates);
  /// false when the page has no place.
  bool MoveToPoint(int clientX, int clientY);
  /// Moves `pointer` here; false when this pointer has no place yet.
  bool PositionMarkupPointer(MarkupPointer& pointer) const { return pointer.MoveToPointer(pointer_); }
  /// The line this pointer stands on.
  std::optional<LineInfo> GetLineInfo() const;
  const MarkupPointer& Pointer() const { return pointer_; }

 private:
  HtmlLayout& layout_;
  MarkupPointer pointer_;
};

}  // namespace tellmar::htmledit
