// The design view's card by card exchange with the page text.
#include "views/design/CardReadBack.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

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

// For each of `ids`, whether `text` outside the spans `skip` writes an id
// attribute with it, in either quotes: one pass over a long page for them all.
std::vector<bool> IdsUsed(std::string_view text, const std::vector<TextSpan>& skip,
                          const std::vector<std::string>& ids) {
  std::vector<bool> used(ids.size(), false);
  if (ids.empty()) return used;
  // A blank opens nearly every attribute: a plain search would stop at each.
  constexpr std::string_view kWritten = " id=";
  const std::boyer_moore_horspool_searcher searcher(kWritten.begin(), kWritten.end());
  for (auto it = std::search(text.begin(), text.end(), searcher); it != text.end();
       it = std::search(it + 1, text.end(), searcher)) {
    const auto at = static_cast<std::size_t>(it - text.begin()) + kWritten.size();
    if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) continue;
    const std::size_t begin = at - kWritten.size();
    if (std::any_of(skip.begin(), skip.end(),
                    [begin](const TextSpan& s) { return begin >= s.begin && begin < s.end; })) {
      continue;
    }
    const std::string_view value = text.substr(at + 1);
    for (std::size_t k = 0; k < ids.size(); ++k) {
      const std::string& id = ids[k];
      if (value.size() > id.size() && value.starts_with(id) && value[id.size()] == text[at]) used[k] = true;
    }
  }
  return used;
}

