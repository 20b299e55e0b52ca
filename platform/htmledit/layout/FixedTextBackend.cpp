// Fixed text metrics for tests: every character equally wide.
#include <cairo.h>

#include <cmath>

#include "htmledit/TextBackend.h"

namespace tellmar::htmledit {

namespace {

// Half the pixel size, rounded and never below 1: a 13px font advances 7, since 6.5 rounds away
// from zero.
double Advance(const FontSpec& font) { return std::max(1.0, std::round(font.sizePx / 2)); }

}  // namespace

// Ascent and descent are rounded separately, so both are whole pixels: a 16px font gives 13 and 3.
FontMetrics FixedTextBackend::Metrics(const FontSpec& font) {
  return {std::round(font.sizePx * 0.8), std::round(font.sizePx * 0.2)};
}

void FixedTextBackend::Advances(const FontSpec& font, std::string_view text, std::vector<float>& out) {
  ++advanceCalls;
  out.clear();
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) out.push_back(static_cast<float>(Advance(font)));  // one per code point
  }
}

void FixedTextBackend::Draw(cairo_t* cr, const FontSpec& font, std::string_view text, double x, double baseline,
                            const Rgba& color) {
  const double advance = Advance(font);
  const double height = std::round(font.sizePx * 0.8) * 0.7;
  cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
  for (unsigned char c : text) {
    // Skips the same continuation bytes as Advances, so a character is drawn where its measured
    // advance puts it.
    if ((c & 0xC0) == 0x80) continue;
    // A space only moves x; other boxes end one pixel short of the advance, which keeps neighbours
    // apart.
    if (c != ' ') cairo_rectangle(cr, x, baseline - height, std::max(1.0, advance - 1), height);
    x += advance;
  }
  cairo_fill(cr);
}

}  // namespace tellmar::htmledit
