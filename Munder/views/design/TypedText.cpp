// The commit of text typed into one text node of the design view.
#include "views/design/TypedText.h"

#include <algorithm>
#include <string_view>

#include "htmledit/Document.h"
#include "htmledit/MarkupPointer.h"
#include "model/page/Markers.h"

namespace {

using tellmar::htmledit::Document;
using tellmar::htmledit::MarkupPointer;
using tellmar::htmledit::Node;
using tellmar::htmledit::TokenKind;

// What every marker instruction begins with.
constexpr std::string_view kAnyMarker = "<?ZORVEKTELLMAR_";

struct CaretInText {
  const Node* text = nullptr;
  std::size_t offset = 0;  // characters before the caret
};

// The text node a caret stands in, and where; a caret between two text
// nodes, or beside none, stands in none.
std::optional<CaretInText> TextAtCaret(const MarkupPointer& caret) {
  const Document* doc = caret.GetDocument();
  const long cp = caret.Position();
  if (doc == nullptr || cp < 0) return std::nullopt;
  const tellmar::htmledit::Token right = doc->TokenAt(cp);
  const tellmar::htmledit::Token left = cp > 0 ? doc->TokenAt(cp - 1) : tellmar::htmledit::Token{};
  const bool inRight = right.kind == TokenKind::Char && right.node != nullptr;
  const bool inLeft = left.kind == TokenKind::Char && left.node != nullptr;
  if (inRight && inLeft && right.node != left.node) return std::nullopt;
  if (inRight) return CaretInText{right.node, right.offset};
  if (inLeft) return CaretInText{left.node, left.offset + 1};
  return std::nullopt;
}

// The byte where character `index` of UTF-8 `text` begins.
std::size_t ByteOfCharacter(std::string_view text, std::size_t index) {
  std::size_t at = 0;
  for (; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (index-- == 0) break;
  }
  return at;
}

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A blank that reads back as itself wherever a comparison that folds white
// space aligns it: one blank between two characters that are not white space.
bool IsLoneBlank(std::string_view text, std::size_t at) {
  return text[at] == ' ' && at > 0 && at + 1 < text.size() && !IsWhiteSpace(text[at - 1]) &&
         !IsWhiteSpace(text[at + 1]);
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the character `text` holds at `at`, when the read-back
// writes it as itself (the page text is UTF-8); 0 for any other. Markup
// characters are written as references; white space other than a blank is
// folded; controls, line separators, the byte order mark and characters
// beyond the basic plane are left to the read-back.
std::size_t WrittenAsItself(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return lead == ' ' || (lead > 0x20 && lead < 0x7F && lead != '&' && lead != '<' && lead != '>');
  const std::size_t length = lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  char32_t c = lead & (length == 2 ? 0x1F : 0x0F);
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(text[at + i])) return 0;
    c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  }
  const bool plain = c >= 0xA0 && c != 0x2028 && c != 0x2029 && c != 0xFEFF && (c < 0xD800 || c > 0xDFFF) &&
                     c < 0xFFFE && (length == 2 || c >= 0x800);
  return plain ? length : 0;
}

