// Measuring and drawing text for the layout: the font description, metrics, and the Pango and fixed backends.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;

namespace tellmar::htmledit {

/// A font as the style asks for it.
struct FontSpec {
  std::string family = "sans-serif";  ///< a CSS family list ("Verdana, sans-serif")
  double sizePx = 16;
  bool bold = false;
  bool italic = false;

  bool operator==(const FontSpec&) const = default;
};

/// Vertical metrics of a font, in pixels.
struct FontMetrics {
  double ascent = 0;
  double descent = 0;
};

/// A colour with alpha, each channel 0..1.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Rgba&) const = default;
};

/// How the layout measures and draws text. The layout asks for the advance
/// of every character of a word with its blanks at once (a whole run for a
/// font that kerns across blanks) and caches the answer, so a backend may
/// shape what it is given as one piece.
class ITextBackend {
 public:
  virtual ~ITextBackend() = default;
  virtual FontMetrics Metrics(const FontSpec& font) = 0;
  /// The advance of each code point of `text` (UTF-8), in pixels: `out`
  /// gets one entry per code point.
  virtual void Advances(const FontSpec& font, std::string_view text, std::vector<float>& out) = 0;
  /// Draws `text` with its baseline's left end at (x, baseline).
  virtual void Draw(cairo_t* cr, const FontSpec& font, std::string_view text, double x, double baseline,
                    const Rgba& color) = 0;
};

/// Fixed metrics for tests: every character advances half the font size
/// (rounded), the ascent is 0.8 and the descent 0.2 of the size (rounded).
/// Draw paints each non-blank character as a filled box.
class FixedTextBackend final : public ITextBackend {
 public:
  FontMetrics Metrics(const FontSpec& font) override;
  void Advances(const FontSpec& font, std::string_view text, std::vector<float>& out) override;
  void Draw(cairo_t* cr, const FontSpec& font, std::string_view text, double x, double baseline,
            const Rgba& color) override;
  /// How many times Advances ran (to see the layout's cache at work).
  int advanceCalls = 0;
};

/// Text measured and drawn with Pango through fontconfig, at 96 dpi, with
/// grey antialiasing and no hinting of metrics (the same positions on any
/// screen), with the fonts of the map every editing window shares
/// (PangoFonts.h).
std::unique_ptr<ITextBackend> MakePangoTextBackend();

}  // namespace tellmar::htmledit
