// The editor's default editing actions.
#include "EditActions.h"

#include "Utf8.h"
#include "htmledit/MarkupPointer.h"

namespace tellmar::htmledit {

namespace {

// Turns typed keys and pasted content into document edits at the selection. Positions count
// characters and tags alike, and CharNear and DeleteNext walk that stream token by token to find
// what lies beside the caret. Calls that insert at the selection first remove what is selected,
// then check that the caret stands in editable content, then edit and set the new caret.
// Formatting chosen at a bare caret waits in pending_, tied to the position in pendingAt_, until
// InsertCharacter wraps the next typed character in it.
constexpr char32_t kNbsp = 0xA0;

// White space the layout collapses: the page's own line breaks and tabs
// around a blank count as much as a typed blank does.
bool IsCollapsible(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string Utf8Of(char32_t c) {
  std::string s;
  utf8::Append(s, c);
  return s;
}

// Offsets count characters while the text is stored as UTF-8, so the offset is turned into a byte
// index before decoding.
char32_t CharOf(const Text& text, std::size_t offset) {
  std::size_t byte = utf8::ByteOffset(text.Data(), offset);
  return utf8::Next(text.Data(), byte);
}

// One character goes out and one comes in, so positions the caller already holds stay valid even
// though U+00A0 takes two bytes and a blank one.
void ReplaceChar(Document& doc, Text& text, std::size_t offset, char32_t c) {
  doc.RemoveChars(text, offset, 1);
  doc.InsertChars(text, offset, Utf8Of(c));
}

}  // namespace

// A position with no enclosing element is editable only in design mode; a negative position never
// is.
bool EditActions::CanEditAt(long cp) const {
  if (cp < 0) return false;
  const Element* scope = doc_.ScopeAt(cp);
  return scope ? doc_.IsEditable(*scope) : doc_.DesignMode();
}

// The character next to `cp` on the same line: tags of inline elements,
// hidden elements and comments are passed; a block edge, a void element or
// a non-editable element ends the line.
EditActions::CharAt EditActions::CharNear(long cp, bool forward) const {
  long p = cp;
  for (long guard = doc_.Length() + 2; guard > 0; --guard) {
    // TokenAt looks to the right of a position, so the token to the left of p is the one at p - 1;
    // at position 0 there is none.
    const Token t = forward ? doc_.TokenAt(p) : (p > 0 ? doc_.TokenAt(p - 1) : Token{});
    switch (t.kind) {
      case TokenKind::None: return {};
      case TokenKind::Char: return {t.node->AsText(), t.offset, CharOf(*t.node->AsText(), t.offset)};
      case TokenKind::NoScope:
        if (t.node->IsElement() && !IsHiddenElement(doc_, *t.node->AsElement())) return {};
        p += forward ? 1 : -1;
        continue;
      case TokenKind::BeginTag:
      case TokenKind::EndTag: {
        const Element& e = *t.node->AsElement();
        const bool entering = forward == (t.kind == TokenKind::BeginTag);
        // Entering means meeting a start tag going forwards or an end tag going backwards. A
        // hidden element is then jumped whole, so its text is never taken for a neighbour on the
        // line.
        if (entering && IsHiddenElement(doc_, e)) {
          p = forward ? doc_.EndCp(e) : doc_.BeginCp(e);
          continue;
        }
        if (IsBlock(doc_, e) || IsAtomic(doc_, e)) return {};
        p += forward ? 1 : -1;
        continue;
      }
    }
  }
  return {};
}

// Cleans up after a removal and sets the caret. The pointer follows the place while empty
// formatting disappears; cp itself would be off by one for each start tag removed before it.
void EditActions::Tidy(long cp) {
  MarkupPointer at(doc_);
  at.MoveToPosition(doc_, cp);
  DropEmptyFormatting(doc_, cp);
  // Located only now, since the parent at cp may be one of the elements just dropped.
  const TreePlace place = doc_.Locate(at.Position());
  doc_.NormalizeAround(*place.parent, place.index);
  selection_.SetCaret(at.Position());
}

// Position `cp` moved in over the start tags of inline elements that follow
// it, so that typing there takes their formatting (the start of a split
// paragraph).
long EditActions::CaretInside(long cp) const {
  for (;;) {
    const Token t = doc_.TokenAt(cp);
    if (t.kind != TokenKind::BeginTag) return cp;
    const Element& e = *t.node->AsElement();
    if (IsBlock(doc_, e) || IsHiddenElement(doc_, e) || IsAtomic(doc_, e)) return cp;
    ++cp;
  }
}

bool EditActions::DeleteSelection(DeleteMode mode) {
  switch (selection_.GetType()) {
    case SelectionType::Control: {
      ElementPtr el = selection_.ControlElement();
      Element* parent = el->Parent();
      if (!parent || !doc_.IsEditable(*parent)) return false;
      // Read before the removal, because afterwards the element has no position; el keeps the node
      // alive meanwhile.
      const long at = doc_.BeginCp(*el);
      doc_.RemoveNode(*parent, el->IndexInParent());
      Tidy(at);
      return true;
    }
    case SelectionType::Text: {
      const long from = selection_.Start();
      const long to = selection_.End();
      if (!CanEditAt(from) || !CanEditAt(to)) return false;
      const long at = DeleteRange(doc_, from, to, mode);
      selection_.SetCaret(at);
      return true;
    }
    default: return false;
  }
}

bool EditActions::InsertCharacter(char32_t c) {
  if (selection_.GetType() == SelectionType::Text || selection_.GetType() == SelectionType::Control) {
    // Replace, unlike Edit, leaves emptied formatting elements standing, so a character typed over
    // the whole text of a B element still comes out bold.
    if (!DeleteSelection(DeleteMode::Replace)) return false;
  }
  const long cp = selection_.CaretPosition();
  if (!CanEditAt(cp)) return false;
  const CharAt left = CharNear(cp, false);
  const CharAt right = CharNear(cp, true);
  char32_t typed = c;
  if (c == ' ') {
    // Blanks the user typed must stay visible: no plain blank at a line's
    // edge or next to another blank.
    const bool leftBlank = left.text && (IsCollapsible(left.c) || left.c == kNbsp);
    // At a line's end there is no character to the right, so a blank typed after "a" is stored as
    // U+00A0 until more text follows.
    if (!left.text || !right.text || IsCollapsible(right.c) || right.c == kNbsp) {
      typed = kNbsp;
    } else if (leftBlank && left.c == ' ') {
      // In "a |b" the older blank becomes U+00A0 and the new one stays plain, which leaves a place
      // where the line can wrap.
      ReplaceChar(doc_, *left.text, left.offset, kNbsp);
    } else if (leftBlank) {
      typed = kNbsp;
    }
  } else if (left.text && left.c == kNbsp) {
    // A U+00A0 kept visible at the end of a line can go back to a blank now
    // that text follows it.
    const CharAt beforeIt = CharNear(doc_.BeginCp(*left.text) + static_cast<long>(left.offset), false);
    // With "a", U+00A0 and then a typed "b", the character before is "a", so the U+00A0 turns into
    // a blank. After another blank it must stay, or the two would collapse into one.
    if (beforeIt.text && !IsCollapsible(beforeIt.c) && beforeIt.c != kNbsp) {
      ReplaceChar(doc_, *left.text, left.offset, ' ');
    }
  }
  Text* text = doc_.InsertTextAt(cp, Utf8Of(typed));
  long caret = cp + 1;
  if (!pending_.empty() && pendingAt_ == cp && text) {
    // Put the new character alone in its text node and wrap it.
    const TreePlace place = doc_.SplitAt(cp);
    doc_.SplitAt(cp + 1);
    // The split at cp + 1 leaves the head in the same node, so the index from the first split
    // still finds the new character.
    NodePtr node = place.parent->Children()[place.index];
    ElementPtr innermost;
    // The format chosen first becomes the innermost wrapper and each later one goes around it.
    // With two formats the character moves from cp to cp + 2 and the caret ends at cp + 3.
    for (const Pending& p : pending_) {
      Element& parent = *node->Parent();
      const std::size_t index = node->IndexInParent();
      ElementPtr wrapper = p.make();
      doc_.Wrap(parent, index, index + 1, wrapper);
      if (!innermost) innermost = wrapper;
      node = wrapper;
    }
    caret = doc_.EndTagCp(*innermost);  // after the character, inside the formatting
  }
  // Cleared even when nothing was wrapped: formats chosen at another position do not survive the
  // next typed character.
  pending_.clear();
  selection_.SetCaret(caret);
  return true;
}

bool EditActions::DeleteBackward() { return DeleteNext(false); }
bool EditActions::DeleteForward() { return DeleteNext(true); }

// One step of Backspace (backwards) or Delete (forwards) from the caret.
bool EditActions::DeleteNext(bool forward) {
  if (selection_.GetType() == SelectionType::Text || selection_.GetType() == SelectionType::Control) {
    return DeleteSelection(DeleteMode::Edit);
  }
  const long cp = selection_.CaretPosition();
  if (!CanEditAt(cp)) return false;
  const long step = forward ? 1 : -1;
  long p = cp;
  for (long guard = doc_.Length() + 2; guard > 0; --guard) {
    const Token t = forward ? doc_.TokenAt(p) : (p > 0 ? doc_.TokenAt(p - 1) : Token{});
    const long at = forward ? p : p - 1;  // where the token stands
    switch (t.kind) {
      case TokenKind::None: return false;
      case TokenKind::Char:
        doc_.RemoveChars(*t.node->AsText(), t.offset, 1);
        Tidy(at);
        return true;
      case TokenKind::NoScope:
        if (!t.node->IsElement() || IsHiddenElement(doc_, *t.node->AsElement())) {
          p += step;
          continue;
        }
        // What counts here is whether the parent may change; the void element has no editable
        // content of its own.
        if (!doc_.IsEditable(*t.node->Parent())) return false;
        doc_.RemoveNode(*t.node->Parent(), t.node->IndexInParent());
        Tidy(at);
        return true;
      case TokenKind::BeginTag:
      case TokenKind::EndTag: {
        Element& e = *t.node->AsElement();
        const bool entering = forward == (t.kind == TokenKind::BeginTag);
        if (entering && IsHiddenElement(doc_, e)) {
          p = forward ? doc_.EndCp(e) : doc_.BeginCp(e);
          continue;
        }
        // A non-editable element inside editable content goes as a unit; the walk never steps into
        // it to delete single characters.
        if (entering && IsAtomic(doc_, e)) {
          const long begin = doc_.BeginCp(e);
          doc_.RemoveNode(*e.Parent(), e.IndexInParent());
          Tidy(begin);
          return true;
        }
        // Deleting must not reach out of the editable region, so its outer edge stops the walk.
        if (!entering && IsEditingHost(doc_, e)) return false;
        // Tags of inline elements and the near edge of a block being entered are passed; only
        // leaving a block leads to a join.
        if (entering || !IsBlock(doc_, e)) {
          p += step;
          continue;
        }
        return JoinAtBlockEdge(e, forward);
      }
    }
  }
  return false;
}

// The caret stands at the start (backwards) or end (forwards) of block `e`:
// join it with its neighbour of the same kind, or drop it when it is empty.
bool EditActions::JoinAtBlockEdge(Element& e, bool forward) {
  Element* other = forward ? NextElementSibling(e) : PreviousElementSibling(e);
  if (!other) return false;
  // JoinWithNext wants the earlier block: going forwards that is e, going backwards its previous
  // sibling.
  const long junction = JoinWithNext(doc_, forward ? e : *other);
  if (junction >= 0) {
    Tidy(junction);
    return true;
  }
  // Reached when the two cannot merge. Backspace in an empty P after an H1 removes the P and puts
  // the caret at the end of the H1; with text in the P nothing happens.
  if (!IsVisiblyEmpty(doc_, e) || !IsBlock(doc_, *other) || !doc_.IsEditable(*other) || IsAtomic(doc_, *other)) {
    return false;
  }
  // Set before the removal so that the pointer follows the neighbour's edge when e in front of it
  // goes away.
  MarkupPointer target(doc_);
  target.MoveAdjacentToElement(*other, forward ? Adjacency::AfterBegin : Adjacency::BeforeEnd);
  doc_.RemoveNode(*e.Parent(), e.IndexInParent());
  Tidy(target.Position());
  return true;
}

bool EditActions::InsertLineBreak() {
  if (selection_.GetType() == SelectionType::Text || selection_.GetType() == SelectionType::Control) {
    if (!DeleteSelection(DeleteMode::Replace)) return false;
  }
  const long cp = selection_.CaretPosition();
  if (!CanEditAt(cp)) return false;
  selection_.SetCaret(InsertNodeAt(doc_, cp, doc_.CreateElement("br")));
  return true;
}

bool EditActions::InsertParagraph() {
  if (selection_.GetType() == SelectionType::Text || selection_.GetType() == SelectionType::Control) {
    if (!DeleteSelection(DeleteMode::Replace)) return false;
  }
  const long cp = selection_.CaretPosition();
  if (!CanEditAt(cp)) return false;
  Element* block = BlockAt(doc_, cp);
  if (block && block->LocalName() == "p" && !IsEditingHost(doc_, *block)) {
    // Empty halves are kept, so Enter at either end of a paragraph gives an empty paragraph there.
    ElementPtr second = SplitUpTo(doc_, *block, cp, true);
    if (!second) return false;
    // The + 1 steps over the paragraph's start tag; CaretInside then enters the inline elements
    // carried over by the split.
    selection_.SetCaret(CaretInside(doc_.BeginCp(*second) + 1));
    return true;
  }
  const bool lineBased =
      block && (block->LocalName() == "pre" || doc_.Style().GetDisplay(*block) == Display::TableCell);
  const Element* scope = doc_.ScopeAt(cp);
  if (lineBased || (scope && !IsBlock(doc_, *scope))) return InsertLineBreak();
  ElementPtr paragraph = doc_.CreateElement("p");
  InsertNodeAt(doc_, cp, paragraph);
  selection_.SetCaret(doc_.BeginCp(*paragraph) + 1);
  return true;
}

bool EditActions::InsertText(std::string_view text) {
  if (selection_.GetType() == SelectionType::Text || selection_.GetType() == SelectionType::Control) {
    if (!DeleteSelection(DeleteMode::Replace)) return false;
  }
  const long cp = selection_.CaretPosition();
  if (!CanEditAt(cp)) return false;
  selection_.SetCaret(InsertPlainText(doc_, cp, text));
  return true;
}

bool EditActions::InsertHtml(std::string_view html) {
  // Parsed before the selection is touched, so content that fails to parse leaves the selected
  // text in place.
  auto nodes = doc_.ParseFragment(html);
  if (!nodes) return false;
  if (selection_.GetType() == SelectionType::Text || selection_.GetType() == SelectionType::Control) {
    if (!DeleteSelection(DeleteMode::Replace)) return false;
  }
  const long cp = selection_.CaretPosition();
  if (!CanEditAt(cp)) return false;
  selection_.SetCaret(InsertFragmentAt(doc_, cp, std::move(*nodes)));
  return true;
}

bool EditActions::InsertAt(long cp, std::string_view text, bool isHtml) {
  if (!CanEditAt(cp)) return false;
  // Splitting a paragraph or dropping its empty first half can shift the place of cp, so the start
  // is held by a pointer. An existing selection is not deleted here, only moved to the new
  // content.
  MarkupPointer start(doc_);
  start.MoveToPosition(doc_, cp);
  long end = cp;
  if (isHtml) {
    auto nodes = doc_.ParseFragment(text);
    if (!nodes) return false;
    end = InsertFragmentAt(doc_, cp, std::move(*nodes));
  } else {
    end = InsertPlainText(doc_, cp, text);
  }
  selection_.SetRange(start.Position(), end);
  return true;
}

// Formats added at one caret position pile up in order; the first one added after the caret has
// moved discards the older ones.
void EditActions::AddPendingFormat(std::function<ElementPtr()> make, ElementTest test) {
  const long cp = selection_.CaretPosition();
  if (pendingAt_ != cp) pending_.clear();
  pendingAt_ = cp;
  pending_.push_back({std::move(make), std::move(test)});
}

bool EditActions::HasPendingFormat(const ElementTest& test) const {
  if (pendingAt_ != selection_.CaretPosition()) return false;
  for (const Pending& p : pending_) {
    // Builds a throwaway element to run the test on; it is never put into the document.
    ElementPtr probe = p.make();
    if (test(*probe)) return true;
  }
  return false;
}

}  // namespace tellmar::htmledit