// The tag that ends just before `at` ("<name ...>" or "</name>"), not a
// comment, instruction, section or server script.
bool FollowsTag(std::string_view page, std::size_t at) {
  if (at < 2 || page[at - 1] != '>') return false;
  const char last = page[at - 2];
  if (last == '-' || last == '?' || last == ']' || last == '%') return false;
  const std::size_t open = page.rfind('<', at - 1);
  if (open == std::string_view::npos || open + 1 >= at) return false;
  const char first = page[open + 1];
  return first == '/' || (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
}

// A tag begins at `at`.
bool PrecedesTag(std::string_view page, std::size_t at) {
  if (at + 1 >= page.size() || page[at] != '<') return false;
  const char first = page[at + 1];
  return first == '/' || (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
}

// Whether the white space at `at` is part of a run with other characters
// of the node on both sides: a blank between words, whatever its bytes, that
// a comparison folding white space keeps aligned with itself.
bool IsInnerSpace(std::string_view text, std::size_t at) {
  std::size_t begin = at, end = at;
  while (begin > 0 && IsWhiteSpace(text[begin - 1])) --begin;
  while (end < text.size() && IsWhiteSpace(text[end])) ++end;
  return begin > 0 && end < text.size();
}

// A character beside a change or the caret: not white space, or white space
// between words (a run at the node's end is for the read-back to fold).
bool IsFirmBeside(std::string_view text, std::size_t at) { return !IsWhiteSpace(text[at]) || IsInnerSpace(text, at); }

// Whether an insertion of [from, to) into `text` could as well stand
// elsewhere: a comparison may place it anywhere it slides to over equal
// characters (white space folding to one). A slide over white space that is
// not a lone blank changes where those bytes go.
bool SlidesOverFoldedSpace(std::string_view text, std::size_t from, std::size_t to) {
  const auto same = [](char a, char b) { return a == b || (IsWhiteSpace(a) && IsWhiteSpace(b)); };
  const auto folded = [text](std::size_t at) { return IsWhiteSpace(text[at]) && !IsLoneBlank(text, at); };
  for (std::size_t b = from, e = to; b > 0 && same(text[b - 1], text[e - 1]); --b, --e) {
    if (folded(b - 1) || folded(e - 1)) return true;
  }
  for (std::size_t b = from, e = to; e < text.size() && same(text[b], text[e]); ++b, ++e) {
    if (folded(b) || folded(e)) return true;
  }
  return false;
}

// Whether the characters of `now` changed from `before` in [from, to) (the
// rest being the same bytes), with the caret at byte `caret`, read back as
// themselves at the same place, the caret's marker at the caret: each new
// character written as itself, and no white space at the change or the
// caret that a comparison folding white space could align another way, fold
// into a neighbour or drop.
bool IsCertainChange(std::string_view before, std::string_view now, std::size_t from, std::size_t to,
                     std::size_t caret) {
  if (now.empty()) return false;
  for (std::size_t i = from; i < to;) {
    const std::size_t length = WrittenAsItself(now, i);
    if (length == 0 || (now[i] == ' ' && !IsLoneBlank(now, i))) return false;
    i += length;
  }
  const std::size_t removedEnd = before.size() - (now.size() - to);
  for (std::size_t i = from; i < removedEnd; ++i) {
    if (IsWhiteSpace(before[i]) && !IsLoneBlank(before, i)) return false;
  }
  if ((from < to && SlidesOverFoldedSpace(now, from, to)) ||
      (from < removedEnd && SlidesOverFoldedSpace(before, from, removedEnd))) {
    return false;
  }
  // The characters beside the change, before it and now; two runs of white
  // space a deletion joins fold into one.
  const bool left = from > 0, right = to < now.size();
  if (left && (!IsFirmBeside(now, from - 1) || !IsFirmBeside(before, from - 1))) return false;
  if (right && (!IsFirmBeside(now, to) || !IsFirmBeside(before, removedEnd))) return false;
  if (from == to && left && right && IsWhiteSpace(now[from - 1]) && IsWhiteSpace(now[to])) return false;
  // White space at the node's ends is for the read-back to fold: none may come to stand there.
  if ((!left && IsWhiteSpace(now.front())) || (!right && IsWhiteSpace(now.back()))) return false;
  // The caret's marker: where white space folds, a read-back may put it on either side.
  const bool afterSpace = caret > 0 && IsWhiteSpace(now[caret - 1]);
  const bool beforeSpace = caret < now.size() && IsWhiteSpace(now[caret]);
  if (afterSpace && beforeSpace) return false;
  if ((afterSpace && !IsInnerSpace(now, caret - 1)) || (beforeSpace && !IsInnerSpace(now, caret))) return false;
  return true;
}

}  // namespace

void CTypedText::Forget() {
  node_.reset();
  data_.clear();
}

void CTypedText::Anchor(const std::string& page, const MarkupPointer& caret) {
  Forget();
  const std::optional<CaretInText> at = TextAtCaret(caret);
  if (!at) return;
  const std::string& data = at->text->Data();
  if (data.empty() || data.find_first_of("&<") != std::string::npos) return;
  // The one marker of the page is the caret's.
  const std::size_t marker = page.find(kAnyMarker);
  if (marker == std::string::npos ||
      page.compare(marker, kCaretMarker.instruction.size(), kCaretMarker.instruction) != 0 ||
      page.find(kAnyMarker, marker + 1) != std::string::npos) {
    return;
  }
  // The node's characters as they are around the marker, a whole text between two tags.
  const std::size_t before = ByteOfCharacter(data, at->offset);
  const std::size_t after = data.size() - before;
  const std::size_t resume = marker + kCaretMarker.instruction.size();
  if (marker < before || page.compare(marker - before, before, data, 0, before) != 0 ||
      page.compare(resume, after, data, before, after) != 0 || !FollowsTag(page, marker - before) ||
      !PrecedesTag(page, resume + after)) {
    return;
  }
  page_ = page;
  node_ = at->text->shared_from_this();
  data_ = data;
  runBegin_ = marker - before;
  runEnd_ = resume + after;
}

std::optional<std::string> CTypedText::Commit(const std::string& page, const Node* changed,
                                              const MarkupPointer& caret) const {
  if (!node_ || changed != node_.get() || !node_->IsInDocument() || page != page_) return std::nullopt;
  const std::optional<CaretInText> at = TextAtCaret(caret);
  if (!at || at->text != node_.get()) return std::nullopt;
  const std::string_view before = data_;
  const std::string_view now = node_->Data();
  // The stretch that changed, [from, to) of now, on whole characters.
  std::size_t from = 0;
  const std::size_t shorter = std::min(before.size(), now.size());
  while (from < shorter && before[from] == now[from]) ++from;
  while (from > 0 && from < now.size() && IsContinuation(now[from])) --from;
  std::size_t same = 0;
  while (same < shorter - from && before[before.size() - 1 - same] == now[now.size() - 1 - same]) ++same;
  while (same > 0 && IsContinuation(now[now.size() - same])) --same;
  const std::size_t to = now.size() - same;
  const std::size_t caretByte = ByteOfCharacter(now, at->offset);
  if (!IsCertainChange(before, now, from, to, caretByte)) return std::nullopt;

  std::string text;
  text.reserve(page.size() + now.size() - before.size());
  text.append(page, 0, runBegin_);
  text.append(now.substr(0, caretByte));
  text.append(kCaretMarker.instruction);
  text.append(now.substr(caretByte));
  text.append(page, runEnd_);
  return text;
}
