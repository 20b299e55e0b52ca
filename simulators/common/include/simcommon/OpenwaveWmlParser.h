// The first simulator's WML parser: a SAX content handler that lays each card out into its canvas while it reads.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/Font.h"
#include "simcommon/Deck.h"
#include "simcommon/ParserSettings.h"
#include "simcommon/WmlElements.h"
#include "simcommon/WmlContentHandler.h"
#include "xml/Node.h"

class CScreen;
class CUrlLoader;
class CVariableTable;

namespace tellmar::canvas {
class FontLibrary;
}

/// The empty default interface of the OpenwaveWMLParser class.
struct IOpenwaveWMLParser : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{A8E62D9E-9609-4E82-A302-902EE5B7CAE9}");

 protected:
  ~IOpenwaveWMLParser() = default;
};

/// One queued word or one blank, waiting to be laid out.
struct CTextToken {
  BYTE prefix = 0;             ///< 1: it opens a link or option and needs the link prefix
  int style = -1;              ///< the style bits on top of the style stack when it was queued
  std::string text = "Undef";  ///< the phone's characters, one byte each
};

/// The text waiting to be laid out.
struct CPendingRun {
  int accessKey = -1;    ///< the access key of the last prefix tokens queued
  int markerToken = -1;  ///< queue position of the token the caret stands at; -1 none
  std::deque<CTextToken> tokens;
};

/// What a card's layout takes over from the cards before it: the parser's
/// state as the card starts (the line mode, the select list's variables, the
/// pending run's access key and marker, the parse, alignment and style
/// stacks with what each style start pushed, and whether a paragraph is
/// open). Two cards that start from equal states and read equal text are
/// laid out alike, wherever they stand in the deck.
using CCardEntryState = std::tuple<int, std::string, std::string, int, int, std::vector<int>, std::vector<int>,
                                   std::vector<int>, std::vector<bool>, std::vector<bool>, bool>;

/// ProgID "Zorvek.OpenwaveWMLParser.1". Reads one deck in one pass and
/// builds its cards: one canvas per card (and one for the template) with its
/// lines laid out into bitmaps, its soft keys, tasks, event bindings and
/// access keys, and where the caret marker of the page stood.
///
/// Line breaking follows the phone: text is measured in the logical units of
/// the description's character set and compared with its line width. Drawing
/// uses a desktop font: each piece is drawn with the selected font and
/// advances by its real extent. During the parse every line gets a strip of
/// the card's layout bitmap; at the card's end the strips are composed,
/// aligned and with their link prefixes, into the composed bitmap and (for
/// selectable lines) the highlight bitmap.
///
/// Every SAX method but the prefix mappings and processing instructions
/// fails until ReadSettings has run. A failure stops the parse; the engine
/// then shows its error deck. Each document starts from a clean state, so a
/// parse that stopped half-way leaves nothing behind for the next.
class COpenwaveWMLParser final : public tellmar::sim::WmlContentHandler<IOpenwaveWMLParser> {
 public:
  static constexpr CLSID kClsid = tellmar::com::GuidLiteral("{A158C561-5034-4B3A-8DF8-21AA9F784456}");

  // Style bits; only 0 to 4 select a font.
  static constexpr int kStyleBold = 1;
  static constexpr int kStyleItalic = 2;
  static constexpr int kStyleUnderline = 4;
  static constexpr int kStyleStrong = 8;
  static constexpr int kStyleEmphasis = 16;
  static constexpr int kStyleBig = 32;
  static constexpr int kStyleSmall = 64;
  static constexpr int kFontStyles = 5;
  /// Rows a card's bitmaps start with; they grow as the layout needs.
  static constexpr int kInitialRows = 64;

  /// Fonts come from `fonts`, or from the install folder's fonts when null.
  explicit COpenwaveWMLParser(tellmar::canvas::FontLibrary* fonts = nullptr);
  ~COpenwaveWMLParser() override;

  /// Reads the description's parser section (any node of the description:
  /// every path is looked up in the whole document) and makes the fonts, the
  /// digit cell and the focus marks. Once only. E_POINTER when the screen,
  /// loader or variable table is missing; E_FAIL in highlight mode 1 when no
  /// normal font could be made.
  HRESULT ReadSettings(const tellmar::xml::Node& parserSection, CScreen* screen, CUrlLoader* loader,
                       CVariableTable* variables);
  /// The rules of the second phone browser: paragraphs always wrap, links
  /// are underlined, a select list shows its first option between "[" and
  /// "]" on one centred line, an input is centred between "[" and "]".
  void SetSecondBrowserRules(bool on) { secondBrowser_ = on; }
  bool SecondBrowserRules() const { return secondBrowser_; }

  /// After a parse: the card that held the caret or start marker (-1 none)
  /// and the line at it (-1 none; it may lie past the card's last line).
  int MarkerCard() const { return markerCard_; }
  int MarkerElement() const { return markerElement_; }
  /// After a parse: the state each card started from, in document order.
  const std::vector<CCardEntryState>& CardEntries() const { return cardEntries_; }
  /// After a parse: the state the last card left for a card after it.
  const CCardEntryState& StateAfterLastCard() const { return afterLastCard_; }
  /// Makes the next parse read its first card as card `index` of a deck
  /// whose earlier cards left `entry`: a card read again alone. Once only.
  void ResumeAtCard(int index, CCardEntryState entry) { resume_.emplace(index, std::move(entry)); }
  /// Drops a ResumeAtCard the parse did not use (it stopped before a card).
  void ForgetResume() { resume_.reset(); }
  bool SettingsRead() const { return settingsRead_; }
  const CParserSettings& Settings() const { return settings_; }
  /// Pixels of the digit "8" in the normal font: one prefix cell.
  int DigitWidth() const { return digitWidth_; }
  int DigitHeight() const { return digitHeight_; }

