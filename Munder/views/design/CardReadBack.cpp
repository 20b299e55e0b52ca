// The design view's card by card exchange with the page text.
#include "views/design/CardReadBack.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "DeckText.h"
#include "DeckUpdate.h"
#include "htmledit/HtmlEditor.h"
#include "htmledit/Serializer.h"
#include "model/page/Markers.h"
#include "model/page/MunderDoc.h"
#include "model/project/PageEntry.h"
#include "model/text/MarkupSplice.h"
#include "views/design/DesignCardTracker.h"
#include "xml/Escape.h"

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
    tag += " " + attribute.name + "=\"" + tellmar::xml::Escaped(attribute.value, tellmar::xml::EscapeMode::Attribute) +
           "\"";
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

// Where `text` outside the spans `skip` writes an id attribute with `id`.
std::vector<std::size_t> IdUsedAt(std::string_view text, const std::vector<TextSpan>& skip, const std::string& id) {
  std::vector<std::size_t> found;
  for (const char quote : {'"', '\''}) {
    // A blank opens nearly every attribute: a plain search would stop at each.
    const std::string written = std::string(" id=") + quote + id + quote;
    const std::boyer_moore_horspool_searcher searcher(written.begin(), written.end());
    for (auto it = std::search(text.begin(), text.end(), searcher); it != text.end();
         it = std::search(it + 1, text.end(), searcher)) {
      const auto at = static_cast<std::size_t>(it - text.begin());
      if (std::none_of(skip.begin(), skip.end(), [at](const TextSpan& s) { return at >= s.begin && at < s.end; })) {
        found.push_back(at);
      }
    }
  }
  return found;
}

// `card` (as the importer writes it) without its first id attribute `id`.
std::string WithoutId(std::string card, const std::string& id) {
  const std::string written = " id=\"" + id + "\"";
  if (const std::size_t at = card.find(written); at != std::string::npos) card.erase(at, written.size());
  return card;
}

bool IsBlankText(const Node& node) {
  return node.IsText() && node.Data().find_first_not_of(" \t\r\n") == std::string::npos;
}

// A hidden element that holds a marker's place: the view's, not the deck's.
bool IsMarkerSpan(const Node& node) {
  const Element* element = node.AsElement();
  if (element == nullptr) return false;
  const std::string id = element->Id();
  return id == kCaretMarker.name || id == kStartMarker.name || id == kEndMarker.name;
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// The design cards inside `card`, in document order.
void CollectNestedCards(const Node& card, std::vector<const Node*>& out) {
  const Element* element = card.AsElement();
  if (element == nullptr) return;
  for (const NodePtr& child : element->Children()) {
    if (IsDesignCard(*child)) out.push_back(child.get());
    CollectNestedCards(*child, out);
  }
}

std::string_view Bytes(std::string_view text, const TextSpan& span) {
  return text.substr(span.begin, span.end - span.begin);
}

}  // namespace

void ShowMarkersAsSpans(std::string& html) {
  for (const MarkerForm* marker : {&kCaretMarker, &kStartMarker, &kEndMarker}) {
    for (const std::string& from : {std::string(marker->instruction), "<?" + std::string(marker->name) + "?>"}) {
      const std::string_view to = marker->hidden;
      for (std::size_t at = html.find(from); at != std::string::npos; at = html.find(from, at + to.size())) {
        html.replace(at, from.size(), to);
      }
    }
  }
}

void CCardReadBack::MarkInStep(const std::string& text) {
  LiftDroppedCards();
  context_.GetCardTracker().MarkInStep();
  shownText_ = text;
  StripMarkers(shownText_);
}

void CCardReadBack::LiftDroppedCards() {
  tellmar::htmledit::HtmlEditor* editor = context_.GetEditor();
  CDesignCardTracker& cardTracker = context_.GetCardTracker();
  if (editor == nullptr || cardTracker.IsWholeChanged()) return;
  tellmar::htmledit::Document& doc = editor->GetDocument();
  const ElementPtr body = doc.Body();
  if (!body) return;
  // Only an edited card can hold a dropped one.
  cardTracker.SetMuted(true);
  for (std::size_t i = 0; i < body->Children().size(); ++i) {
    const NodePtr card = body->Children()[i];
    if (!IsDesignCard(*card) || !cardTracker.IsCardChanged(static_cast<const Element&>(*card))) continue;
    std::vector<const Node*> nested;
    CollectNestedCards(*card, nested);
    for (const Node* inner : nested) {
      Element* parent = inner->Parent();
      if (parent == nullptr) continue;
      doc.InsertNode(*body, ++i, doc.RemoveNode(*parent, inner->IndexInParent()));
    }
  }
  cardTracker.SetMuted(false);
}

