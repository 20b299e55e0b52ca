// Laying out block boxes: widths, stacking, tables and shrink-to-fit inline blocks.
#pragma once

#include "Box.h"
#include "LayoutContext.h"

namespace tellmar::htmledit {

/// Lays out `box` for an available width (its margin box's width), making
/// its content first when it must be made again. A box already laid out
/// for the same width with nothing changed inside is left as it is.
void LayoutBlock(LayoutContext& ctx, BlockBox& box, double available);

/// The widest (`max`) and the narrowest (`!max`) the box's content can be
/// laid out without overflowing, border box excluded.
double ContentWidthBound(LayoutContext& ctx, BlockBox& box, bool max);

/// Margins, borders and padding of a box for an available width.
void ResolveEdges(BlockBox& box, double available);

}  // namespace tellmar::htmledit
