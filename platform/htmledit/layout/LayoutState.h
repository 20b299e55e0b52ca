// The state behind an HtmlLayout: the box tree, the viewport, highlights, and what is out of date.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Box.h"
#include "LayoutContext.h"
#include "htmledit/HtmlEditor.h"
#include "htmledit/HtmlLayout.h"

namespace tellmar::htmledit {

struct Highlight {
  int id = 0;
  MarkupPointer start;
  MarkupPointer end;
  RenderStyle style;
};

struct LayoutState {
  LayoutState(HtmlEditor& e, ITextBackend& text) : editor(&e), doc(&e.GetDocument()), ctx(e.GetDocument(), text) {}

  HtmlEditor* editor;
  Document* doc;  ///< null once the document went away
  LayoutContext ctx;
  std::unique_ptr<BlockBox> root;
  bool full = true;  ///< the whole tree must be made again
  int viewportWidth = 800;
  int viewportHeight = 600;
  int scrollX = 0;
  int scrollY = 0;
  std::vector<Highlight> highlights;
  int nextHighlight = 1;
  // What changed on screen since the changed area was last taken: the
  // blocks edits marked (their element and their band before, in document
  // coordinates), or all of it.
  struct Band {
    ElementPtr element;  ///< null for an anonymous box
    std::uint64_t serial = 0;
    double top = 0;
    double height = 0;
  };
  struct MarkedBlock {
    ElementPtr element;
    double top = 0;
    double height = 0;
    std::vector<Band> children;  ///< its child boxes before (none while it holds inline content)
  };
  std::vector<MarkedBlock> marked;
  bool changedAll = true;
  int takenScrollX = 0;
  int takenScrollY = 0;
  double takenHeight = 0;
  bool takenSelectionShown = false;
  // The horizontal place kept over a series of line moves.
  long stickyCp = -1;
  double stickyX = 0;
};

/// The border box's top left corner of a box in document coordinates.
struct DocPoint {
  double x = 0;
  double y = 0;
};
DocPoint Origin(const BlockBox& box);

}  // namespace tellmar::htmledit