std::optional<std::string> CCardReadBack::ReadBackChangedCards(const MarkupPointer* start, const MarkupPointer* end) {
  CMunderDoc* page = context_.GetPage();
  tellmar::htmledit::HtmlEditor* editor = context_.GetEditor();
  CDesignCardTracker& cardTracker = context_.GetCardTracker();
  if (page == nullptr || editor == nullptr || cardTracker.IsWholeChanged()) return std::nullopt;
  tellmar::htmledit::Document& doc = editor->GetDocument();
  const ElementPtr html = doc.DocumentElement();
  const ElementPtr body = doc.Body();
  if (!html || !body || body->Parent() != html.get()) return std::nullopt;

  // The body's cards now and when the document stood for the page text; the
  // rest of the body (head, template, comments) must be as it stood then.
  std::vector<const Node*> cards, others, inStepCards, inStepOthers;
  for (const NodePtr& child : body->Children()) {
    if (IsDesignCard(*child)) {
      cards.push_back(child.get());
    } else if (!IsBlankText(*child) && !IsMarkerSpan(*child)) {
      others.push_back(child.get());
    }
  }
  for (const NodePtr& child : cardTracker.InStepChildren()) {
    if (IsDesignCard(*child)) {
      inStepCards.push_back(child.get());
    } else if (!IsBlankText(*child) && !IsMarkerSpan(*child)) {
      inStepOthers.push_back(child.get());
    }
  }
  if (others != inStepOthers || cards.empty()) return std::nullopt;

  std::string original;
  (void)page->GetMarkup(original);
  std::string text = original;
  StripMarkers(text);
  const std::optional<std::vector<TextSpan>> spans = FindDeckCards(text);
  if (!spans || spans->size() != inStepCards.size()) return std::nullopt;
  std::unordered_map<const Node*, std::size_t> textCard;
  for (std::size_t k = 0; k < inStepCards.size(); ++k) textCard.emplace(inStepCards[k], k);

  // Cards dropped into a card: the read-back puts them after it. Only an
  // edited or a new card can hold one.
  std::vector<std::vector<const Node*>> nested(cards.size());
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (cardTracker.IsCardChanged(static_cast<const Element&>(*cards[i])) || !textCard.contains(cards[i])) {
      CollectNestedCards(*cards[i], nested[i]);
    }
  }

  // The cards to read back: the edited and the new ones, those holding a
  // dropped card, and the one the markers stand in (both ends in one card).
  const Node* marked = nullptr;
  if (start != nullptr && end != nullptr) {
    marked = CardAt(*start, *body);
    if (marked != CardAt(*end, *body)) marked = nullptr;
  }
  std::vector<std::size_t> chosen;
  std::size_t expected = 0;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const auto& card = static_cast<const Element&>(*cards[i]);
    if (cardTracker.IsCardChanged(card) || !textCard.contains(cards[i]) || cards[i] == marked || !nested[i].empty()) {
      chosen.push_back(i);
      expected += 1 + nested[i].size();
    }
  }
  // The deck's cards as they now stand, in order, each with the text it will have.
  struct Planned {
    const Node* node;
    std::string text;
  };
  std::vector<Planned> planned;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    planned.push_back({cards[i], {}});
    for (const Node* inner : nested[i]) planned.push_back({inner, {}});
  }
  std::vector<const Node*> order;
  for (const Planned& card : planned) order.push_back(card.node);
  const bool regrouped = order != inStepCards;
  if (chosen.empty() && !regrouped) return text;
  // Cards only taken out: the others stand where they stood, whatever lies
  // between them (comments, scripts).
  std::vector<const Node*> kept;
  for (const Node* card : inStepCards) {
    if (std::find(order.begin(), order.end(), card) != order.end()) kept.push_back(card);
  }
  const bool onlyRemoved = regrouped && kept == order;
  // Cards added or moved: the deck is written again from its cards, which
  // needs nothing but blank text between them.
  if (regrouped && !onlyRemoved) {
    for (std::size_t k = 1; k < spans->size(); ++k) {
      if (!IsBlank(std::string_view(text).substr((*spans)[k - 1].end, (*spans)[k].begin - (*spans)[k - 1].end))) {
        return std::nullopt;
      }
    }
  }

  // The chosen cards alone in the document's frame, read back as one deck.
  std::unordered_map<const Node*, std::string> read;
  if (!chosen.empty()) {
    std::string deck =
        context_.WithMarkers(marked != nullptr ? start : nullptr, marked != nullptr ? end : nullptr, [&] {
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
    if (!context_.ConvertToMarkup(deck)) return std::nullopt;
    std::size_t otherCount = 0;
    const std::optional<std::vector<TextSpan>> readSpans = FindDeckCards(deck, &otherCount);
    // The deck's repairs may have moved something out of a card other than
    // a dropped card (a head): only the whole page reads that back right.
    if (!readSpans || readSpans->size() != expected || otherCount != 0) return std::nullopt;
    std::size_t n = 0;
    for (const std::size_t i : chosen) {
      read[cards[i]] = std::string(Bytes(deck, (*readSpans)[n++]));
      for (const Node* inner : nested[i]) read[inner] = std::string(Bytes(deck, (*readSpans)[n++]));
    }
  }

  // The cards that left the deck: a card the component moved comes back as
  // a new element that may carry one of their ids.
  std::vector<TextSpan> gone;
  for (std::size_t k = 0; k < inStepCards.size(); ++k) {
    if (std::find(order.begin(), order.end(), inStepCards[k]) == order.end()) gone.push_back((*spans)[k]);
  }
  // Each card as the page should now hold it: an unchanged one with its own
  // bytes (and the markers carried in), an edited, new or moved one as read back.
  for (Planned& card : planned) {
    const auto known = textCard.find(card.node);
    const std::string_view before = known != textCard.end() ? Bytes(text, (*spans)[known->second]) : std::string_view();
    const auto fresh = read.find(card.node);
    const bool marker = card.node == marked;
    if (fresh == read.end()) {
      card.text = std::string(before);
    } else if (known != textCard.end() && !cardTracker.IsCardChanged(static_cast<const Element&>(*card.node)) &&
               marker) {
      // Not edited: the card keeps its text, only the markers move in. Where
      // the text reads otherwise than it is written (CDATA, the page's own
      // entities), the splice below keeps its bytes and places the markers.
      card.text = PlaceMarkersLike(fresh->second, before).value_or(fresh->second);
    } else {
      // An id the edit brought into a card (a copy of an element or of a
      // card) that another card already has: the copy loses it, wherever it
      // lands, and the card that had it keeps it. (Where the page held an id
      // twice already, the splice keeps it where it stood.)
      std::vector<TextSpan> skip = gone;
      if (known != textCard.end()) skip.push_back((*spans)[known->second]);
      card.text = fresh->second;
      for (const std::string& id : IdsIn(fresh->second)) {
        if (!IdUsedAt(text, skip, id).empty()) card.text = WithoutId(std::move(card.text), id);
      }
    }
  }
  std::string revised;
  if (!regrouped || onlyRemoved) {
    // Each card in its place in the text, the ones taken out with nothing.
    std::vector<std::pair<TextSpan, std::string_view>> places;
    for (const Planned& card : planned) places.emplace_back((*spans)[textCard.at(card.node)], card.text);
    for (const TextSpan& left : gone) places.emplace_back(left, std::string_view());
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first.begin > b.first.begin; });
    revised = text;
    for (const auto& [span, replacement] : places) revised.replace(span.begin, span.end - span.begin, replacement);
  } else {
    // Each card after the white space it had in the text (a new one after
    // its predecessor's), so that the deck differs only where cards did.
    revised = text.substr(0, spans->front().begin);
    std::string_view space = "\n";
    for (std::size_t i = 0; i < planned.size(); ++i) {
      const auto known = textCard.find(planned[i].node);
      if (known != textCard.end() && known->second > 0) {
        const TextSpan& previous = (*spans)[known->second - 1];
        space = std::string_view(text).substr(previous.end, (*spans)[known->second].begin - previous.end);
      }
      if (i > 0) revised += space;
      revised += planned[i].text;
    }
    revised += text.substr(spans->back().end);
  }
  // What was read back changes the page only where it differs from it. The
  // old markers go whatever the splice does, so it starts from the text
  // without them: where they stood makes no difference to what it compares.
  tellmar::Result<std::string> spliced = SpliceMarkup(text, revised, {.idsWrittenOnce = true});
  return spliced.ok() ? std::move(*spliced) : std::move(revised);
}

