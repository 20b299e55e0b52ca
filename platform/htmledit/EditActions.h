// The editor's default editing actions: typing, deleting, new paragraphs and line breaks, inserting pasted content.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "EditPrimitives.h"
#include "Formatting.h"
#include "htmledit/Document.h"
#include "htmledit/Selection.h"

namespace tellmar::htmledit {

/// What the user's keys do to the document, at the selection. Each call
/// returns true when it changed something. Callers open the undo unit.
class EditActions {
 public:
  EditActions(Document& document, Selection& selection) : doc_(document), selection_(selection) {}

  /// True when typing may go at position `cp` (it lies in editable content).
  bool CanEditAt(long cp) const;

  /// Types one character: replaces the selection, keeps visible blanks
  /// (a blank next to a blank or at a line's edge becomes U+00A0) and applies
  /// formatting chosen at the caret beforehand.
  bool InsertCharacter(char32_t c);
  /// Backspace and Delete without a selection remove one character, void
  /// element or non-editable element, or join the paragraph with its
  /// neighbour; with a selection they remove it.
  bool DeleteBackward();
  bool DeleteForward();
  /// Removes the selected text or element.
  bool DeleteSelection(DeleteMode mode);
  /// Enter: splits a paragraph; in PRE, a table cell or an inline container
  /// outside any paragraph a line break; elsewhere a new empty paragraph.
  bool InsertParagraph();
  /// Shift+Enter: a BR.
  bool InsertLineBreak();
  /// Pasted or dropped plain text (LF as BR), replacing the selection.
  bool InsertText(std::string_view text);
  /// Pasted or dropped HTML (our own flavour), replacing the selection.
  bool InsertHtml(std::string_view html);
  /// Inserts at a position (a drop point), leaving the selection on the new content.
  bool InsertAt(long cp, std::string_view text, bool isHtml);

  /// Formatting chosen with only a caret: applied to what is typed next at
  /// that place. `test` tells whether it is already on there.
  void AddPendingFormat(std::function<ElementPtr()> make, ElementTest test);
  bool HasPendingFormat(const ElementTest& test) const;
  void ClearPending() { pending_.clear(); }

 private:
  struct Pending {
    std::function<ElementPtr()> make;
    ElementTest test;
  };
  struct CharAt {
    Text* text = nullptr;
    std::size_t offset = 0;
    char32_t c = 0;
  };
  CharAt CharNear(long cp, bool forward) const;
  bool DeleteNext(bool forward);
  bool JoinAtBlockEdge(Element& block, bool forward);
  void Tidy(long cp);
  long CaretInside(long cp) const;

  Document& doc_;
  Selection& selection_;
  std::vector<Pending> pending_;
  long pendingAt_ = -1;
};

}  // namespace tellmar::htmledit
