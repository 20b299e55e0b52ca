// Text ranges: a stretch of the document between two live pointers, with find, text and end-point calls.
#pragma once

#include <string>
#include <string_view>

#include "base/Result.h"
#include "htmledit/MarkupPointer.h"

namespace tellmar::htmledit {

class Document;
class Element;
class Selection;

/// A text range (IHTMLTxtRange): two live pointers, start never after end.
/// Ranges made from an editor's selection or body can be selected.
class TextRange {
 public:
  /// A range collapsed at position `cp`; `selection` (may be null) is what
  /// Select() selects into.
  TextRange(Document& document, long cp, Selection* selection);
  /// A range over an element's content (body.createTextRange).
  static TextRange OverElement(const Element& element, Selection* selection);

  const MarkupPointer& Start() const { return start_; }
  const MarkupPointer& End() const { return end_; }
  bool IsCollapsed() const { return start_.Position() == end_.Position(); }

  /// Collapses to the start (or the end).
  void Collapse(bool toStart = true);
  /// Searches from the range's start forward over `count` characters (from
  /// its end backwards when `count` is negative) and, on a match, moves the
  /// range onto it. Flags: kFindWholeWord, kFindMatchCase.
  bool FindText(std::string_view text, long count = 1000000000, unsigned flags = 0);
  /// Grows the range to whole units: "character" (one character when
  /// collapsed), "word" (the word with its trailing blanks) or "textedit"
  /// (the whole editable text: the body's content). False when it cannot.
  bool Expand(std::string_view unit);

  /// The text as the user reads it (see InnerText).
  std::string Text() const;
  /// Replaces the content by text (each LF a BR, CR dropped); the range then
  /// collapses after the new text, so a replace loop always moves on.
  Status PutText(std::string_view text);

  TextRange Duplicate() const { return *this; }
  bool IsEqual(const TextRange& other) const;
  /// Compares an end of this range with an end of `other`: how is
  /// "StartToStart", "StartToEnd", "EndToStart" or "EndToEnd" (this range's
  /// end first). Returns -1, 0 or 1.
  Result<int> CompareEndPoints(std::string_view how, const TextRange& other) const;
  /// Moves an end of this range to an end of `other` ("StartToEnd" moves
  /// this start to other's end); the other end follows when they would cross.
  Status SetEndPoint(std::string_view how, const TextRange& other);

  /// Moves the range onto two pointers (MoveRangeToPointers).
  Status MoveToPointers(const MarkupPointer& start, const MarkupPointer& end);
  /// Moves two pointers onto the range (MovePointersToRange).
  void MovePointersTo(MarkupPointer& start, MarkupPointer& end) const;

  /// Makes the document's selection this range.
  Status Select();

 private:
  void Set(long start, long end);

  Document* doc_;
  MarkupPointer start_;
  MarkupPointer end_;
  Selection* selection_;
};

}  // namespace tellmar::htmledit
