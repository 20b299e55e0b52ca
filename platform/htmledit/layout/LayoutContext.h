// What every stage of the layout shares: the document, styles, text, pictures, the element index and counters.
#pragma once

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
};

}  // namespace tellmar::htmledit
