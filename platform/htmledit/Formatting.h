// Character formatting over a range: wrapping text in formatting elements and taking them away.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "htmledit/Document.h"

namespace tellmar::htmledit {

/// A stretch of the stream, as formatting returns it after changing the tree.
struct Span {
  long from = 0;
  long to = 0;
};

using ElementTest = std::function<bool(const Element&)>;

/// True when every visible, editable character in [from, to) lies inside an
/// element that passes `test` (for an empty range: the place `from`).
bool IsFormatted(const Document& document, long from, long to, const ElementTest& test);

/// Wraps each visible, editable text run in [from, to) in a new element
/// made by `make` (innermost, inside the formatting already there).
Span ApplyInline(Document& document, Span span, const std::function<ElementPtr()>& make);

/// Takes the elements that pass `test` away from [from, to): elements
/// reaching out of the range are split at its ends, and the parts inside
/// are unwrapped. When `strip` is given and returns true for an element, it
/// changed the element itself (removed one attribute) instead.
Span RemoveInline(Document& document, Span span, const ElementTest& test,
                  const std::function<bool(Element&)>& strip = nullptr);

/// The font size (1-7) over [from, to): from `font size`, else 3 plus the
/// BIG levels minus the SMALL levels; none when it differs along the range.
std::optional<int> FontSizeIn(const Document& document, long from, long to);
/// A font size argument as a number 1-7 ("5", "+1" = 4, "-2" = 1); none for text that is no number.
std::optional<int> ParseFontSize(std::string_view text);

/// The text colour at a position as 0x00BBGGRR (from `font color`; 0 for the default).
int ForeColorAt(const Document& document, long cp);
/// A colour argument ("#rrggbb", "#rgb", or 0x00BBGGRR) as "#rrggbb"; none when unreadable.
std::optional<std::string> ColorText(const std::string& text);
std::string ColorText(int bgr);

/// Sets the align attribute of the block at `from` and of every P or DIV
/// that starts in [from, to).
void JustifyBlocks(Document& document, long from, long to, std::string_view align);
/// The alignment of the block at `cp` ("left" when it has none).
std::string AlignmentAt(const Document& document, long cp);

}  // namespace tellmar::htmledit
