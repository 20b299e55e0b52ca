// The source view's colours: the style block of the coloured HTML and the editor's styles, from the colour items.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/services/CodeColors.h"
#include "views/SourceTokenizer.h"

/// How one token class looks in the editor. Colours are "#RRGGBB"; an empty
/// background lets the view's own background show (white, or grey when
/// read-only).
struct SourceStyle {
  std::string fontFace;
  int fontSize = 10;
  std::string foreground;
  std::string background;

  friend bool operator==(const SourceStyle&, const SourceStyle&) = default;
};

/// The styles of every token class and of the body, with the parse-error
/// line's colours.
struct SourceStyleSet {
  std::array<SourceStyle, kTokenClassCount> classes;
  SourceStyle body;
  std::string errorForeground;
  std::string errorBackground;

  friend bool operator==(const SourceStyleSet&, const SourceStyleSet&) = default;
};

/// The "<STYLE>" element: a rule per colour item that has a class (the text
/// item's also for csBody, first), a white "#FFFFFF" background written
/// "transparent". The "Parse Error" item's colours go to the two strings.
std::string BuildStyleBlock(const std::vector<CCodeColorItem>& items, std::string* errorForeground,
                            std::string* errorBackground);

/// The same items as editor styles; a class with no item looks like the body.
SourceStyleSet BuildSourceStyles(const std::vector<CCodeColorItem>& items);
