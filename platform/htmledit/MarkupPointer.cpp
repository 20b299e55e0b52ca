// Markup pointers: live positions in the document's markup stream.
#include "htmledit/MarkupPointer.h"

#include <algorithm>

#include "TextSearch.h"
#include "htmledit/Document.h"

namespace tellmar::htmledit {

// Marks a place in a document's stream of tags and characters, and reads or moves over what stands
// next to it. A pointer registers itself with its document through Bind and is registered with one
// document at a time. A negative position means that it is not positioned, and the reading and
// searching methods then find nothing. Left, Right and the two peeks all rely on Look, which works
// out the neighbour and the new position without moving; only the callers that may move store the
// result.
ElementPtr PointerContext::element() const {
  if (!node || !node->IsElement()) return nullptr;
  return std::static_pointer_cast<Element>(node);
}

MarkupPointer::MarkupPointer(Document& document) { Bind(&document); }

// The copy has to register itself, because the document keeps track of pointers by address and
// knows only the original.
MarkupPointer::MarkupPointer(const MarkupPointer& other) : cp_(other.cp_), gravity_(other.gravity_) {
  Bind(other.doc_);
}

MarkupPointer& MarkupPointer::operator=(const MarkupPointer& other) {
  if (this != &other) {
    Bind(other.doc_);
    cp_ = other.cp_;
    gravity_ = other.gravity_;
  }
  return *this;
}

// Without this the document would keep the address of a destroyed pointer.
MarkupPointer::~MarkupPointer() { Bind(nullptr); }

void MarkupPointer::Bind(Document* document) {
  // Returning early for the same document prevents a second registration, which a single
  // Unregister might not undo.
  if (doc_ == document) return;
  if (doc_) doc_->Unregister(this);
  doc_ = document;
  if (doc_) doc_->Register(this);
}

void MarkupPointer::MoveToPosition(Document& document, long cp) {
  Bind(&document);
  // Out-of-range positions are pulled to the nearest end: in a document of length 10, 25 becomes
  // 10 and -3 becomes 0.
  cp_ = std::clamp(cp, 0L, document.Length());
}

bool MarkupPointer::MoveToPointer(const MarkupPointer& other) {
  if (!other.IsPositioned()) return false;
  Bind(other.doc_);
  cp_ = other.cp_;
  return true;
}

void MarkupPointer::MoveToContainer(Document& document, bool atStart) {
  MoveToPosition(document, atStart ? 0 : document.Length());
}

// For an element with two characters of text that begins at 5, the four places are 5 before the
// start tag, 6 after it, 8 before the end tag and 9 after it. A void element is a single token
// without an inside, so the two inner places are refused.
bool MarkupPointer::MoveAdjacentToElement(const Element& element, Adjacency adjacency) {
  Document* doc = element.OwnerDocument();
  const long begin = doc ? doc->BeginCp(element) : -1;
  if (begin < 0) return false;
  long cp = begin;
  switch (adjacency) {
    case Adjacency::BeforeBegin: cp = begin; break;
    case Adjacency::AfterEnd: cp = doc->EndCp(element); break;
    case Adjacency::AfterBegin:
      if (element.IsNoScope()) return false;
      cp = begin + 1;
      break;
    case Adjacency::BeforeEnd:
      if (element.IsNoScope()) return false;
      cp = doc->EndTagCp(element);
      break;
  }
  // Bound and moved only after every refusal, so a failed call leaves the pointer in its old place
  // and document.
  Bind(doc);
  cp_ = cp;
  return true;
}

ElementPtr MarkupPointer::CurrentScope() const {
  if (!doc_ || cp_ < 0) return nullptr;
  Element* scope = doc_->ScopeAt(cp_);
  return scope ? std::static_pointer_cast<Element>(scope->shared_from_this()) : nullptr;
}

PointerContext MarkupPointer::Look(bool toRight, long maxChars, long* newCp) const {
  PointerContext ctx;
  *newCp = cp_;
  if (!doc_ || cp_ < 0) return ctx;
  // To the right the neighbour is the token at the position itself, to the left the one just
  // before it; at position 0 there is none on the left.
  const Token token = toRight ? doc_->TokenAt(cp_) : (cp_ > 0 ? doc_->TokenAt(cp_ - 1) : Token{});
  const int step = toRight ? 1 : -1;
  switch (token.kind) {
    case TokenKind::None: return ctx;
    // The same tag means opposite things by direction: crossing a start tag rightwards enters the
    // element, crossing it leftwards leaves it.
    case TokenKind::BeginTag: ctx.type = toRight ? ContextType::EnterScope : ContextType::ExitScope; break;
    case TokenKind::EndTag: ctx.type = toRight ? ContextType::ExitScope : ContextType::EnterScope; break;
    case TokenKind::NoScope: ctx.type = ContextType::NoScope; break;
    case TokenKind::Char: {
      // A run goes on over adjacent text nodes, up to the next tag.
      long run = 0;
      long cp = cp_;
      for (Token t = token; t.kind == TokenKind::Char;) {
        const long length = static_cast<long>(t.node->AsText()->Length());
        // Counts the characters of this node from the current one to the node's edge, with the
        // current one included. At offset 2 of a 5-character node that is 3 either way: offsets 2
        // to 4 to the right, 2 to 0 to the left.
        const long available = toRight ? length - static_cast<long>(t.offset) : static_cast<long>(t.offset) + 1;
        run += available;
        cp += step * available;
        if (toRight) {
          t = doc_->TokenAt(cp);
        } else {
          t = cp > 0 ? doc_->TokenAt(cp - 1) : Token{};
        }
      }
      ctx.type = ContextType::Text;
      // A negative limit means the whole run. With a run of 8, a limit of 3 and a start at 20, a
      // look to the left reports 3 characters and position 17. Text contexts carry no node, since
      // a run may span several.
      ctx.chars = maxChars >= 0 ? std::min(run, maxChars) : run;
      *newCp = cp_ + step * ctx.chars;
      return ctx;
    }
  }
  ctx.node = token.node->shared_from_this();
  *newCp = cp_ + step;
  return ctx;
}

PointerContext MarkupPointer::Left(bool move, long maxChars) {
  long cp = cp_;
  PointerContext ctx = Look(false, maxChars, &cp);
  if (move) cp_ = cp;
  return ctx;
}

PointerContext MarkupPointer::Right(bool move, long maxChars) {
  long cp = cp_;
  PointerContext ctx = Look(true, maxChars, &cp);
  if (move) cp_ = cp;
  return ctx;
}

PointerContext MarkupPointer::PeekLeft(long maxChars) const {
  long cp = cp_;
  return Look(false, maxChars, &cp);
}

PointerContext MarkupPointer::PeekRight(long maxChars) const {
  long cp = cp_;
  return Look(true, maxChars, &cp);
}

bool MarkupPointer::IsEqualTo(const MarkupPointer& other) const {
  return IsPositioned() && other.IsPositioned() && doc_ == other.doc_ && cp_ == other.cp_;
}

// Looks at the positions only, so the order has a meaning just for positioned pointers of the same
// document.
int MarkupPointer::Compare(const MarkupPointer& other) const {
  if (cp_ < other.cp_) return -1;
  return cp_ > other.cp_ ? 1 : 0;
}

bool MarkupPointer::FindText(std::string_view text, unsigned flags, MarkupPointer* endMatch,
                             const MarkupPointer* endSearch) {
  if (!doc_ || cp_ < 0 || text.empty()) return false;
  const long limit = endSearch && endSearch->IsPositioned() ? endSearch->cp_ : doc_->Length();
  const auto match = htmledit::FindText(*doc_, cp_, limit, text, flags);
  if (!match) return false;
  // On a match this pointer moves to its start and endMatch to its end, so a caller looking for
  // the next match must first move on. Without a match both stay put.
  cp_ = match->start;
  if (endMatch) endMatch->MoveToPosition(*doc_, match->end);
  return true;
}

}  // namespace tellmar::htmledit
