// Breaking inline content into lines: sizes of atomic items, line breaking, alignment.
#pragma once

#include "Box.h"
#include "LayoutContext.h"

namespace tellmar::htmledit {

/// Breaks the box's inline content into lines for its content width and
/// returns the height of the lines. Inline blocks inside are laid out and
/// placed. A block with no items gets one empty line when `emptyLine`.
double BreakLines(LayoutContext& ctx, BlockBox& box, double width, bool emptyLine);

/// The inline content's width without soft breaks (`max`) or its widest
/// unbreakable piece (`!max`).
double InlineWidthBound(LayoutContext& ctx, InlineContent& content, bool max);

}  // namespace tellmar::htmledit
