// What every stage of the layout shares: the document, styles, text, pictures, the element index and counters.
#pragma once

#include <limits>
#include <unordered_map>

#include "Box.h"
#include "ImageLoader.h"
#include "StyleResolver.h"
#include "TextShaper.h"
#include "htmledit/Document.h"
#include "htmledit/HtmlLayout.h"

namespace tellmar::htmledit {

struct LayoutContext {
  LayoutContext(Document& document, ITextBackend& text) : doc(document), styles(document), shaper(text) {}

  Document& doc;
  StyleResolver styles;
  TextShaper shaper;
  ImageLoader images;
  /// The block box of each element that has one (blocks, table parts,
  /// inline blocks); boxes remove themselves when they go.
  std::unordered_map<const Element*, BlockBox*> index;
  double bodyFontPx = 16;
  /// A block of a fixed height was made since the tree was last made anew:
  /// until one is, no block holds one, and no edit has to look for it.
  bool fixedHeightMade = false;
  LayoutStats stats;
  /// How far down (document coordinates) blocks are laid out in this pass:
  /// a block that begins below it and is not laid out yet is left for later.
  double layOutTo = std::numeric_limits<double>::infinity();
  /// The top of the margin box of the block being laid out, in document
  /// coordinates (kept by the block layout as it goes down).
  double boxTop = 0;
  /// Inside a table or an inline block everything is laid out: their
  /// blocks size one another.
  int layingOutWhole = 0;
};

}  // namespace tellmar::htmledit
