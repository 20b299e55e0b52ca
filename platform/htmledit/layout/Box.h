// The layout's boxes: blocks (with tables and inline blocks), inline items and the lines they are broken into.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ComputedStyle.h"
#include "htmledit/Node.h"

namespace tellmar::htmledit {

struct BlockBox;
struct DecodedImage;

/// One piece of inline content: the characters of a text node as shown,
/// a line break, or an atomic box (image, inline block, form control).
struct InlineItem {
  enum class Kind { Text, Break, Image, InlineBlock, Control };
  Kind kind = Kind::Text;
  NodePtr node;  ///< the text node or element (kept alive while the item lives)
  StylePtr style;
  int fontId = 0;
  std::optional<Rgba> background;  ///< of the nearest inline ancestor inside the block
  // Text: the shown characters (white space collapsed), for each the
  // character offset in the node it stands for, and the advances.
  std::u32string text;
  std::vector<std::uint32_t> domOffset;
  std::vector<float> advance;
  // Atomic items: the margin box size and where its baseline lies.
  double width = 0;
  double height = 0;
  double ascent = 0;
  std::array<double, 4> margin{};
  std::unique_ptr<BlockBox> block;      ///< InlineBlock: its content
  std::shared_ptr<DecodedImage> image;  ///< Image: the picture, or none for the alt box
  std::string label;                    ///< Image alt text, Control caption

  bool IsAtomic() const { return kind == Kind::Image || kind == Kind::InlineBlock || kind == Kind::Control; }
};

/// A run of one item on one line.
struct Fragment {
  int item = 0;
  int from = 0;  ///< Text: shown characters [from, to)
  int to = 0;
  double x = 0;  ///< from the content box's left edge
  double width = 0;
  double ascent = 0;   ///< above the baseline (atomic: margin box top)
  double descent = 0;  ///< below it
};

struct Line {
  double y = 0;  ///< from the content box's top
  double height = 0;
  double baseline = 0;  ///< from the line's top
  double strutAscent = 0;
  double strutDescent = 0;
  double width = 0;       ///< used width without trailing blanks
  bool softWrap = false;  ///< ended because the next word did not fit
  std::vector<Fragment> fragments;
};

/// The inline content of a block, broken into lines.
struct InlineContent {
  std::vector<InlineItem> items;
  std::vector<Line> lines;
  std::unordered_map<const Node*, int> itemOf;  ///< text node or element of an item -> index
  double maxContent = -1;                       ///< width without soft breaks (-1: not measured)
  double minContent = -1;                       ///< the widest unbreakable piece
};

/// A block-level box (or an inline block's content, or a table part).
/// `x` and `y` place the border box relative to the parent box's border
/// box (an inline block's parent is the block whose line holds it); lines
/// and their fragments are relative to this box's content box.
struct BlockBox {
  enum class Kind { Block, Anonymous, Table, Row, Cell, InlineBlock, Root };
  Kind kind = Kind::Block;
  BlockBox* parent = nullptr;
  ElementPtr element;  ///< null for anonymous boxes and the root
  StylePtr style;
  double x = 0, y = 0, width = 0, height = 0;
  std::array<double, 4> margin{}, border{}, padding{};
  std::vector<std::unique_ptr<BlockBox>> children;
  std::unique_ptr<InlineContent> inlines;  ///< set when the box holds inline content
  // Incremental work.
  bool needsRebuild = true;  ///< children (or inline content) must be made again from the tree
  bool needsLayout = true;   ///< something inside must be laid out again
  /// Left for later: the block lay below what the window shows; its height
  /// is a guess until it is laid out.
  bool leftForLater = false;
  bool holdsLeftForLater = false;  ///< a block inside it was left for later
  bool reusable = true;            ///< false when its own style changed: never reused by a parent
  double laidOutWidth = -1;        ///< the available width of the last layout
  double naturalHeight = 0;        ///< the height before a table row stretched it
  double extent = 0;               ///< the right edge of the box, its lines and children, from its left edge
  int columns = 0;                 ///< rows: the table's column count
  /// Called when the box goes, to forget it in the element index.
  std::unordered_map<const Element*, BlockBox*>* index = nullptr;

  /// Tells a box made again apart from one kept (the changed area compares them).
  const std::uint64_t serial = NextSerial();

  BlockBox() = default;
  BlockBox(const BlockBox&) = delete;
  BlockBox& operator=(const BlockBox&) = delete;
  ~BlockBox() {
    if (index && element) {
      auto it = index->find(element.get());
      if (it != index->end() && it->second == this) index->erase(it);
    }
  }

  double ContentLeft() const { return border[kLeft] + padding[kLeft]; }
  double ContentTop() const { return border[kTop] + padding[kTop]; }
  double ContentWidth() const { return width - border[kLeft] - border[kRight] - padding[kLeft] - padding[kRight]; }
  bool IsAtomic() const { return kind == Kind::InlineBlock; }

 private:
  static std::uint64_t NextSerial() {
    static std::uint64_t next = 0;  // user-interface thread only, as the layout is
    return ++next;
  }
};

/// A decoded picture, premultiplied ARGB in native byte order (Cairo's ARGB32).
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

}  // namespace tellmar::htmledit
