// Positions on the laid-out page: caret places, hit testing, line ends and line moves.
#pragma once

#include <optional>

#include "LayoutState.h"

namespace tellmar::htmledit {

/// Where a stream position stands on the page (document coordinates).
struct Place {
  const BlockBox* box = nullptr;  ///< the box whose lines hold it
  int line = -1;                  ///< its line there; -1 between blocks or in an empty block
  double x = 0;
  double top = 0;  ///< the caret's top
  double height = 0;
  double baseline = 0;
  double descent = 0;
  double lineTop = 0;
  double lineHeight = 0;
};

/// One line of some box, for line moves.
struct LineRef {
  const BlockBox* box = nullptr;
  int line = 0;
};

/// An item of some box's inline content.
struct ItemRef {
  const BlockBox* box = nullptr;
  int item = -1;
  const InlineItem& Item() const { return box->inlines->items[static_cast<std::size_t>(item)]; }
};

/// Position questions over an up-to-date layout.
class Geometry {
 public:
  explicit Geometry(LayoutState& state) : s_(state), doc_(*state.doc) {}

  std::optional<Place> PlaceOf(long cp);
  long PositionAt(double x, double y);
  const Element* ElementAt(double x, double y);
  long LineEdge(long cp, bool end);
  long MoveLines(long cp, int lines);
  ClientRect ClientBox(const Element& element);

  /// The inline item that stands for a text node or an atomic element.
  std::optional<ItemRef> FindItem(const Node& node);
  /// The stream position before shown character `index` of a text item
  /// (its end when `index` is the item's length).
  long TextCp(const InlineItem& item, int index) const;

 private:
  const BlockBox* BoxOf(const Element& element) const;
  bool IsHidden(const Element& element) const;
  std::optional<Place> TextPlace(const Node& text, std::size_t offset, bool rightEdge);
  std::optional<Place> AtomPlace(const ItemRef& ref, bool rightEdge);
  std::optional<Place> LineStartPlace(const BlockBox& box, int line);
  Place LinePlace(const BlockBox& box, int line, double x, double ascent, double descent);
  Place FragmentPlace(const BlockBox& box, int line, const Fragment& fragment, double x);
  Place BlockPlace(long cp);
  std::optional<Place> Scan(long cp, bool right);
  long HitBox(const BlockBox& box, double ox, double oy, double x, double y);
  long HitLine(const BlockBox& box, int line, double lx, double y);
  long EmptyBoxCp(const BlockBox& box) const;
  long LineStartCp(const BlockBox& box, int line) const;
  long LineEndCp(const BlockBox& box, int line) const;
  const Element* ElementIn(const BlockBox& box, double ox, double oy, double x, double y);
  /// The outermost line that shows a place (a place inside an inline block
  /// is on the line that holds the block).
  std::optional<LineRef> OuterLine(const Place& place);
  /// The line `count` lines after (before, when negative) `from` in
  /// document order, stopping at the first and the last line.
  static LineRef StepLines(LineRef from, int count);

  LayoutState& s_;
  const Document& doc_;
};

}  // namespace tellmar::htmledit