  // ISAXContentHandler
  HRESULT startDocument() override;
  HRESULT endDocument() override;
  HRESULT startElement(std::string_view uri, std::string_view localName, std::string_view qName,
                       ISAXAttributes* attributes) override;
  HRESULT endElement(std::string_view uri, std::string_view localName, std::string_view qName) override;
  HRESULT characters(std::string_view chars) override;
  HRESULT processingInstruction(std::string_view target, std::string_view data) override;

  // The layout the element handlers drive. Text is in the phone's characters.
  /// Cuts `text` at each blank into words and single blanks and queues them
  /// with the style on top of the style stack.
  HRESULT QueueText(std::string_view text, bool prefix, int accessKey);
  /// Lays out and empties the pending run. E_FAIL (tokens stay) when a link
  /// prefix is due in a highlight mode other than 1, 2 and 4.
  HRESULT LayoutTextRun();
  /// Closes the current line and starts the next.
  HRESULT EndLine();
  /// Starts a continuation row of the current (nowrap) line.
  HRESULT ContinueLine();
  /// Draws the link prefix of the current line: the access-key digit and the focus mark.
  HRESULT DrawPrefix(int accessKey);
  /// Draws a monochrome picture no wider than the browser area onto the current line.
  HRESULT DrawImage(IStream* stream);
  /// Adds style bits; S_OK when that selected a font (pushed), else E_FAIL (nothing pushed).
  HRESULT PushStyle(int bits);
  /// Undoes the last successful PushStyle.
  HRESULT PopStyle();
  /// Logical size of text; E_FAIL when no card is open.
  HRESULT MeasureText(std::string_view text, int& width, int& height) const;
  /// Composes the card's shown and focused bitmaps from its layout bitmap.
  HRESULT ComposeCard(CCardCanvas& card);

 private:
  using Tag = tellmar::sim::WmlTag;
  using AttributeList = tellmar::sim::WmlAttributes;

  void ResetDocumentState();
  HRESULT MakeFonts();
  const tellmar::canvas::Font* StyleFont(int style);
  CCardElement* Current() const;
  tellmar::canvas::Canvas* Layout() const;
  void ResolveMarker();
  /// The parser's state a card takes over (CCardEntryState), to read or to set.
  auto CarriedState() {
    return std::tie(mode_, selectVariable_, indexVariable_, run_.accessKey, run_.markerToken, states_, alignments_,
                    styles_, stylePushed_, linkStylePushed_, paragraph_);
  }
  /// True when a link or option starting here needs a line of its own.
  static bool HoldsLink(const CCardElement& line);

  // Element handlers.
  HRESULT StartCanvas(bool isTemplate, const AttributeList& attributes);
  HRESULT PrepareCard();
  HRESULT EndCard();
  HRESULT StartSoftKey(const AttributeList& attributes);
  HRESULT StartParagraph(const AttributeList& attributes);
  HRESULT StartImage(const AttributeList& attributes);
  HRESULT StartLink(bool anchor, const AttributeList& attributes);
  HRESULT StartSelect(const AttributeList& attributes);
  HRESULT StartOption(const AttributeList& attributes);
  HRESULT StartInput(const AttributeList& attributes);
  HRESULT StartTask(std::unique_ptr<CTask> task);
  HRESULT EndParagraph();
  HRESULT EndLink();
  HRESULT EndSelect();
  HRESULT EndOption();
  void StartStyleElement(bool supported, int bits);
  void EndStyleElement(bool supported);

  // Layout steps.
  HRESULT BreakLine();
  HRESULT NewElement();
  void DrawChunk(std::string_view chunk);
  /// Makes the layout bitmap reach row `bottom`.
  void ReachRow(int bottom) const;
  void TakeLink(CCardElement*& linkLine);
  void EraseToken(std::size_t index);
  int PrefixNeeded() const;
  /// The logical width of the prefix DrawPrefix would draw for `accessKey`.
  int PrefixLogicalWidth(int accessKey) const;
  int TestHeight() const;

  tellmar::canvas::FontLibrary* fontLibrary_;
  bool secondBrowser_ = false;
  CParserSettings settings_;
  std::array<std::unique_ptr<tellmar::canvas::Font>, kFontStyles> fonts_;
  std::array<bool, kFontStyles> fontTried_{};
  int digitWidth_ = 0;
  int digitHeight_ = 0;
  int markerWidth_ = 0;
  int markerHeight_ = 0;
  /// Mode 1: ">" in the upper cell, the lower cell blank; the second serves continuation rows.
  std::array<tellmar::canvas::Canvas, 2> markerBitmaps_;
  tellmar::canvas::Color highlightBrush_ = tellmar::canvas::kWhite;

  CScreen* screen_ = nullptr;
  CUrlLoader* loader_ = nullptr;
  CVariableTable* variables_ = nullptr;

  // The card or template being read; the deck takes it at its end.
  std::unique_ptr<CCardCanvas> canvas_;
  CSoftKey* softKey_ = nullptr;

  std::vector<const tellmar::canvas::Font*> fontStack_;
  std::vector<bool> linkStylePushed_;

  int cardCounter_ = 0;
  int mode_ = CCardElement::kWrap;
  int logicalX_ = 0;
  std::string selectVariable_;
  std::string indexVariable_;
  CPendingRun run_;
  int markerCard_ = -1;
  int markerElement_ = -1;
  std::vector<CCardEntryState> cardEntries_;
  CCardEntryState afterLastCard_;
  std::optional<std::pair<int, CCardEntryState>> resume_;
};
