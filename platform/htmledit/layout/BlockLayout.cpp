// Laying out block boxes.
#include "BlockLayout.h"

#include <algorithm>
#include <cmath>

#include "BoxBuilder.h"
#include "InlineLayout.h"

namespace tellmar::htmledit {

namespace {

double HorizontalEdges(const BlockBox& box) {
  return box.margin[kLeft] + box.margin[kRight] + box.border[kLeft] + box.border[kRight] + box.padding[kLeft] +
         box.padding[kRight];
}

// Rows: cells side by side, each an equal share of the width; every cell
// stretched to the row's height.
double LayoutRow(LayoutContext& ctx, BlockBox& row, double width) {
  const auto n =
      static_cast<int>(std::max<std::size_t>({row.children.size(), static_cast<std::size_t>(row.columns), 1}));
  double height = 0;
  for (std::size_t i = 0; i < row.children.size(); ++i) {
    BlockBox& cell = *row.children[i];
    const double left = std::floor(width * static_cast<double>(i) / n);
    const double right = std::floor(width * static_cast<double>(i + 1) / n);
    LayoutBlock(ctx, cell, right - left);
    cell.x = row.ContentLeft() + left + cell.margin[kLeft];
    cell.y = row.ContentTop() + cell.margin[kTop];
    height = std::max(height, cell.margin[kTop] + cell.naturalHeight + cell.margin[kBottom]);
  }
  for (auto& cell : row.children) cell->height = height - cell->margin[kTop] - cell->margin[kBottom];
  return height;
}

// How far right the box reaches with its lines and its children (each
// child measured when it was laid out), so that the page's width needs no
// walk over every box.
double Extent(const BlockBox& box) {
  double right = box.width;
  if (box.inlines) {
    for (const Line& line : box.inlines->lines) {
      if (line.fragments.empty()) continue;
      const Fragment& f = line.fragments.back();
      right = std::max(right, box.ContentLeft() + f.x + f.width);
    }
  }
  for (const auto& child : box.children) right = std::max(right, child->x + child->extent);
  return right;
}

// Whether laying `box` out for `available` would do anything.
bool HasWork(const BlockBox& box, double available) {
  return box.needsRebuild || box.needsLayout || box.laidOutWidth != available || box.holdsLeftForLater;
}

double StackChildren(LayoutContext& ctx, BlockBox& box, double width) {
  int columns = 1;
  double y = 0;
  for (auto& child : box.children) {
    if (box.kind == BlockBox::Kind::Table && child->kind == BlockBox::Kind::Row) {
      if (child->needsRebuild) {  // its cells must be known to count the columns
        BuildContent(ctx, *child);
        child->needsRebuild = false;
        child->needsLayout = true;
      }
      columns = std::max(columns, static_cast<int>(child->children.size()));
    }
  }
  const double boxTop = ctx.boxTop;
  // Only a plain column of blocks may leave some for later: a table's parts
  // and a block of a fixed height size their content together.
  const bool mayLeave = ctx.layingOutWhole == 0 && box.kind != BlockBox::Kind::Table && !box.style->height;
  double laidHeight = 0;
  int laid = 0;
  for (auto& child : box.children) {
    if (box.kind == BlockBox::Kind::Table && child->columns != columns) {
      child->columns = columns;
      child->needsLayout = true;
    }
    const double top = boxTop + box.ContentTop() + y;
    if (mayLeave && top > ctx.layOutTo && child->kind == BlockBox::Kind::Block && child->element &&
        HasWork(*child, width)) {
      // Below what is shown and not laid out at this width: its height is
      // guessed from the blocks beside it until it comes into view.
      if (child->laidOutWidth != width) child->height = laid > 0 ? laidHeight / laid : ctx.bodyFontPx;
      child->leftForLater = true;
      box.holdsLeftForLater = true;
    } else {
      ctx.boxTop = top;
      LayoutBlock(ctx, *child, width);
      ctx.boxTop = boxTop;
      child->leftForLater = false;
      if (child->holdsLeftForLater) box.holdsLeftForLater = true;
      laidHeight += child->height;
      ++laid;
    }
    child->x = box.ContentLeft() + child->margin[kLeft];
    child->y = box.ContentTop() + y + child->margin[kTop];
    y += child->margin[kTop] + child->height + child->margin[kBottom];
  }
  return y;
}

}  // namespace

void ResolveEdges(BlockBox& box, double available) {
  const ComputedStyle& s = *box.style;
  const bool row = box.kind == BlockBox::Kind::Row;
  for (int side = 0; side < 4; ++side) {
    box.margin[side] = row ? 0 : std::round(s.margin[side].Resolve(available, s.font.sizePx));
    box.padding[side] = row ? 0 : std::round(s.padding[side].Resolve(available, s.font.sizePx));
    box.border[side] = row ? 0 : s.borderWidth[side];
  }
}

void LayoutBlock(LayoutContext& ctx, BlockBox& box, double available) {
  if (!HasWork(box, available)) return;
  if (box.needsRebuild) {
    BuildContent(ctx, box);
    box.needsRebuild = false;
  }
  ++ctx.stats.blocksLaidOut;
  box.holdsLeftForLater = false;
  ResolveEdges(box, available);
  // The caller gave the top of the margin box; its children go below the border box's.
  ctx.boxTop += box.margin[kTop];
  const bool whole = box.kind == BlockBox::Kind::Table || box.kind == BlockBox::Kind::Row ||
                     box.kind == BlockBox::Kind::Cell || box.kind == BlockBox::Kind::InlineBlock;
  if (whole) ++ctx.layingOutWhole;
  const ComputedStyle& s = *box.style;
  const double inner = box.border[kLeft] + box.border[kRight] + box.padding[kLeft] + box.padding[kRight];
  if (box.kind == BlockBox::Kind::Root) {
    box.width = available;
  } else if (s.width && box.kind != BlockBox::Kind::Row && box.kind != BlockBox::Kind::Cell) {
    box.width = std::round(s.width->Resolve(available, s.font.sizePx)) + inner;
  } else {
    box.width = std::max(0.0, available - box.margin[kLeft] - box.margin[kRight]);
  }
  const double width = std::max(0.0, box.ContentWidth());
  double height = 0;
  if (box.inlines) {
    height = BreakLines(ctx, box, width, KeepsEmptyLine(box));
  } else if (box.kind == BlockBox::Kind::Row) {
    height = LayoutRow(ctx, box, width);
  } else {
    height = StackChildren(ctx, box, width);
  }
  if (s.height && s.height->unit != css::Length::Unit::Percent && box.kind != BlockBox::Kind::Row) {
    height = std::round(s.height->Resolve(0, s.font.sizePx));
  }
  box.height = height + box.border[kTop] + box.border[kBottom] + box.padding[kTop] + box.padding[kBottom];
  box.naturalHeight = box.height;
  box.extent = Extent(box);
  box.laidOutWidth = available;
  box.needsLayout = false;
  if (whole) --ctx.layingOutWhole;
  ctx.boxTop -= box.margin[kTop];
}

double ContentWidthBound(LayoutContext& ctx, BlockBox& box, bool max) {
  if (box.needsRebuild) {
    BuildContent(ctx, box);
    box.needsRebuild = false;
    box.needsLayout = true;
  }
  if (box.inlines) return InlineWidthBound(ctx, *box.inlines, max);
  double result = 0;
  for (auto& child : box.children) {
    ResolveEdges(*child, 0);
    const ComputedStyle& cs = *child->style;
    double w = cs.width && cs.width->unit != css::Length::Unit::Percent
                   ? cs.width->Resolve(0, cs.font.sizePx) + HorizontalEdges(*child) - child->margin[kLeft] -
                         child->margin[kRight]
                   : ContentWidthBound(ctx, *child, max) + HorizontalEdges(*child) - child->margin[kLeft] -
                         child->margin[kRight];
    w += child->margin[kLeft] + child->margin[kRight];
    result = box.kind == BlockBox::Kind::Row ? result + w : std::max(result, w);
  }
  return result;
}

}  // namespace tellmar::htmledit
