// How a simulated phone lays out text: the parser section of a skin description.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/HResult.h"
#include "xml/Node.h"

/// The values of a skin description's parser section. Widths and heights
/// of characters are in the phone's own logical units; the line width is
/// compared with them, never with pixels.
struct CParserSettings {
  static constexpr int kUndefinedWidth = -1;

  // Focus looks of links and options.
  static constexpr int kHighlightMarker = 1;    ///< ">" beside the focused line
  static constexpr int kHighlightBar = 2;       ///< inverted, on a bar across the screen
  static constexpr int kHighlightInverted = 4;  ///< inverted

  int lineWidth = 0;         ///< xdevicebrowser: logical width of one line
  int prefixCellWidth = 0;   ///< cxprefix: logical width of one link-prefix cell
  int prefixCellHeight = 0;  ///< cyprefix: kept, not used
  bool supportBold = false;
  bool supportUnderline = false;
  bool supportItalics = false;
  bool supportImages = false;
  bool supportStrong = false;
  bool supportEmphasis = false;
  bool supportAccessKeys = false;
  std::string anchorDelimLeft = "[";  ///< the phone's characters (one byte each)
  std::string anchorDelimRight = "]";
  int highlightMode = 0;
  int softButtonMode = 0;  ///< kept, not used
  std::string fontFace;    ///< "" for the default face
  int fontHeight = 12;     ///< character height of every parser font, in pixels

  bool hasCharacterSet = false;
  int characterHeight = kUndefinedWidth;
  int characterWidth = kUndefinedWidth;  ///< of every character, unless variableWidth
  bool variableWidth = false;
  /// Widths of the codes 0 to 255 with variableWidth; kUndefinedWidth for
  /// characters the description does not list (they are left out of text).
  std::array<int, 256> widths{};

  CParserSettings() { widths.fill(kUndefinedWidth); }

  /// True when character `code` (0 to 255) has a width.
  bool HasWidth(unsigned char code) const { return !variableWidth || widths[code] != kUndefinedWidth; }
  /// Logical width and height of text of the phone's characters: the listed
  /// widths added up, or the fixed width times the count; 0 for "". Without
  /// a character set every character measures -1.
  void Measure(std::string_view text, int& width, int& height) const;
};

/// Reads the parser section into `settings`, each value by the path
/// `prefix` + its name ("//parser/xdevicebrowser", ...). Every path is
/// looked up in the whole description; a missing node leaves the field as
/// it was, so a caller puts its defaults in first. E_UNEXPECTED for a null
/// node; a query that cannot run fails with its result.
HRESULT ReadParserSettings(const tellmar::xml::Node& node, std::string_view prefix, CParserSettings& settings);
