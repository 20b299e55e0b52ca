// The source view's colour items: twelve records of font and colours, with their defaults.
#pragma once

#include <string>
#include <vector>

/// One colour item of the source view. Colours are "#" and six hexadecimal
/// digits; the font size is in points.
struct CCodeColorItem {
  std::string displayName;
  std::string fontFace;
  std::string fontSize;
  std::string background;
  std::string foreground;
  std::string cssClass;
};

/// The twelve items in their fixed order with their default values.
std::vector<CCodeColorItem> DefaultCodeColorItems();
