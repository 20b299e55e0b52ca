// Where the caret can stand and how it moves in document order.
#include "CaretMotion.h"

#include "EditPrimitives.h"

namespace tellmar::htmledit {

namespace {

// The token the caret would cross next: the one at `p` going forward, the one just before `p`
// going backward. Nothing lies before position 0, so a backward look from there gives a default
// Token.
Token Ahead(const Document& doc, long p, bool forward) {
  if (forward) return doc.TokenAt(p);
  return p > 0 ? doc.TokenAt(p - 1) : Token{};
}

// Going backward, an element is entered through its end tag, so the two tags swap roles.
bool Entering(const Token& t, bool forward) {
  return forward ? t.kind == TokenKind::BeginTag : t.kind == TokenKind::EndTag;
}

long Past(const Document& doc, const Element& e, bool forward) { return forward ? doc.EndCp(e) : doc.BeginCp(e); }

// The token ahead opens a visible, editable block that the caret goes into.
bool EntersBlock(const Document& doc, long p, bool forward) {
  const Token t = Ahead(doc, p, forward);
  if (!Entering(t, forward)) return false;
  const Element& e = *t.node->AsElement();
  return IsBlock(doc, e) && !IsHiddenElement(doc, e) && !IsAtomic(doc, e);
}

Element* HostAt(const Document& doc, long cp) {
  for (Element* el = doc.ScopeAt(cp); el && !el->IsRoot(); el = el->Parent()) {
    if (IsEditingHost(doc, *el)) return el;
  }
  return nullptr;
}

}  // namespace

long NextCaretStop(const Document& document, long cp, bool forward) {
  const long step = forward ? 1 : -1;
  long p = cp;
  // Set once a block boundary has been passed: the next place the caret can stand is then `p`
  // itself, with nothing further stepped over. In "<p>ab</p><p>cd</p>" starting at 0, with p as a
  // block, a forward move from 3 (after "b") passes both tags and stops at 5, before "c".
  bool crossed = false;
  for (long guard = document.Length() + 2; guard > 0; --guard) {
    const Token t = Ahead(document, p, forward);
    switch (t.kind) {
      case TokenKind::None: return cp;  // nothing but tags to the end
      case TokenKind::Char: {
        const Text& text = *t.node->AsText();
        if (IsLayoutBlank(document, text)) {
          p = forward ? document.EndCp(text) : document.BeginCp(text);
          continue;
        }
        return crossed ? p : p + step;
      }
      case TokenKind::NoScope:
        if (!t.node->IsElement() || IsHiddenElement(document, *t.node->AsElement())) {
          p += step;
          continue;
        }
        return crossed ? p : p + step;
      case TokenKind::BeginTag:
      case TokenKind::EndTag: {
        const Element& e = *t.node->AsElement();
        if (Entering(t, forward)) {
          if (IsHiddenElement(document, e)) {
            p = Past(document, e, forward);
            continue;
          }
          if (IsAtomic(document, e)) return crossed ? p : Past(document, e, forward);
          if (IsBlock(document, e)) {
            p += step;
            crossed = true;
            // Goes down through directly nested blocks and stops in the innermost one; an empty
            // block gets a caret place this way too.
            if (!EntersBlock(document, p, forward)) return p;
            continue;
          }
          // After a block boundary the caret stops in front of the inline tag instead of going
          // inside it.
          if (crossed) return p;
          p += step;
          continue;
        }
        // Reaching the edge of the editing host gives up the whole move, even when blocks inside
        // the host were already left on the way.
        if (IsEditingHost(document, e)) return cp;
        if (IsBlock(document, e)) crossed = true;
        p += step;
        continue;
      }
    }
  }
  return cp;
}

long BlockEdge(const Document& document, long cp, bool end) {
  const Element* block = BlockAt(document, cp);
  if (!block) return HostEdge(document, cp, end);
  return end ? document.EndTagCp(*block) : document.BeginCp(*block) + 1;
}

long NeighbourBlockStart(const Document& document, long cp, bool forward) {
  const Element* block = BlockAt(document, cp);
  if (!block) return cp;
  const long edge = forward ? document.EndTagCp(*block) : document.BeginCp(*block) + 1;
  const long next = NextCaretStop(document, edge, forward);
  if (next == edge) return cp;
  // Going backward, the stop found is at the end of the previous block, so carry on to that
  // block's start.
  return forward ? next : BlockEdge(document, next, false);
}

long HostEdge(const Document& document, long cp, bool end) {
  const Element* host = HostAt(document, cp);
  if (!host) host = document.Body().get();
  if (!host) return end ? document.Length() : 0;
  return end ? document.EndTagCp(*host) : document.BeginCp(*host) + 1;
}

namespace {

// The outermost hidden or non-editable element that holds `cp`, or null.
const Element* UnitHolding(const Document& document, long cp) {
  const Element* outer = nullptr;
  for (const Element* el = document.ScopeAt(cp); el && !el->IsRoot(); el = el->Parent()) {
    // No break here: a later match lies further out and replaces the inner one. Stepping out of
    // the inner one alone could leave the caret inside another such element.
    if (IsHiddenElement(document, *el) || IsAtomic(document, *el)) outer = el;
  }
  return outer;
}

}  // namespace

long SnapToCaretPosition(const Document& document, long cp, bool forward) {
  const Element* outer = UnitHolding(document, cp);
  if (!outer) return cp;
  return forward ? document.EndCp(*outer) : document.BeginCp(*outer);
}

long SnapToNearestCaretPosition(const Document& document, long cp) {
  const Element* outer = UnitHolding(document, cp);
  if (!outer) return cp;
  const long before = document.BeginCp(*outer), after = document.EndCp(*outer);
  // With an element from 10 to 16, position 12 goes to 10, 14 goes to 16, and the tie at 13 goes
  // to 10.
  return after - cp < cp - before ? after : before;
}

bool IsInUneditableBlock(const Document& document, long cp) {
  const Element* outer = UnitHolding(document, cp);
  return outer != nullptr && IsBlock(document, *outer);
}

}  // namespace tellmar::htmledit
