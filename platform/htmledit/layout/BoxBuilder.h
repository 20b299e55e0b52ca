// Making boxes from the document tree: blocks, anonymous blocks, table parts and inline items.
#pragma once

#include <memory>

#include "Box.h"
#include "LayoutContext.h"

namespace tellmar::htmledit {

/// A new box for an element (registered in the context's index); its
/// content is made when it is first laid out.
std::unique_ptr<BlockBox> MakeBlock(LayoutContext& ctx, ElementPtr element, StylePtr style, BlockBox* parent,
                                    BlockBox::Kind kind);
/// The box of the document's root container.
std::unique_ptr<BlockBox> MakeRoot(LayoutContext& ctx);

/// Makes a box's children (or inline content) again from the tree. Child
/// boxes of elements that are still children and did not change are kept
/// with their layout.
void BuildContent(LayoutContext& ctx, BlockBox& box);

/// True for blocks that show one empty line when they hold nothing, so
/// that the caret has somewhere to stand (p, pre, li, headings, cells, body).
bool KeepsEmptyLine(const BlockBox& box);

/// True for the elements that are drawn as form controls.
bool IsControlName(std::string_view lowerName);

}  // namespace tellmar::htmledit
