// The style of one element after the cascade and inheritance, as the layout uses it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "Css.h"
#include "htmledit/TextBackend.h"

namespace tellmar::htmledit {

/// Display kinds of the layout (the core's `Display` plus row groups).
enum class BoxDisplay : std::uint8_t {
  None,
  Inline,
  InlineBlock,
  Block,
  ListItem,
  Table,
  TableRowGroup,
  TableRow,
  TableCell
};
enum class TextAlign : std::uint8_t { Left, Center, Right };
enum class WhiteSpace : std::uint8_t { Normal, NoWrap, Pre };
enum class VAlign : std::uint8_t { Baseline, Top, Middle, Bottom };
enum class BorderStyle : std::uint8_t { None, Solid, Dashed, Dotted };

/// Sides in CSS order.
enum Side { kTop = 0, kRight = 1, kBottom = 2, kLeft = 3 };

struct ComputedStyle {
  BoxDisplay display = BoxDisplay::Inline;
  std::array<css::Length, 4> margin{};
  std::array<css::Length, 4> padding{};
  std::array<double, 4> borderWidth{};
  std::array<BorderStyle, 4> borderStyle{};
  std::array<Rgba, 4> borderColor{};
  std::optional<Rgba> background;  ///< none when transparent
  Rgba color;
  FontSpec font;
  bool underline = false;  ///< in effect on this element's text (propagated)
  bool lineThrough = false;
  TextAlign textAlign = TextAlign::Left;
  WhiteSpace whiteSpace = WhiteSpace::Normal;
  std::optional<css::Length> width;
  std::optional<css::Length> height;
  VAlign verticalAlign = VAlign::Baseline;

  /// A style with only what `parent` passes down (colour, font, alignment,
  /// white space, text decorations) and the initial values otherwise.
  static ComputedStyle Inheriting(const ComputedStyle& parent) {
    ComputedStyle s;
    s.color = parent.color;
    s.font = parent.font;
    s.textAlign = parent.textAlign;
    s.whiteSpace = parent.whiteSpace;
    s.underline = parent.underline;
    s.lineThrough = parent.lineThrough;
    return s;
  }

  bool operator==(const ComputedStyle&) const = default;

  bool IsBlockLevel() const {
    return display == BoxDisplay::Block || display == BoxDisplay::ListItem || display == BoxDisplay::Table ||
           display == BoxDisplay::TableRowGroup || display == BoxDisplay::TableRow || display == BoxDisplay::TableCell;
  }
};

using StylePtr = std::shared_ptr<const ComputedStyle>;

}  // namespace tellmar::htmledit
