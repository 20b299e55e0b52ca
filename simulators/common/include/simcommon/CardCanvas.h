// A laid-out card: its lines, soft keys, access keys, event bindings and its three bitmaps.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "canvas/Canvas.h"
#include "simcommon/CardElement.h"
#include "simcommon/SoftKey.h"

/// One card (or a deck's template) as the parser lays it out: a list of
/// lines and three bitmaps of the page width and kBitmapRows rows each.
/// The layout bitmap holds each line's strip as the parser drew it; the
/// composed bitmap the card as shown, line below line; the highlight bitmap
/// the focused look of every selectable line. Showing, scrolling and
/// focusing only copy rows out of the last two.
///
/// The canvas owns its lines, their tasks, its soft keys and its event
/// bindings. The access-key table only refers to tasks that lines own; the
/// canvas keeps it free of tasks it deletes.
class CCardCanvas {
 public:
  static constexpr int kBitmapRows = 2000;
  static constexpr int kDefaultClearHeight = 800;
  /// No screen is wider than its drawing surface; a wider page could not be
  /// shown, only make every card cost more memory.
  static constexpr int kMaxPageWidth = 400;
  static constexpr int kAccessKeys = 10;
  static constexpr int kBindings = 3;

  /// How a card has its pixels. A card that is not shown is laid out
  /// without them (its lines measured, nothing drawn), so that a deck of
  /// many cards costs no more than the card shown.
  enum class Pixels {
    Drawn,         ///< all three bitmaps `rows` tall from the start
    Growing,       ///< the layout bitmap starts `rows` tall and grows; the shown ones are made when composed
    MeasuredOnly,  ///< no rows at all, never growing: drawing there does nothing
  };

  /// `pageWidth` is the browser area's width (0 to kMaxPageWidth); a
  /// `clearHeight` of 0 means kDefaultClearHeight. The bitmaps start black,
  /// at most kBitmapRows tall, as `pixels` says: a layout that knows its
  /// size only as it goes starts small (Growing) and lets them grow.
  CCardCanvas(int pageWidth, int clearHeight, int rows = kBitmapRows, Pixels pixels = Pixels::Drawn);
  CCardCanvas(const CCardCanvas&) = delete;
  CCardCanvas& operator=(const CCardCanvas&) = delete;
  virtual ~CCardCanvas();

  /// Appends a new line (kind none, the canvas's highlight base) and counts
  /// it; null only when memory runs out.
  virtual CCardElement* GetNextElement();
  /// Deletes the last counted line, as the parser drops empty lines at a
  /// card's end; an access key bound to its task is unbound.
  void RemoveLastElement();

  int PageWidth() const { return pageWidth_; }
  bool Drawn() const { return drawn_; }
  int ClearHeight() const { return clearHeight_; }
  int ElementCursor() const { return elementCursor_; }
  int ElementCount() const { return elementCount_; }
  int HighlightBase() const { return highlightBase_; }
  /// Line `index`, or null outside 0 to ElementCount() - 1.
  CCardElement* Element(int index) const;
  CCardElement* LastElement() const { return Element(elementCount_ - 1); }

  /// Gives `element` a new task (or none), deleting the one it had; access
  /// keys bound to the old task are unbound.
  void ReplaceTask(CCardElement& element, std::unique_ptr<CTask> task);
  /// The task bound to access key `digit` (0 to 9), or null.
  CTask* AccessKeyTask(int digit) const;
  /// Binds access key `digit` to `task` (owned by a line of this canvas);
  /// digits outside 0 to 9 are ignored.
  void SetAccessKeyTask(int digit, CTask* task);

  /// Fills every row of the layout bitmap with `layout` and of the composed
  /// and highlight bitmaps with `background`, so that no row of a tall card
  /// shows what the bitmaps held before.
  void ClearBitmaps(tellmar::canvas::Color layout, tellmar::canvas::Color background);
  /// Makes the layout bitmap at least `rows` tall (never more than
  /// kBitmapRows), keeping its pixels and how it draws; the new rows take
  /// the layout colour of the last ClearBitmaps.
  void GrowLayoutBitmap(int rows);
  /// Makes the composed and highlight bitmaps as tall as the card needs
  /// (never more than kBitmapRows), filled with `background`.
  void SizeShownBitmaps(int composedRows, int highlightRows, tellmar::canvas::Color background);
  tellmar::canvas::Canvas& LayoutBitmap() { return layout_; }
  tellmar::canvas::Canvas& ComposedBitmap() { return composed_; }
  tellmar::canvas::Canvas& HighlightBitmap() { return highlight_; }
  const tellmar::canvas::Canvas& LayoutBitmap() const { return layout_; }
  const tellmar::canvas::Canvas& ComposedBitmap() const { return composed_; }
  const tellmar::canvas::Canvas& HighlightBitmap() const { return highlight_; }

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  const std::string& Id() const { return id_; }
  void SetId(std::string id) { id_ = std::move(id); }

  /// The binding of event `event` (CEventBinding::kEnterForward, kEnterBackward
  /// or kTimer), or null; other events have no slot.
  CEventBinding* Binding(int event) const;
  /// Stores a binding in its event's slot, deleting the one it replaces.
  void SetBinding(int event, std::unique_ptr<CEventBinding> binding);

  int SoftKeyCount() const { return static_cast<int>(softKeys_.size()); }
  /// Soft key `index` in the card's order, or null.
  CSoftKey* SoftKey(int index) const;
  /// Inserts a soft key before `index` (clamped to the list).
  CSoftKey* InsertSoftKey(int index, std::unique_ptr<CSoftKey> key);
  CSoftKey* AppendSoftKey(std::unique_ptr<CSoftKey> key) { return InsertSoftKey(SoftKeyCount(), std::move(key)); }
  /// The card's soft key of kind `kind` (a CSoftKey kind) that ACCEPT or
  /// OPTIONS runs when no line has the focus: the first in the card's order.
  virtual CSoftKey* SoftKeyOfKind(int kind) const;

 protected:
  /// Unbinds every access key bound to `task`.
  void ForgetTask(const CTask* task);

  std::vector<std::unique_ptr<CCardElement>> elements_;
  int elementCursor_ = 0;
  int elementCount_ = 0;

 private:
  std::array<CTask*, kAccessKeys> accessKeys_{};
  int pageWidth_ = 0;
  int clearHeight_ = kDefaultClearHeight;
  int highlightBase_ = 0;
  bool drawn_ = true;
  tellmar::canvas::Color layoutFill_ = tellmar::canvas::kBlack;
  tellmar::canvas::Canvas layout_;
  tellmar::canvas::Canvas composed_;
  tellmar::canvas::Canvas highlight_;
  std::string title_;
  std::string id_;
  std::array<std::unique_ptr<CEventBinding>, kBindings> bindings_;
  std::vector<std::unique_ptr<CSoftKey>> softKeys_;
};
