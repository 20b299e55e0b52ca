// Reading the CSS subset of design pages: declarations, rules with simple selectors, lengths and colours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "htmledit/TextBackend.h"

namespace tellmar::htmledit::css {

/// The longhand properties the layout knows. Shorthands (margin, padding,
/// border, border-*, background) are expanded when read.
enum class Prop : std::uint8_t {
  Display,
  MarginTop,
  MarginRight,
  MarginBottom,
  MarginLeft,
  PaddingTop,
  PaddingRight,
  PaddingBottom,
  PaddingLeft,
  BorderTopWidth,
  BorderRightWidth,
  BorderBottomWidth,
  BorderLeftWidth,
  BorderTopStyle,
  BorderRightStyle,
  BorderBottomStyle,
  BorderLeftStyle,
  BorderTopColor,
  BorderRightColor,
  BorderBottomColor,
  BorderLeftColor,
  BackgroundColor,
  Color,
  FontFamily,
  FontSize,
  FontWeight,
  FontStyle,
  TextDecoration,
  TextAlign,
  WhiteSpace,
  Width,
  Height,
  VerticalAlign,
  Count
};
inline constexpr int kPropCount = static_cast<int>(Prop::Count);

struct Declaration {
  Prop prop;
  std::string value;  ///< trimmed, as written (keywords in lower case)
};

/// Reads "a: b; c: d" (a style attribute or a rule's body). Unknown
/// properties and values that cannot be read are left out.
std::vector<Declaration> ParseDeclarations(std::string_view text);

/// A compound selector: an optional tag, classes and an id, all to match.
struct Selector {
  std::string tag;  ///< lower case; empty or "*" for any
  std::vector<std::string> classes;
  std::string id;
  int Specificity() const;
};

struct Rule {
  Selector selector;
  std::vector<Declaration> declarations;
};

/// Reads a style sheet. Comma groups become one rule per selector;
/// selectors with combinators, pseudo-classes or attribute tests and
/// @-rules are skipped whole.
std::vector<Rule> ParseStyleSheet(std::string_view text);

/// A length: pixels, a percentage, or em.
struct Length {
  enum class Unit : std::uint8_t { Px, Percent, Em };
  double value = 0;
  Unit unit = Unit::Px;
  /// Pixels, with percentages of `base` and em of `fontSize`.
  double Resolve(double base, double fontSize) const;
  bool operator==(const Length&) const = default;
};

/// "12px", "9pt" (at 96 dpi), "50%", "1.5em", a plain number (pixels).
std::optional<Length> ParseLength(std::string_view text);

/// "#rgb", "#rrggbb", "transparent" (alpha 0), a few names (HTML's sixteen
/// and the system names window, windowtext, threedface, buttonface,
/// highlight, highlighttext, graytext).
std::optional<Rgba> ParseColor(std::string_view text);

std::string_view Trim(std::string_view s);

}  // namespace tellmar::htmledit::css
