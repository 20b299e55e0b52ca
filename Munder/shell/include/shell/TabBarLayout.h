// The document tab bar's sizes and the side its tabs hang from, without a window.
#pragma once

#include "base/WinTypes.h"
#include "ui/BarSizes.h"
#include "ui/Geometry.h"

namespace shell::tab_bar {

/// The size the bar offers while floating.
inline constexpr tellmar::ui::Size kFloatingSize{960, 30};
/// The length a stretched bar asks for: as long as the dock allows.
inline constexpr int kStretchLength = 32767;
/// The tab strip's height inside the bar.
inline constexpr int kStripHeight = 26;

// Bar border styles: a border line along that edge of the bar.
inline constexpr DWORD kBorderTop = 0x0200;
inline constexpr DWORD kBorderBottom = 0x0800;

/// What the window layer measures for the layout.
struct Metrics {
  /// The width of the frame the bar belongs to.
  int frameWidth = 0;
  /// The system's thin border height (one pixel on most displays).
  int borderCy = 1;
  /// The heights the bar's own top and bottom borders take (`InsideBorderHeight`).
  int insideBorders = 0;
  /// The bar font's text height and internal leading.
  int textHeight = 0;
  int internalLeading = 0;
};

/// The heights the bar's borders take from its inside: each border line of
/// the style two thin borders, plus one pixel of inset above and below.
int InsideBorderHeight(DWORD barStyle, int borderCy);

/// The fixed layout. Stretched: (32767, 30) along the top or bottom,
/// (960, 32767) along a side. Otherwise the frame's width by five thin
/// borders, the inside borders and the font's text height and leading.
tellmar::ui::Size FixedLayout(bool stretch, bool horizontal, const Metrics& metrics);

/// The dynamic layout. A request to dock along the top or bottom gets the
/// fixed layout; any other (floating) request the strip's last size when
/// it is wider than 960, else the floating size.
tellmar::ui::Size DynamicLayout(bool horizontalDock, bool stretch, bool horizontal, tellmar::ui::Size lastStripSize,
                                const Metrics& metrics);

/// The tabs hang from the strip's top edge while the bar is docked at the
/// bottom of the frame; docked anywhere else they stand on its bottom edge.
constexpr bool TabsAtBottom(tellmar::ui::DockSide side) { return side == tellmar::ui::DockSide::Bottom; }

/// Where the strip sits in the bar: raised 3 pixels with the tabs at the
/// bottom (so they meet the page area above), else 1 pixel down.
constexpr int StripTop(bool tabsAtBottom) { return tabsAtBottom ? -3 : 1; }

/// The strip's base line, which the selected tab joins: near the top edge
/// with the tabs at the bottom, near the bottom edge otherwise.
int BaseLineY(int stripHeight, bool tabsAtBottom);

/// A tab's outline in the strip. It runs from the base line (open there)
/// towards the far edge; an unselected tab is two pixels shorter, so the
/// selected one stands out. `item` is the tab's whole cell.
tellmar::ui::Rect TabOutline(const tellmar::ui::Rect& item, bool selected, bool tabsAtBottom);

}  // namespace shell::tab_bar
