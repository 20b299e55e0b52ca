// The design view's card by card exchange with the page text: the cards edited, added, removed or moved read back, and the page's new text taken card by card.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/WinTypes.h"

class CDesignCardTracker;
struct DeckCards;
class CMunderDoc;

namespace tellmar::htmledit {
class HtmlEditor;
class MarkupPointer;
}  // namespace tellmar::htmledit

/// What the card read-back reaches of the design view: the editing
/// component, the page document, the tracker of the cards edits touched,
/// and the view's two conversions.
class ICardReadBackContext {
 public:
  /// The editing component under the view; null before it is hosted.
  virtual tellmar::htmledit::HtmlEditor* GetEditor() = 0;
  /// The page document the view shows; null before the first update.
  virtual CMunderDoc* GetPage() = 0;
  virtual CDesignCardTracker& GetCardTracker() = 0;
  /// Design HTML to page mark-up (HTML Tidy, then the page's transforms);
  /// FALSE, text emptied, when either fails.
  virtual BOOL ConvertToMarkup(std::string& text) = 0;
  /// What `serialize` writes of the design document with the caret or
  /// selection markers put in between `start` and `end` (none when null).
  virtual std::string WithMarkers(const tellmar::htmledit::MarkupPointer* start,
                                  const tellmar::htmledit::MarkupPointer* end,
                                  const std::function<std::string()>& serialize) = 0;

 protected:
  ~ICardReadBackContext() = default;
};

/// Design HTML with the marker instructions as the hidden elements the component shows.
void ShowMarkersAsSpans(std::string& html);

/// Keeps the page text the design document stands for, card by card, and
/// moves changes across one card at a time: an edit in the design view
/// comes back as the page text with only the touched cards read again, and
/// a new page text replaces only the cards that differ in the design.
class CCardReadBack {
 public:
  explicit CCardReadBack(ICardReadBackContext& context) : context_(context) {}

  /// The design document stands for `text` (markers are dropped) as it is
  /// now, once the cards dropped into a card stand after it as in the text.
  void MarkInStep(const std::string& text);
  void MarkInStep(std::string&& text);
  /// The design document stands for no page text (nothing or a reason is shown).
  void Forget() {
    shownText_.clear();
    shownCards_.reset();
  }

  /// The page text with the cards changed since it last matched the design
  /// read back, the markers between `start` and `end` (none when null), and
  /// every other card keeping its bytes. Nothing when more than cards
  /// changed or the cards cannot be placed: read the whole page back.
  std::optional<std::string> ReadBackChangedCards(const tellmar::htmledit::MarkupPointer* start,
                                                  const tellmar::htmledit::MarkupPointer* end);
  /// Where a caret at the start of a paragraph stands in the page text, when
  /// the page text is the one the design shows and nothing was edited since:
  /// after the paragraph's start tag and the blanks that follow, before its
  /// first character, as a read-back of its card places it. Nothing when
  /// that cannot be told without reading back (comments, sections or
  /// instructions before it in the card; markup or a reference first in it).
  std::optional<std::size_t> CaretAtParagraphStart(const tellmar::htmledit::MarkupPointer& caret);
  /// Takes the page's new text card by card: the cards that changed are
  /// made again through the design sheets, the others stay. FALSE when more
  /// than cards changed, or the design was edited since it stood for the
  /// text it was shown from: load the page. `withMarkers` tells whether
  /// the new text holds markers, for the view to put the selection back.
  BOOL UpdateChangedCards(bool& withMarkers);

 private:
  // The rest of MarkInStep, once plainText_ holds the new text.
  void TakeShownText();
  // Cards dropped into an edited card moved out to follow it.
  void LiftDroppedCards();

  ICardReadBackContext& context_;
  // The page text (without markers) the design document stands for.
  std::string shownText_;
  // The cards of shownText_ (none when not known yet), carried from one
  // text to the next where a commit changed a few cards.
  std::shared_ptr<const DeckCards> shownCards_;
  // The room the next text is taken into.
  std::string plainText_;
};