// IdsUsed from the ids kept with the cards, `skip` holding the indexes of
// the cards left out; no value when an id holds a quote (a value written in
// the other quotes could then end inside it).
std::optional<std::vector<bool>> KeptIdsUsed(const DeckCards& cards, const std::vector<std::size_t>& skip,
                                             const std::vector<std::string>& ids) {
  std::vector<bool> used(ids.size(), false);
  if (ids.empty()) return used;
  for (const std::string& id : ids) {
    if (id.find_first_of("\"'") != std::string::npos) return std::nullopt;
  }
  const auto mark = [&](const std::vector<std::string>& written) {
    for (const std::string& value : written) {
      for (std::size_t k = 0; k < ids.size(); ++k) {
        if (value == ids[k]) used[k] = true;
      }
    }
  };
  for (std::size_t k = 0; k < cards.cardIds.size(); ++k) {
    if (std::find(skip.begin(), skip.end(), k) == skip.end()) mark(cards.cardIds[k]);
  }
  for (const std::vector<std::string>& written : cards.aroundIds) mark(written);
  return used;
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

// The design cards inside `card`, in document order.
void CollectNestedCards(const Node& card, std::vector<const Node*>& out) {
  const Element* element = card.AsElement();
  if (element == nullptr) return;
  for (const NodePtr& child : element->Children()) {
    if (IsDesignCard(*child)) out.push_back(child.get());
    CollectNestedCards(*child, out);
  }
}

// The body's children sorted: the cards, and what else is not blank text or a marker.
void SortChildren(const std::vector<NodePtr>& children, std::vector<const Node*>& cards,
                  std::vector<const Node*>& others) {
  for (const NodePtr& child : children) {
    if (IsDesignCard(*child)) {
      cards.push_back(child.get());
    } else if (!IsBlankText(*child) && !IsMarkerSpan(*child)) {
      others.push_back(child.get());
    }
  }
}

// One read-back of the changed cards, a function per phase, each leaving
// what the next one reads. Cards are design elements, known by address: those
// of the body now and those the tracker held when the document stood for the
// page text.
class CChangedCardsPass {
 public:
  CChangedCardsPass(ICardReadBackContext& context, const Element& html, const Element& body)
      : context_(context), tracker_(context.GetCardTracker()), html_(html), body_(body) {}

  // The body's cards now and when the document stood for the page text.
  // False when there is no card, or the rest of the body (head, template,
  // comments) is not as it stood then.
  bool SortBody() {
    std::vector<const Node*> others, inStepOthers;
    SortChildren(body_.Children(), cards_, others);
    SortChildren(tracker_.InStepChildren(), inStepCards_, inStepOthers);
    return others == inStepOthers && !cards_.empty();
  }

  // The page text without markers, whose cards must be the cards in step;
  // when it is the text the document stands for, those are `shownCards`.
  bool MatchPageText(CMunderDoc& page, const std::string& shownText, const DeckCards* shownCards) {
    (void)page.GetMarkup(text_);
    StripMarkers(text_);
    const bool shown = shownCards != nullptr && text_ == shownText;
    std::optional<std::vector<TextSpan>> spans = shown ? shownCards->spans : FindDeckCards(text_);
    if (!spans || spans->size() != inStepCards_.size()) return false;
    if (shown && shownCards->idsKnown) keptIds_ = shownCards;
    spans_ = std::move(*spans);
    for (std::size_t k = 0; k < inStepCards_.size(); ++k) textCard_.emplace(inStepCards_[k], k);
    return true;
  }

  // The cards to read back: the edited and the new ones, those holding a
  // dropped card, and the one the markers stand in (both ends in one card).
  void ChooseCards(const MarkupPointer* start, const MarkupPointer* end) {
    FindDroppedCards();
    if (start != nullptr && end != nullptr) {
      marked_ = CardAt(*start, body_);
      if (marked_ != CardAt(*end, body_)) marked_ = nullptr;
    }
    for (std::size_t i = 0; i < cards_.size(); ++i) {
      if (IsEditedOrNew(*cards_[i]) || cards_[i] == marked_ || !nested_[i].empty()) {
        chosen_.push_back(i);
        expected_ += 1 + nested_[i].size();
      }
    }
  }

  // The deck's cards as they now stand, in order, and how that order
  // differs from the text's.
  void PlanOrder() {
    for (std::size_t i = 0; i < cards_.size(); ++i) {
      planned_.push_back({cards_[i], {}});
      for (const Node* inner : nested_[i]) planned_.push_back({inner, {}});
    }
    for (const Planned& card : planned_) order_.push_back(card.node);
    inDeck_.insert(order_.begin(), order_.end());
    regrouped_ = order_ != inStepCards_;
    // Cards only taken out: the others stand where they stood, whatever lies
    // between them (comments, scripts).
    std::vector<const Node*> kept;
    for (const Node* card : inStepCards_) {
      if (IsInDeck(card)) kept.push_back(card);
    }
    onlyRemoved_ = regrouped_ && kept == order_;
  }

  bool NothingToRead() const { return chosen_.empty() && !regrouped_; }
  const std::string& Text() const { return text_; }

  // Cards added or moved: the deck is written again from its cards, which
  // needs nothing but blank text between them.
  bool CardsFitTheirPlaces() const {
    if (!IsWrittenAgain()) return true;
    for (std::size_t k = 1; k < spans_.size(); ++k) {
      if (!IsBlank(std::string_view(text_).substr(spans_[k - 1].end, spans_[k].begin - spans_[k - 1].end))) {
        return false;
      }
    }
    return true;
  }

  // The chosen cards alone in the document's frame, read back as one deck.
  bool ReadChosenCards(const MarkupPointer* start, const MarkupPointer* end) {
    if (chosen_.empty()) return true;
    const bool markers = marked_ != nullptr;
    std::string deck =
        context_.WithMarkers(markers ? start : nullptr, markers ? end : nullptr, [this] { return ChosenCardsHtml(); });
    if (!context_.ConvertToMarkup(deck)) return false;
    std::size_t otherCount = 0;
    const std::optional<std::vector<TextSpan>> readSpans = FindDeckCards(deck, &otherCount);
    // The deck's repairs may have moved something out of a card other than
    // a dropped card (a head): only the whole page reads that back right.
    if (!readSpans || readSpans->size() != expected_ || otherCount != 0) return false;
    std::size_t n = 0;
    for (const std::size_t i : chosen_) {
      read_[cards_[i]] = std::string(Bytes(deck, (*readSpans)[n++]));
      for (const Node* inner : nested_[i]) read_[inner] = std::string(Bytes(deck, (*readSpans)[n++]));
    }
    return true;
  }

  // Each card as the page should now hold it.
  void WriteCardTexts() {
    // The cards that left the deck: a card the component moved comes back
    // as a new element that may carry one of their ids.
    for (std::size_t k = 0; k < inStepCards_.size(); ++k) {
      if (IsInDeck(inStepCards_[k])) continue;
      gone_.push_back(spans_[k]);
      goneCards_.push_back(k);
    }
    for (Planned& card : planned_) card.text = CardText(card.node);
  }

  // The page text with the cards written in. What was read back changes the
  // page only where it differs from it. The old markers go whatever the
  // splice does, so it starts from the text without them: where they stood
  // makes no difference to what it compares.
  std::string SplicedText() const {
    SpliceOptions options{.idsWrittenOnce = true};
    std::string revised = IsWrittenAgain() ? DeckWrittenAgain() : CardsInPlace(options.unread);
    tellmar::Result<std::string> spliced = SpliceMarkup(text_, revised, options);
    return spliced.ok() ? std::move(*spliced) : std::move(revised);
  }

 private:
  struct Planned {
    const Node* node;
    // None: the card keeps its bytes in the text.
    std::optional<std::string> text;
  };

  std::string_view TextOf(const Planned& card) const {
    return card.text ? std::string_view(*card.text) : Bytes(text_, spans_[textCard_.at(card.node)]);
  }

  bool IsEdited(const Node& card) const { return tracker_.IsCardChanged(static_cast<const Element&>(card)); }
  bool IsEditedOrNew(const Node& card) const { return IsEdited(card) || !textCard_.contains(&card); }
  bool IsInDeck(const Node* card) const { return inDeck_.contains(card); }
  bool IsWrittenAgain() const { return regrouped_ && !onlyRemoved_; }

  // Cards dropped into a card: the read-back puts them after it. Only an
  // edited or a new card can hold one.
  void FindDroppedCards() {
    nested_.resize(cards_.size());
    for (std::size_t i = 0; i < cards_.size(); ++i) {
      if (IsEditedOrNew(*cards_[i])) CollectNestedCards(*cards_[i], nested_[i]);
    }
  }

  std::string ChosenCardsHtml() const {
    std::string out = StartTag(html_);
    for (const NodePtr& child : html_.Children()) {
      if (child.get() != &body_) {
        out += tellmar::htmledit::OuterHtml(*child);
        continue;
      }
      out += StartTag(body_);
      for (const std::size_t i : chosen_) out += tellmar::htmledit::OuterHtml(*cards_[i]);
      out += "</body>";
    }
    return out + "</html>";
  }

  // An unchanged card with its own bytes (none: those in the text; or with
  // the markers carried in), an edited, new or moved one as read back.
  std::optional<std::string> CardText(const Node* node) const {
    const auto known = textCard_.find(node);
    const std::string_view before = known != textCard_.end() ? Bytes(text_, spans_[known->second]) : std::string_view();
    const auto fresh = read_.find(node);
    if (fresh == read_.end()) return known != textCard_.end() ? std::nullopt : std::optional<std::string>("");
    if (known != textCard_.end() && !IsEdited(*node) && node == marked_) {
      // Not edited: the card keeps its text, only the markers move in. Where
      // the text reads otherwise than it is written (CDATA, the page's own
      // entities), the splice keeps its bytes and places the markers.
      return PlaceMarkersLike(fresh->second, before).value_or(fresh->second);
    }
    // An id the edit brought into a card (a copy of an element or of a card)
    // that another card already has: the copy loses it, wherever it lands,
    // and the card that had it keeps it. (Where the page held an id twice
    // already, the splice keeps it where it stood.)
    const std::vector<std::string> ids = IdsIn(fresh->second);
    std::optional<std::vector<bool>> used;
    if (keptIds_ != nullptr) {
      std::vector<std::size_t> skipCards = goneCards_;
      if (known != textCard_.end()) skipCards.push_back(known->second);
      used = KeptIdsUsed(*keptIds_, skipCards, ids);
    }
    if (!used) {
      std::vector<TextSpan> skip = gone_;
      if (known != textCard_.end()) skip.push_back(spans_[known->second]);
      used = IdsUsed(text_, skip, ids);
    }
    std::string text = fresh->second;
    for (std::size_t k = 0; k < ids.size(); ++k) {
      if ((*used)[k]) text = WithoutId(std::move(text), ids[k]);
    }
    return text;
  }

  // Each card in its place in the text, the ones taken out with nothing;
  // `unread` is set to the cards that stay as they are, but the two on each
  // side of those that change, for the splice to leave unread.
  std::string CardsInPlace(std::optional<SpliceOptions::Unread>& unread) const {
    std::vector<std::pair<TextSpan, std::string_view>> places;
    std::size_t low = spans_.size(), high = 0;
    const auto changed = [&](std::size_t k) {
      low = std::min(low, k);
      high = std::max(high, k);
    };
    for (const Planned& card : planned_) {
      const std::size_t k = textCard_.at(card.node);
      if (!card.text || Bytes(text_, spans_[k]) == *card.text) continue;
      places.emplace_back(spans_[k], *card.text);
      changed(k);
    }
    for (const TextSpan& left : gone_) {
      places.emplace_back(left, std::string_view());
      changed(static_cast<std::size_t>(
          std::find_if(spans_.begin(), spans_.end(), [&](const TextSpan& s) { return s.begin == left.begin; }) -
          spans_.begin()));
    }
    if (low < spans_.size() && (low >= 3 || high + 3 < spans_.size())) {
      const std::size_t first = spans_.front().begin, last = spans_.back().end;
      const std::size_t before = low >= 2 ? spans_[low - 2].begin : first;
      const std::size_t after = high + 2 < spans_.size() ? spans_[high + 2].end : last;
      unread = SpliceOptions::Unread{{first, before}, {after, last}};
    }
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first.begin > b.first.begin; });
    std::string revised = text_;
    for (const auto& [span, replacement] : places) revised.replace(span.begin, span.end - span.begin, replacement);
    return revised;
  }

  // Each card after the white space it had in the text (a new one after its
  // predecessor's), so that the deck differs only where cards did.
  std::string DeckWrittenAgain() const {
    std::string revised = text_.substr(0, spans_.front().begin);
    std::string_view space = "\n";
    for (std::size_t i = 0; i < planned_.size(); ++i) {
      const auto known = textCard_.find(planned_[i].node);
      if (known != textCard_.end() && known->second > 0) {
        const TextSpan& previous = spans_[known->second - 1];
        space = std::string_view(text_).substr(previous.end, spans_[known->second].begin - previous.end);
      }
      if (i > 0) revised += space;
      revised += TextOf(planned_[i]);
    }
    return revised + text_.substr(spans_.back().end);
  }

  ICardReadBackContext& context_;
  CDesignCardTracker& tracker_;
  const Element& html_;
  const Element& body_;
  std::vector<const Node*> cards_;
  std::vector<const Node*> inStepCards_;
  // The page text without markers and its cards' spans, card k of the text being inStepCards_[k].
  std::string text_;
  std::vector<TextSpan> spans_;
  std::unordered_map<const Node*, std::size_t> textCard_;
  // For each card of cards_, the cards dropped into it.
  std::vector<std::vector<const Node*>> nested_;
  const Node* marked_ = nullptr;
  std::vector<std::size_t> chosen_;
  // How many cards the chosen ones read back as, the dropped ones included.
  std::size_t expected_ = 0;
  std::vector<Planned> planned_;
  std::vector<const Node*> order_;
  std::unordered_set<const Node*> inDeck_;
  bool regrouped_ = false;
  bool onlyRemoved_ = false;
  std::unordered_map<const Node*, std::string> read_;
  std::vector<TextSpan> gone_;
  std::vector<std::size_t> goneCards_;  // their indexes in spans_
  // The ids of the cards of text_, when kept with them.
  const DeckCards* keptIds_ = nullptr;
};

