// The design view's read-back of the cards edited since the page text last matched the design document.
#include "views/MunderView.h"

#include <cstring>

#include "htmledit/HtmlEditor.h"
#include "htmledit/Serializer.h"
#include "model/page/Markers.h"
#include "model/page/MunderDoc.h"
#include "views/DeckText.h"

namespace {

using tellmar::htmledit::Element;
using tellmar::htmledit::ElementPtr;
using tellmar::htmledit::MarkupPointer;
using tellmar::htmledit::Node;
using tellmar::htmledit::NodePtr;

// The child of `body` that holds a pointer's place, or null.
const Node* CardAt(const MarkupPointer& pointer, const Element& body) {
  const ElementPtr scope = pointer.CurrentScope();
  const Node* top = scope.get();
  while (top != nullptr && top->Parent() != &body) top = top->Parent();
  return top != nullptr && IsDesignCard(*top) ? top : nullptr;
}

std::string StartTag(const Element& element) {
  std::string tag = "<" + element.LocalName();
  for (const auto& attribute : element.Attributes()) {
    tag += " " + attribute.name + "=\"" + tellmar::htmledit::EscapeAttribute(attribute.value) + "\"";
  }
  return tag + ">";
}

// The values of the id attributes a card's text writes.
std::vector<std::string> IdsIn(std::string_view card) {
  std::vector<std::string> ids;
  for (std::size_t at = card.find(" id="); at != std::string_view::npos; at = card.find(" id=", at + 4)) {
    const std::size_t open = at + 4;
    if (open >= card.size() || (card[open] != '"' && card[open] != '\'')) continue;
    const std::size_t close = card.find(card[open], open + 1);
    if (close == std::string_view::npos) break;
    ids.emplace_back(card.substr(open + 1, close - open - 1));
  }
  return ids;
}

// True when `text` outside `skip` writes an id attribute with `id`.
bool IdUsedElsewhere(std::string_view text, const TextSpan& skip, const std::string& id) {
  for (const char quote : {'"', '\''}) {
    const std::string written = std::string(" id=") + quote + id + quote;
    for (std::size_t at = text.find(written); at != std::string_view::npos; at = text.find(written, at + 1)) {
      if (at < skip.begin || at >= skip.end) return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> CMunderView::ReadBackChangedCards(const MarkupPointer* start, const MarkupPointer* end) {
  CMunderDoc* page = GetDocument();
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (page == nullptr || editor == nullptr || !page->IsCommonForm() || cardTracker_.IsWholeChanged()) {
    return std::nullopt;
  }
  tellmar::htmledit::Document& doc = editor->GetDocument();
  const ElementPtr html = doc.DocumentElement();
  const ElementPtr body = doc.Body();
  if (!html || !body || body->Parent() != html.get()) return std::nullopt;

  // The cards of the document in order, and those to read back: the edited
  // ones and the one the markers stand in (both ends in one card).
  std::vector<const Node*> cards;
  for (const NodePtr& child : body->Children()) {
    if (IsDesignCard(*child)) cards.push_back(child.get());
  }
  const Node* marked = nullptr;
  if (start != nullptr && end != nullptr) {
    marked = CardAt(*start, *body);
    if (marked != CardAt(*end, *body)) marked = nullptr;
  }
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const auto& card = static_cast<const Element&>(*cards[i]);
    if (cardTracker_.IsCardChanged(card) || cards[i] == marked) chosen.push_back(i);
  }

  std::string text;
  (void)page->GetMarkup(text);
  StripMarkers(text);
  const std::optional<std::vector<TextSpan>> spans = FindDeckCards(text);
  if (!spans || spans->size() != cards.size()) return std::nullopt;
  if (chosen.empty()) return text;

  // The chosen cards alone in the document's frame, read back as one deck.
  std::string deck = WithMarkers(marked != nullptr ? start : nullptr, marked != nullptr ? end : nullptr, [&] {
    std::string out = StartTag(*html);
    for (const NodePtr& child : html->Children()) {
      if (child != body) {
        out += tellmar::htmledit::OuterHtml(*child);
        continue;
      }
      out += StartTag(*body);
      for (const std::size_t i : chosen) out += tellmar::htmledit::OuterHtml(*cards[i]);
      out += "</body>";
    }
    return out + "</html>";
  });
  if (!ConvertToMarkup(deck)) return std::nullopt;
  std::size_t others = 0;
  const std::optional<std::vector<TextSpan>> read = FindDeckCards(deck, &others);
  // The deck's repairs may have moved something out of a card (a head, a
  // card dropped into a card): only the whole page reads that back right.
  if (!read || read->size() != chosen.size() || others != 0) return std::nullopt;

  for (std::size_t n = chosen.size(); n-- > 0;) {
    const std::size_t i = chosen[n];
    const TextSpan& old = (*spans)[i];
    std::string card = deck.substr((*read)[n].begin, (*read)[n].end - (*read)[n].begin);
    const std::string_view before = std::string_view(text).substr(old.begin, old.end - old.begin);
    const auto& element = static_cast<const Element&>(*cards[i]);
    if (cardTracker_.IsCardChanged(element)) {
      // An id the edit brought in that another card already has: the whole
      // page's read-back decides which of them keeps it.
      for (const std::string& id : IdsIn(card)) {
        if (IdUsedElsewhere(text, old, id)) return std::nullopt;
      }
      if (cards[i] == marked) TrimMarkerLineBreaks(card);
    } else {
      // Not edited: the card keeps its text, only the markers move in.
      card = PlaceMarkersLike(card, before).value_or(std::string(before));
    }
    text.replace(old.begin, old.end - old.begin, card);
  }
  return text;
}
