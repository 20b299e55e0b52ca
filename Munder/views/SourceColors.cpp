// The source view's colours: the style block of the coloured HTML and the editor's styles, from the colour items.
#include "views/SourceColors.h"

#include <charconv>

namespace {

// Turns the colour items into CSS rules for the coloured HTML and into a style set for the editor.
// Both builders pick out the error colours by display name, use the csText item for the body too,
// and treat a background of exactly "#FFFFFF" as none.
constexpr std::string_view kParseErrorItem = "Parse Error";
constexpr std::string_view kWhite = "#FFFFFF";

void AppendRule(std::string& out, std::string_view cssClass, const CCodeColorItem& item) {
  out += "  .";
  out += cssClass;
  out += " { font: ";
  out += item.fontSize;
  out += "pt ";
  out += item.fontFace;
  out += "; color: ";
  out += item.foreground;
  out += "; background-color: ";
  // Only exactly upper-case white: the view's own background shows through.
  out += item.background == kWhite ? std::string_view("transparent") : std::string_view(item.background);
  out += "; }\n";
}

SourceStyle StyleOf(const CCodeColorItem& item) {
  SourceStyle style;
  style.fontFace = item.fontFace;
  int size = 0;
  const auto [end, error] = std::from_chars(item.fontSize.data(), item.fontSize.data() + item.fontSize.size(), size);
  // A size that is zero, negative or no number keeps the default of SourceStyle; "12pt" still
  // reads as 12.
  if (error == std::errc() && size > 0) style.fontSize = size;
  style.foreground = item.foreground;
  if (item.background != kWhite) style.background = item.background;
  return style;
}

}  // namespace

std::string BuildStyleBlock(const std::vector<CCodeColorItem>& items, std::string* errorForeground,
                            std::string* errorBackground) {
  std::string out = "<STYLE>\n";
  for (const CCodeColorItem& item : items) {
    if (item.displayName == kParseErrorItem) {
      // Either output may be null when the caller does not want that colour.
      if (errorForeground != nullptr) *errorForeground = item.foreground;
      if (errorBackground != nullptr) *errorBackground = item.background;
    }
    // An item without a class gets no rule, though its error colours were already taken above.
    if (item.cssClass.empty()) continue;
    if (item.cssClass == "csText") AppendRule(out, "csBody", item);
    AppendRule(out, item.cssClass, item);
  }
  out += "</STYLE>\n";
  return out;
}

SourceStyleSet BuildSourceStyles(const std::vector<CCodeColorItem>& items) {
  SourceStyleSet set;
  set.body.foreground = "#000000";
  set.body.fontFace = "Courier";
  for (const CCodeColorItem& item : items) {
    if (item.displayName == kParseErrorItem) {
      set.errorForeground = item.foreground;
      set.errorBackground = item.background;
    }
    if (item.cssClass == "csText") set.body = StyleOf(item);
  }
  // Must follow the first loop, when the body style is final: classes without an item of their own
  // then look like body text.
  set.classes.fill(set.body);
  for (const CCodeColorItem& item : items) {
    for (int k = 0; k < kTokenClassCount; ++k) {
      // With two items for one class, the later one wins.
      if (!item.cssClass.empty() && item.cssClass == TokenClassName(k)) set.classes[k] = StyleOf(item);
    }
  }
  return set;
}