BOOL CCardReadBack::UpdateChangedCards(bool& withMarkers) {
  withMarkers = false;
  CMunderDoc* page = context_.GetPage();
  tellmar::htmledit::HtmlEditor* editor = context_.GetEditor();
  CDesignCardTracker& cardTracker = context_.GetCardTracker();
  // Only a design that stands for the text it showed last can take the new
  // text card by card.
  if (page == nullptr || editor == nullptr || shownText_.empty() || cardTracker.IsWholeChanged() ||
      cardTracker.IsStructureChanged()) {
    return FALSE;
  }
  tellmar::htmledit::Document& doc = editor->GetDocument();
  const ElementPtr body = doc.Body();
  if (!body) return FALSE;
  std::vector<NodePtr> shownCards;
  std::size_t firstCard = body->Children().size();
  for (std::size_t i = 0; i < body->Children().size(); ++i) {
    if (!IsDesignCard(*body->Children()[i])) continue;
    firstCard = std::min(firstCard, i);
    shownCards.push_back(body->Children()[i]);
  }
  std::string now;
  (void)page->GetMarkup(now);
  const std::optional<DeckUpdate> update = PlanDeckUpdate(shownText_, now);
  if (!update || update->oldCount != shownCards.size()) return FALSE;

  // The cards to make, through the design sheets as a deck of their own.
  std::vector<NodePtr> made;
  const auto count =
      static_cast<std::size_t>(std::count(update->cards.begin(), update->cards.end(), DeckUpdate::kMade));
  if (count > 0) {
    CXmlDocument deck;
    if (IPageEntry* entry = page->GetEntry()) deck.SetBaseUrl(entry->GetFullPath());
    if (deck.LoadXml(update->deck, page->IsCommonForm() ? FALSE : TRUE) != S_OK) return FALSE;
    std::string html;
    {
      CXmlDocument design;
      if (!page->TransformToDesign(deck, design) || design.GetXml(html) != S_OK) return FALSE;
    }
    ShowMarkersAsSpans(html);
    auto nodes = doc.ParseBodyXml(html);
    if (!nodes.ok()) return FALSE;
    for (const NodePtr& node : *nodes) {
      if (IsDesignCard(*node)) made.push_back(node);
    }
    if (made.size() != count) return FALSE;
  }

  cardTracker.SetMuted(true);
  std::vector<bool> kept(shownCards.size(), false);
  for (const std::size_t old : update->cards) {
    if (old != DeckUpdate::kMade) kept[old] = true;
  }
  for (std::size_t i = shownCards.size(); i-- > 0;) {
    if (!kept[i]) (void)doc.RemoveNode(*body, shownCards[i]->IndexInParent());
  }
  NodePtr previous;
  std::size_t next = 0;
  std::vector<NodePtr> placed;
  for (const std::size_t old : update->cards) {
    NodePtr card = old != DeckUpdate::kMade ? shownCards[old] : made[next++];
    if (old == DeckUpdate::kMade) doc.InsertNode(*body, previous ? previous->IndexInParent() + 1 : firstCard, card);
    placed.push_back(card);
    previous = card;
  }
  // Markers between cards stand there as the hidden elements a load makes.
  for (const DeckUpdate::Marker& marker : update->markers) {
    const std::size_t end = marker.instruction.find_first_of(" ?", 2);
    const ElementPtr span = doc.CreateElement("span");
    doc.SetAttributeValue(*span, "id", marker.instruction.substr(2, end - 2));
    doc.SetAttributeValue(*span, "style", std::string("display: none;"));
    const std::size_t at = marker.beforeCard < placed.size() ? placed[marker.beforeCard]->IndexInParent()
                                                             : placed.back()->IndexInParent() + 1;
    doc.InsertNode(*body, at, span);
  }
  cardTracker.SetMuted(false);
  MarkInStep(now);
  withMarkers = now.find("<?ZORVEKTELLMAR_") != std::string::npos;
  return TRUE;
}
