// Fuzz target: the design pages' CSS subset, as style sheets, style attributes, lengths and colours.
#include <cstddef>
#include <cstdint>

#include "Css.h"
#include "FuzzSupport.h"

using tellmar::fuzz::AsText;
namespace css = tellmar::htmledit::css;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = AsText(data, size);
  for (const css::Rule& rule : css::ParseStyleSheet(text)) (void)rule.selector.Specificity();
  for (const css::Declaration& declaration : css::ParseDeclarations(text)) {
    if (auto length = css::ParseLength(declaration.value)) (void)length->Resolve(100, 16);
    (void)css::ParseColor(declaration.value);
  }
  if (auto length = css::ParseLength(text)) (void)length->Resolve(100, 16);
  (void)css::ParseColor(text);
  return 0;
}
