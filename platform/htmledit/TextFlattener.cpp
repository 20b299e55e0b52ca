// The document's text as the user reads it, with stream positions.
#include "TextFlattener.h"

#include <limits>

#include "StreamIndex.h"
#include "Utf8.h"

namespace tellmar::htmledit {

namespace {

// Walks the tree in document order and builds the text as it shows, with the stream position of
// each character beside it. Collapsed blanks and block breaks are held pending when met, and Flush
// settles them when a visible character follows, so neither trails at the end. These flags are
// shared by the whole walk, which lets white space collapse across element boundaries. Positions
// are handed down and advanced by token counts; a negative one means detached content and turns
// the window test off. Take moves the result out, so an object serves one walk.
class Flattener {
 public:
  Flattener(long from, long to) : from_(from), to_(to) {}

  // The children of `el`, whose content begins at `cp` (-1 out of a document).
  void Children(const Element& el, long cp) {
    for (const NodePtr& child : el.Children()) {
      Walk(*child, cp);
      // Advances past the child even when Walk skipped it as hidden or outside the window, or the
      // later positions would be wrong.
      if (cp >= 0) cp += StreamIndex::Tokens(*child);
    }
  }

  FlatText Take() { return std::move(out_); }

 private:
  bool InWindow(long cp) const { return cp < 0 || (cp >= from_ && cp < to_); }

  void Walk(const Node& node, long begin) {
    switch (node.Kind()) {
      case NodeKind::Text: WalkText(*node.AsText(), begin); return;
      case NodeKind::Comment:
      case NodeKind::ProcessingInstruction: return;
      case NodeKind::Element: WalkElement(*node.AsElement(), begin); return;
    }
  }

  void WalkElement(const Element& el, long begin) {
    const Document& doc = *el.OwnerDocument();
    const IElementStyle& style = doc.Style();
    const Display display = style.GetDisplay(el);
    if (display == Display::None) return;
    if (el.IsNoScope()) {
      if (!InWindow(begin)) return;
      if (el.LocalName() == "br") {
        // A blank before a line end does not show, so it is dropped rather than written.
        pendingSpace_ = false;
        Push(U'\n', begin, begin + 1);
        lineStart_ = true;
      } else if (IsBlockDisplay(display)) {
        Break(begin);
      }
      return;
    }
    const long endTag = begin < 0 ? -1 : begin + StreamIndex::Tokens(el) - 1;
    if (begin >= 0 && (endTag < from_ || begin + 1 > to_)) return;  // wholly outside the window
    const bool block = IsBlockDisplay(display);
    if (block && InWindow(begin)) Break(begin);
    Children(el, begin < 0 ? -1 : begin + 1);
    if (block && InWindow(endTag)) Break(endTag);
  }

  void WalkText(const Text& text, long begin) {
    const Element* parent = text.Parent();
    const bool keep = parent && !parent->IsRoot() && parent->OwnerDocument()->Style().PreservesWhiteSpace(*parent);
    long cp = begin;
    const std::string& data = text.Data();
    for (std::size_t i = 0; i < data.size(); cp = cp < 0 ? -1 : cp + 1) {
      const char32_t c = utf8::Next(data, i);
      if (!InWindow(cp)) continue;
      const long next = cp < 0 ? -1 : cp + 1;
      if (keep) {
        // Dropping CR makes a CR LF pair give a single line end.
        if (c == '\r') continue;
        Flush();
        Push(c == 0xA0 ? U' ' : c, cp, next);
        lineStart_ = c == '\n';
      } else if (utf8::IsCollapsibleSpace(c)) {
        // Only the first blank of a run is remembered. For `a`, three blanks and `b` from position
        // 5, the text is `a b` with positions 5, 6 and 9.
        if (!pendingSpace_) {
          pendingSpace_ = true;
          spaceCp_ = cp;
        }
      } else {
        Flush();
        Push(c == 0xA0 ? U' ' : c, cp, next);
        lineStart_ = false;
      }
    }
  }

  void Break(long cp) {
    pendingSpace_ = false;
    // An end tag followed by a begin tag asks for two breaks and gets one, at the first position.
    // Nothing is pending at the start of the text or after a line that has just ended.
    if (!out_.text.empty() && !lineStart_ && !pendingBreak_) {
      pendingBreak_ = true;
      breakCp_ = cp;
    }
  }

  void Flush() {
    if (pendingBreak_) {
      // Cleared before Push, which would otherwise write the same break a second time. A pending
      // blank is dropped along with it, since it would open the new line.
      pendingBreak_ = false;
      Push(U'\n', breakCp_, breakCp_ < 0 ? -1 : breakCp_ + 1);
      pendingSpace_ = false;
      lineStart_ = true;
    }
    if (pendingSpace_) {
      if (!lineStart_ && !out_.text.empty()) Push(U' ', spaceCp_, spaceCp_ < 0 ? -1 : spaceCp_ + 1);
      pendingSpace_ = false;
    }
  }

  void Push(char32_t c, long cp, long end) {
    if (pendingBreak_) {  // a BR after a pending block break: the break comes first
      pendingBreak_ = false;
      out_.text += U'\n';
      out_.cps.push_back(breakCp_);
      out_.ends.push_back(breakCp_ < 0 ? -1 : breakCp_ + 1);
    }
    out_.text += c;
    out_.cps.push_back(cp);
    out_.ends.push_back(end);
  }

  long from_, to_;
  FlatText out_;
  bool pendingSpace_ = false;
  long spaceCp_ = -1;
  bool pendingBreak_ = false;
  long breakCp_ = -1;
  bool lineStart_ = true;
};

}  // namespace

FlatText FlattenRange(const Document& document, long from, long to) {
  Flattener f(from, to);
  f.Children(document.Root(), 0);
  return f.Take();
}

FlatText FlattenElement(const Element& element) {
  const Document* doc = element.IsInDocument() ? element.OwnerDocument() : nullptr;
  long from = std::numeric_limits<long>::min(), to = std::numeric_limits<long>::max();
  if (doc && !element.IsNoScope()) {
    // The window runs from just after the begin tag to the end tag, so positions inside the
    // element's own content are the ones kept.
    from = doc->BeginCp(element) + 1;
    to = doc->EndTagCp(element);
  }
  Flattener f(from, to);
  f.Children(element, doc ? doc->BeginCp(element) + 1 : -1);
  return f.Take();
}

}  // namespace tellmar::htmledit
