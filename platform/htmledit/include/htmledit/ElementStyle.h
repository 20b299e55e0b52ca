// How the editing core sees an element's rendering: display kind and white-space handling.
#pragma once

#include "htmledit/Node.h"

namespace tellmar::htmledit {

/// The display kinds the core distinguishes.
enum class Display { None, Inline, InlineBlock, Block, ListItem, Table, TableRow, TableCell };

/// True for the kinds that start a new line (block, list item, table parts).
bool IsBlockDisplay(Display d);

/// What the editing core asks about rendering: whether an element is shown,
/// whether it starts a block, and whether its text keeps its white space.
/// The layout (with the page's style sheets) answers these; without one the
/// built-in answers of `DefaultElementStyle` apply.
class IElementStyle {
 public:
  virtual Display GetDisplay(const Element& element) const = 0;
  virtual bool PreservesWhiteSpace(const Element& element) const = 0;

 protected:
  ~IElementStyle() = default;
};

/// The built-in rules: the usual HTML display of each tag (head, style, title,
/// script, base, meta and link hidden; div, p, pre, body and friends block),
/// overridden by a `display` or `white-space` in the inline style attribute;
/// PRE keeps its white space.
class DefaultElementStyle final : public IElementStyle {
 public:
  Display GetDisplay(const Element& element) const override;
  bool PreservesWhiteSpace(const Element& element) const override;
  /// The one shared instance.
  static const DefaultElementStyle& Instance();
};

/// Reads one property from an inline style text ("a: b; c: d"); "" when absent.
std::string StyleProperty(std::string_view styleText, std::string_view property);
/// Sets (or with an empty value removes) one property in an inline style text.
std::string WithStyleProperty(std::string_view styleText, std::string_view property, std::string_view value);

}  // namespace tellmar::htmledit
