// Text ranges: a stretch of the document between two live pointers.
#include "htmledit/TextRange.h"

#include <algorithm>

#include "EditPrimitives.h"
#include "TextFlattener.h"
#include "TextSearch.h"
#include "Utf8.h"
#include "htmledit/Document.h"
#include "htmledit/Selection.h"

namespace tellmar::htmledit {

namespace {

// "StartToEnd" → (this start?, other start?)
std::optional<std::pair<bool, bool>> ParseHow(std::string_view how) {
  // Lower-casing first makes the comparison ignore ASCII case.
  const std::string h = utf8::AsciiLower(how);
  if (h == "starttostart") return std::pair{true, true};
  if (h == "starttoend") return std::pair{true, false};
  if (h == "endtostart") return std::pair{false, true};
  if (h == "endtoend") return std::pair{false, false};
  return std::nullopt;
}

}  // namespace

TextRange::TextRange(Document& document, long cp, Selection* selection)
    : doc_(&document), start_(document), end_(document), selection_(selection) {
  Set(cp, cp);
}

// Covers the content between the tags, or the single token of a void element. An element without a
// position in the document leaves the range collapsed at 0.
TextRange TextRange::OverElement(const Element& element, Selection* selection) {
  Document& doc = *element.OwnerDocument();
  TextRange range(doc, 0, selection);
  const long begin = doc.BeginCp(element);
  if (begin >= 0) {
    if (element.IsNoScope()) {
      range.Set(begin, begin + 1);
    } else {
      range.Set(begin + 1, doc.EndTagCp(element));
    }
  }
  return range;
}

// Swapping keeps the start at or before the end, so callers may pass the two in either order.
void TextRange::Set(long start, long end) {
  if (start > end) std::swap(start, end);
  start_.MoveToPosition(*doc_, start);
  end_.MoveToPosition(*doc_, end);
}

void TextRange::Collapse(bool toStart) {
  const long cp = toStart ? start_.Position() : end_.Position();
  Set(cp, cp);
}

// The sign of `count` picks the direction: zero or more searches from the range's start to the end
// of the document, a negative count searches backwards from the range's end. A count of zero still
// searches past the range, which is why its match is checked against the end afterwards. Without a
// match the range stays as it was.
bool TextRange::FindText(std::string_view text, long count, unsigned flags) {
  std::optional<TextMatch> match;
  if (count >= 0) {
    match = htmledit::FindText(*doc_, start_.Position(), doc_->Length(), text, flags, false, count == 0 ? -1 : count);
    if (count == 0 && match && match->end > end_.Position()) match.reset();  // 0: within the range
  } else {
    match = htmledit::FindText(*doc_, 0, end_.Position(), text, flags, true, -count);
  }
  if (!match) return false;
  Set(match->start, match->end);
  return true;
}

bool TextRange::Expand(std::string_view unit) {
  const std::string u = utf8::AsciiLower(unit);
  if (u == "textedit") {
    ElementPtr body = doc_->Body();
    if (body) {
      Set(doc_->BeginCp(*body) + 1, doc_->EndTagCp(*body));
    } else {
      Set(0, doc_->Length());
    }
    return true;
  }
  if (u == "word") {
    const auto first = WordAt(*doc_, start_.Position());
    if (!first) return false;
    long end = first->end;
    if (!IsCollapsed()) {
      // The last character of the range lies at end - 1. Asking at the end itself could take in a
      // following word that the range only touches.
      const auto last = WordAt(*doc_, end_.Position() - 1);
      if (last) end = std::max(end, last->end);
      end = std::max(end, end_.Position());
    }
    // Neither bound moves inwards: the start takes the smaller position, and the end of a range
    // with content was kept at least where it stood.
    Set(std::min(first->start, start_.Position()), end);
    return true;
  }
  if (u == "character") {
    // A range that already holds something is left alone and counts as a success.
    if (!IsCollapsed()) return true;
    MarkupPointer p = end_;
    // Steps over tags until it has passed one character or one element without scope. Working on a
    // copy leaves the range unchanged if the document ends first.
    for (PointerContext ctx = p.Right(true, 1); ctx.type != ContextType::None; ctx = p.Right(true, 1)) {
      if (ctx.type == ContextType::Text || ctx.type == ContextType::NoScope) {
        end_.MoveToPointer(p);
        return true;
      }
    }
    return false;
  }
  return false;
}

std::string TextRange::Text() const {
  return utf8::Encode(FlattenRange(*doc_, start_.Position(), end_.Position()).text);
}

Status TextRange::PutText(std::string_view text) {
  // The deletion returns the position for the insertion, and the insertion returns the end of the
  // new text. The range finishes collapsed there, so a second call adds after the first text
  // instead of replacing it.
  const long at = DeleteRange(*doc_, start_.Position(), end_.Position(), DeleteMode::Replace);
  const long end = InsertPlainText(*doc_, at, text);
  Set(end, end);
  return Status::Ok();
}

bool TextRange::IsEqual(const TextRange& other) const {
  return doc_ == other.doc_ && start_.Position() == other.start_.Position() && end_.Position() == other.end_.Position();
}

Result<int> TextRange::CompareEndPoints(std::string_view how, const TextRange& other) const {
  const auto ends = ParseHow(how);
  if (!ends) return Status::Error(ErrorKind::Invalid, "Unknown end-point comparison.");
  // With "StartToEnd", a start at 3 against another range's end at 8 gives -1; equal positions
  // give 0.
  const long mine = ends->first ? start_.Position() : end_.Position();
  const long theirs = ends->second ? other.start_.Position() : other.end_.Position();
  return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

Status TextRange::SetEndPoint(std::string_view how, const TextRange& other) {
  const auto ends = ParseHow(how);
  if (!ends) return Status::Error(ErrorKind::Invalid, "Unknown end-point move.");
  if (other.doc_ != doc_) return Status::Error(ErrorKind::Invalid, "The ranges lie in different documents.");
  const long target = ends->second ? other.start_.Position() : other.end_.Position();
  // An end that is moved past the other takes it along, which keeps the range in order: 5 to 9
  // with its start set to 12 becomes 12 to 12.
  if (ends->first) {
    start_.MoveToPosition(*doc_, target);
    if (end_.Position() < target) end_.MoveToPosition(*doc_, target);
  } else {
    end_.MoveToPosition(*doc_, target);
    if (start_.Position() > target) start_.MoveToPosition(*doc_, target);
  }
  return Status::Ok();
}

Status TextRange::MoveToPointers(const MarkupPointer& start, const MarkupPointer& end) {
  // Both pointers are checked before either end moves, so a refused call leaves the range as it
  // was.
  if (!start.IsPositioned() || !end.IsPositioned() || start.GetDocument() != doc_ || end.GetDocument() != doc_) {
    return Status::Error(ErrorKind::Invalid, "The pointers are not positioned in this document.");
  }
  Set(start.Position(), end.Position());
  return Status::Ok();
}

void TextRange::MovePointersTo(MarkupPointer& start, MarkupPointer& end) const {
  start.MoveToPosition(*doc_, start_.Position());
  end.MoveToPosition(*doc_, end_.Position());
}

Status TextRange::Select() {
  if (!selection_) return Status::Error(ErrorKind::Unsupported, "This range belongs to no selection.");
  if (IsCollapsed()) {
    selection_->SetCaret(start_.Position());
  } else {
    // The start becomes the anchor and the end the active side, so the caret lands at the end of
    // the range.
    selection_->SetRange(start_.Position(), end_.Position());
  }
  return Status::Ok();
}

}  // namespace tellmar::htmledit