// Counts the paragraphs before `target` inside `node`, in document order; true once it is reached.
bool CountParagraphsBefore(const Element& node, const Element& target, std::size_t& count) {
  for (const NodePtr& child : node.Children()) {
    const Element* element = child->AsElement();
    if (element == nullptr) continue;
    if (element == &target) return true;
    if (element->LocalName() == "p") ++count;
    if (CountParagraphsBefore(*element, target, count)) return true;
  }
  return false;
}

// Where a caret at the start of paragraph `index` (from 0) of a card's text
// goes: past its start tag and the blanks after it, before a plain character.
// Nothing where a comment, section or instruction comes first (their "<p"
// is not a tag), or the paragraph starts with markup, a reference, a
// character beyond ASCII or nothing: only a read-back places the caret there.
std::optional<std::size_t> AfterParagraphTag(std::string_view card, std::size_t index) {
  std::size_t seen = 0;
  for (std::size_t at = card.find('<'); at != std::string_view::npos; at = card.find('<', at + 1)) {
    if (at + 2 >= card.size() || card[at + 1] == '!' || card[at + 1] == '?') return std::nullopt;
    const char after = card[at + 2];
    if (card[at + 1] != 'p' || (after != '>' && after != '/' && !IsBlank(std::string_view(&after, 1)))) continue;
    if (seen++ < index) continue;
    // The tag ends at the first ">" outside its attribute values.
    char quote = 0;
    for (std::size_t i = at + 2; i < card.size(); ++i) {
      if (quote != 0) {
        if (card[i] == quote) quote = 0;
      } else if (card[i] == '"' || card[i] == '\'') {
        quote = card[i];
      } else if (card[i] == '>') {
        std::size_t at = i + 1;
        while (at < card.size() && (card[at] == ' ' || card[at] == '\t' || card[at] == '\r' || card[at] == '\n')) ++at;
        const bool plain = card[i - 1] != '/' && at < card.size() && card[at] > ' ' && card[at] < 0x7f &&
                           card[at] != '<' && card[at] != '&';
        return plain ? std::optional<std::size_t>(at) : std::nullopt;
      }
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

void ShowMarkersAsSpans(std::string& html) {
  for (const MarkerForm* marker : {&kCaretMarker, &kStartMarker, &kEndMarker}) {
    for (const std::string& from : {std::string(marker->instruction), "<?" + std::string(marker->name) + "?>"}) {
      const std::string_view to = marker->hidden;
      for (std::size_t at = FindInstruction(html, from); at != std::string::npos;
           at = FindInstruction(html, from, at + to.size())) {
        html.replace(at, from.size(), to);
      }
    }
  }
}

void CCardReadBack::MarkInStep(const std::string& text) {
  plainText_ = text;  // into the room the last text had
  TakeShownText();
}

void CCardReadBack::MarkInStep(std::string&& text) {
  plainText_ = std::move(text);
  TakeShownText();
}

void CCardReadBack::TakeShownText() {
  LiftDroppedCards();
  context_.GetCardTracker().MarkInStep();
  StripMarkers(plainText_);
  // A commit changed a card or a few: the cards around them are carried
  // over, not read again from the whole page.
  std::shared_ptr<const DeckCards> cards;
  if (shownCards_ && !shownText_.empty()) {
    if (std::optional<DeckCards> carried = CarryDeckCards(shownText_, *shownCards_, plainText_)) {
      cards = std::make_shared<const DeckCards>(std::move(*carried));
    }
  }
  shownCards_ = std::move(cards);
  shownText_.swap(plainText_);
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
    // The tracker's answer first: a long page has few edited cards.
    const Element* element = card->AsElement();
    if (element == nullptr || !cardTracker.IsCardChanged(*element) || !IsDesignCard(*card)) continue;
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
  if (page == nullptr || editor == nullptr || context_.GetCardTracker().IsWholeChanged()) return std::nullopt;
  tellmar::htmledit::Document& doc = editor->GetDocument();
  const ElementPtr html = doc.DocumentElement();
  const ElementPtr body = doc.Body();
  if (!html || !body || body->Parent() != html.get()) return std::nullopt;

  // The cards of the text shown are read once; later commits carry them.
  if (!shownCards_ && !shownText_.empty()) {
    if (std::optional<DeckCards> read = ReadDeckCards(shownText_)) {
      shownCards_ = std::make_shared<const DeckCards>(std::move(*read));
    }
  }
  CChangedCardsPass pass(context_, *html, *body);
  if (!pass.SortBody() || !pass.MatchPageText(*page, shownText_, shownCards_.get())) return std::nullopt;
  pass.ChooseCards(start, end);
  pass.PlanOrder();
  if (pass.NothingToRead()) return pass.Text();
  if (!pass.CardsFitTheirPlaces() || !pass.ReadChosenCards(start, end)) return std::nullopt;
  pass.WriteCardTexts();
  return pass.SplicedText();
}

std::optional<std::size_t> CCardReadBack::CaretAtParagraphStart(const MarkupPointer& caret) {
  CMunderDoc* page = context_.GetPage();
  tellmar::htmledit::HtmlEditor* editor = context_.GetEditor();
  const CDesignCardTracker& tracker = context_.GetCardTracker();
  if (page == nullptr || editor == nullptr || shownText_.empty() || tracker.IsWholeChanged() ||
      tracker.IsStructureChanged() || tracker.IsAnyCardChanged()) {
    return std::nullopt;
  }
  tellmar::htmledit::Document& doc = editor->GetDocument();
  const ElementPtr body = doc.Body();
  const ElementPtr paragraph = caret.CurrentScope();
  // The placeholder paragraph of a card without one stands for no text.
  if (!body || !paragraph || paragraph->LocalName() != "p" || paragraph->HasAttribute("data-w-placeholder")) {
    return std::nullopt;
  }
  MarkupPointer start(doc);
  if (!start.MoveAdjacentToElement(*paragraph, tellmar::htmledit::Adjacency::AfterBegin) || !start.IsEqualTo(caret)) {
    return std::nullopt;
  }
  const Node* card = CardAt(caret, *body);
  if (card == nullptr) return std::nullopt;
  std::size_t index = 0, cards = 0;
  for (const NodePtr& child : body->Children()) {
    if (child.get() == card) index = cards;
    if (IsDesignCard(*child)) ++cards;
  }
  std::size_t before = 0;
  if (!CountParagraphsBefore(*card->AsElement(), *paragraph, before)) return std::nullopt;
  // Only the text the design stands for: nothing typed, no markers yet.
  std::string text;
  (void)page->GetMarkup(text);
  if (text != shownText_) return std::nullopt;
  if (!shownCards_) {
    if (std::optional<DeckCards> read = ReadDeckCards(shownText_)) {
      shownCards_ = std::make_shared<const DeckCards>(std::move(*read));
    }
  }
  if (!shownCards_ || shownCards_->spans.size() != cards) return std::nullopt;
  const TextSpan& span = shownCards_->spans[index];
  const std::optional<std::size_t> at = AfterParagraphTag(Bytes(shownText_, span), before);
  if (!at) return std::nullopt;
  return span.begin + *at;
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
  std::optional<DeckUpdate> update = PlanDeckUpdate(shownText_, now, shownCards_.get());
  if (!update || update->oldCount != shownCards.size()) return FALSE;

  // The cards to make, through the design sheets as a deck of their own.
  std::vector<NodePtr> made;
  const auto count =
      static_cast<std::size_t>(std::count(update->cards.begin(), update->cards.end(), DeckUpdate::kMade));
  if (count > 0) {
    CXmlDocument deck;
    // The cards alone: their elements' declarations are all the DTD they need.
    deck.DeclareNamedElementsOnly();
    if (IPageEntry* entry = page->GetEntry()) deck.SetBaseUrl(entry->GetFullPath());
    if (deck.LoadXml(update->deck, page->IsCommonForm() ? FALSE : TRUE) != S_OK) return FALSE;
    // The design text read once, by the component, as a whole load reads it.
    std::string html;
    if (!page->TransformToDesignText(deck, html)) return FALSE;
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
  shownCards_ = std::make_shared<const DeckCards>(std::move(update->shown));
  withMarkers = now.find("<?ZORVEKTELLMAR_") != std::string::npos;
  return TRUE;
}
