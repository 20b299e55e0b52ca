// The second simulator's WML parser: a SAX content handler that lays text out word by word as it arrives.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/Font.h"
#include "olduin/NokiaCardCanvas.h"
#include "simcommon/Deck.h"
#include "simcommon/WmlElements.h"
#include "simcommon/WmlContentHandler.h"
#include "xml/Node.h"

class CScreen;
class CUrlLoader;

namespace tellmar::canvas {
class FontLibrary;
}

/// The empty default interface of the NokiaWMLParser class.
struct INokiaWMLParser : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{96AF1D46-161A-4D9F-9B02-477B5278F089}");

 protected:
  ~INokiaWMLParser() = default;
};

namespace tellmar::olduin {
/// Deck text without variables: "$$" shows "$" (in one pass from the left),
/// a single "$" is dropped and the name after it stays as text.
std::string DropDollars(std::string_view text);
}  // namespace tellmar::olduin

/// What the second simulator's parser reads of a skin description. Every
/// value is looked up in the whole description, so the first matching
/// element of the file counts.
struct CNokiaParserSettings {
  static constexpr int kDefaultFontHeight = 12;

  bool supportBold = false;
  bool supportUnderline = false;  ///< read; no element uses it
  bool supportItalics = false;
  bool supportImages = false;
  bool supportAccessKeys = false;
  std::string anchorDelimLeft = " [";  ///< a blank always stands before the given text
  std::string anchorDelimRight = "]";
  int highlightMode = 0;
  std::string fontFace;
  int fontHeight = kDefaultFontHeight;  ///< when the description has no font element
};

/// ProgID "Olduin.NokiaWMLParser.1". Reads one deck in one pass into
/// CNokiaCardCanvas cards: text is laid out word by word as it arrives,
/// measured with the real font against the browser area's width; a link or
/// option gets a prefix (its access-key digit, and in highlight mode 1 a
/// marker cell that shows ">" while it has the focus); pictures stand
/// centred on a line of their own. There are no variables ("$$" shows "$",
/// a single "$" is dropped), no markers, and the reader's own defaults stop
/// a deck at its first error.
///
/// Every SAX method but the prefix mappings and processing instructions
/// fails until ReadSettings has run. Each document starts from a clean
/// state, so a parse that stopped half-way leaves nothing behind.
class CNokiaWMLParser final : public tellmar::sim::WmlContentHandler<INokiaWMLParser> {
 public:
  static constexpr CLSID kClsid = tellmar::com::GuidLiteral("{4D60AE41-F306-4AB3-AF88-2BC37AEE5000}");

  static constexpr int kStyleBold = 1;
  static constexpr int kStyleItalic = 2;
  static constexpr int kFontStyles = 4;
  /// The marker cell of highlight mode 1.
  static constexpr int kMarkerWidth = 8;
  static constexpr int kMarkerHeight = 13;
  static constexpr int kInitialRows = 64;

  explicit CNokiaWMLParser(tellmar::canvas::FontLibrary* fonts = nullptr);
  ~CNokiaWMLParser() override;

  /// Reads the settings from the description (any node of it) and makes the
  /// fonts and marker bitmaps. Once only. E_POINTER when the screen or
  /// loader is missing.
  HRESULT ReadSettings(const tellmar::xml::Node& description, CScreen* screen, CUrlLoader* loader);
  bool SettingsRead() const { return settingsRead_; }
  const CNokiaParserSettings& Settings() const { return settings_; }
  /// The marker bitmaps of mode 1 (8 x 26 each): ">" and "}" in the upper cell.
  const tellmar::canvas::Canvas& MarkerBitmap(int which) const { return markers_[which != 0 ? 1 : 0]; }

  // ISAXContentHandler
  HRESULT startDocument() override;
  HRESULT endDocument() override;
  HRESULT startElement(std::string_view uri, std::string_view localName, std::string_view qName,
                       ISAXAttributes* attributes) override;
  HRESULT endElement(std::string_view uri, std::string_view localName, std::string_view qName) override;
  HRESULT characters(std::string_view chars) override;

  /// Closes the current line and starts the next.
  HRESULT EndLine();
  /// Starts a continuation row of the current line (text of a nowrap
  /// paragraph that does not fit): shown one row at a time while focused.
  HRESULT ContinueLine();

  // Highlight modes: how a focused link or option looks.
  static constexpr int kHighlightMarker = 1;   ///< ">" in the prefix's marker cell
  static constexpr int kHighlightBar = 2;      ///< colours swapped across the whole width
  static constexpr int kHighlightInverse = 4;  ///< colours swapped over the line's text

 private:
  using Tag = tellmar::sim::WmlTag;
  using Attributes = tellmar::sim::WmlAttributes;

  void ResetDocumentState();
  const tellmar::canvas::Font* StyleFont(int style);
  CCardElement* Current() const;

  HRESULT StartCanvas(bool isTemplate, const Attributes& attributes);
  HRESULT EndCanvas(bool isTemplate);
  HRESULT StartParagraph(const Attributes& attributes);
  HRESULT EndParagraph();
  HRESULT StartLink(bool anchor, const Attributes& attributes);
  HRESULT StartOption(const Attributes& attributes);
  HRESULT StartTask(std::unique_ptr<CTask> task);
  HRESULT StartImage(const Attributes& attributes);
  void StartStyle(bool supported, int bits);
  void EndStyle(bool supported);

  // Layout.
  /// Lays `text` (the phone's characters) out at once; a prefix text first
  /// draws the line's prefix for `accessKey`.
  HRESULT LayOutText(std::string_view text, bool prefix, int accessKey);
  void DrawPrefix(int accessKey);
  /// Moves what the current row shows `width` pixels right and clears the
  /// cell it leaves, `rows` high.
  void OpenPrefixCell(int width, int rows);
  /// The width the current row may fill.
  int RowWidth() const;
  /// Draws a piece of text at the drawing x of the current line.
  void DrawPiece(std::string_view narrow);
  int PieceWidth(std::string_view narrow) const;
  /// How many characters from the start of `narrow` fit in `room` pixels.
  std::size_t FittingChars(std::string_view narrow, int room) const;
  /// Ends the row being drawn: its height (of the font when empty), its widths, y below it.
  void CloseRow(CCardElement& line);
  /// Ends the line, or continues it in a nowrap paragraph.
  HRESULT BreakLine();
  /// "N " for the next option of a select (N its number modulo 10), two
  /// blanks once more than ten were numbered.
  std::string NextOptionNumber();
  HRESULT DrawImage(IStream* stream);
  void ComposeCard(CNokiaCardCanvas& card) const;

  tellmar::canvas::FontLibrary* fontLibrary_;
  CNokiaParserSettings settings_;
  std::array<std::unique_ptr<tellmar::canvas::Font>, kFontStyles> fonts_;
  std::array<bool, kFontStyles> fontTried_{};
  std::array<tellmar::canvas::Canvas, 2> markers_;

  CScreen* screen_ = nullptr;
  CUrlLoader* loader_ = nullptr;

  std::unique_ptr<CNokiaCardCanvas> canvas_;
  bool inCanvas_ = false;  ///< a card or template is open (laid out or left out)
  int mode_ = CCardElement::kWrap;
  int optionCount_ = 0;         ///< options numbered in the current select
  bool optionNumbered_ = true;  ///< the current option's text has its number
};
