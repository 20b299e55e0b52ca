// The second simulator's text layout: settings, fonts, words laid out as they arrive, prefixes, pictures, composing.
#include "olduin/NokiaWmlParser.h"

#include <algorithm>

#include "canvas/FontLibrary.h"
#include "canvas/Picture.h"
#include "simcommon/PictureLoader.h"
#include "simcommon/Screen.h"
#include "simcommon/SkinReader.h"
#include "simcommon/WmlText.h"

using tellmar::canvas::Canvas;
using tellmar::canvas::Font;
using tellmar::com::ComPtr;
using tellmar::xml::Node;

namespace {

// Turns a card's text and pictures into rows on its layout bitmap, then copies those rows into the
// bitmaps that are shown. ReadSettings has to come first, as it supplies the screen, the loader
// and the font settings. LayOutText splits text into words, DrawPiece draws them at the shared pen
// drawX_ and y_, and BreakLine either opens a new element or adds a row to the current one.
// ComposeCard runs last, over the finished card, and gives each element its place in the composed
// and highlight bitmaps.
HRESULT ReadFlag(const Node& node, std::string_view xpath, bool& flag) {
  int value = flag ? 1 : 0;
  const HRESULT hr = ReadSkinInt(node, xpath, value);
  // A number other than zero counts as true.
  flag = value != 0;
  return hr;
}

// The text of the first node `xpath` selects, or `out` untouched.
void ReadText(const Node& node, std::string_view xpath, std::string& out) {
  const auto found = node.SelectSingleNode(xpath);
  if (found && !found->IsNull()) out = tellmar::sim::NarrowText(found->Text());
}

}  // namespace

// The screen and loader are taken over on each successful call, but the settings are read once.
// settingsRead_ is set only at the very end, so a read that failed halfway is tried again in full
// on the next call. The markers take the screen's colours, so its display has to be loaded before
// this.
HRESULT CNokiaWMLParser::ReadSettings(const Node& description, CScreen* screen, CUrlLoader* loader) {
  if (!screen || !loader) return E_POINTER;
  if (description.IsNull()) return E_UNEXPECTED;
  screen_ = screen;
  loader_ = loader;
  if (settingsRead_) return S_OK;
  CNokiaParserSettings& s = settings_;
  HRESULT hr = S_OK;
  for (const auto& [path, flag] :
       {std::pair{"//supportbold", &s.supportBold}, std::pair{"//supportunderline", &s.supportUnderline},
        std::pair{"//supportitalics", &s.supportItalics}, std::pair{"//supportimages", &s.supportImages},
        std::pair{"//supportaccesskeys", &s.supportAccessKeys}}) {
    if (FAILED(hr = ReadFlag(description, path, *flag))) return hr;
  }
  std::string left = "[";
  ReadText(description, "//anchordelimleft", left);
  // The blank sets the delimiter off from the text before it: the default becomes " [".
  s.anchorDelimLeft = " " + left;
  ReadText(description, "//anchordelimright", s.anchorDelimRight);
  if (FAILED(hr = ReadSkinInt(description, "//highlightmode", s.highlightMode))) return hr;
  if (FAILED(hr = ReadSkinFont(description, "//font", s.fontFace, s.fontHeight, "size", SkinAttributes::kByName))) {
    return hr;
  }

  // This must follow the reading of the font settings, because StyleFont keeps the first font it
  // makes for a style.
  const Font* normal = StyleFont(0);
  static constexpr const char* kMarks[2] = {">", "}"};
  for (int i = 0; i < 2; ++i) {
    Canvas& marker = markers_[static_cast<std::size_t>(i)];
    marker = Canvas(kMarkerWidth, 2 * kMarkerHeight);
    marker.FillRect(marker.Bounds(), screen_->Display().background);
    marker.SelectFont(normal);
    marker.SetTextColor(screen_->Display().foreground);
    marker.SetBkMode(tellmar::canvas::TRANSPARENT);
    marker.TextOut(0, 0, kMarks[i]);
    marker.SelectFont(nullptr);
  }
  settingsRead_ = true;
  return S_OK;
}

// Makes a style's font on first use and keeps it. fontTried_ is set before the attempt, so a font
// that could not be made stays null and is not tried again; callers have to expect null.
const Font* CNokiaWMLParser::StyleFont(int style) {
  if (style < 0 || style >= kFontStyles) return nullptr;
  const auto at = static_cast<std::size_t>(style);
  if (!fontTried_[at]) {
    fontTried_[at] = true;
    fonts_[at] = fontLibrary_->CreateFont(
        tellmar::canvas::FontDesc{settings_.fontFace, -settings_.fontHeight,
                                  (style & kStyleBold) ? tellmar::canvas::FW_BOLD : tellmar::canvas::FW_NORMAL,
                                  (style & kStyleItalic) != 0, false});
  }
  return fonts_[at].get();
}

// Ends the row at the pen and moves y_ below it. Widths are the largest over the element's rows:
// rows of 40 and 60 leave 60. ComposeCard later steps through further rows by line.height.
void CNokiaWMLParser::CloseRow(CCardElement& line) {
  if (line.height == 0) {
    // An empty row is as high as the font's text.
    const Font* font = canvas_->LayoutBitmap().SelectedFont();
    line.height = line.firstRunHeight = font ? font->Extent("X").cy : settings_.fontHeight;
  }
  line.contentWidth = std::max(line.contentWidth, drawX_);
  line.width = std::max(line.width, drawX_);
  y_ += line.height;
}

// Closes the current element with the alignment now on top of the stack and starts the next one at
// the new y_. The alignment is taken here, at the end of the line, so it has to be still pushed
// when this runs.
HRESULT CNokiaWMLParser::EndLine() {
  CCardElement* line = Current();
  if (!line) return S_OK;
  line->alignment = TopAlignment();
  CloseRow(*line);
  drawX_ = 0;
  lineStart_ = true;
  CCardElement* next = canvas_->GetNextElement();
  if (!next) return E_FAIL;
  next->layoutTop = next->layoutContentTop = y_;
  next->wrapMode = mode_;
  // The next line carries on what is still open, so a link broken over two lines makes two link
  // elements.
  switch (TopState()) {
    case kStateLink: next->kind = CCardElement::kLink; break;
    case kStateParagraph: next->kind = CCardElement::kText; break;
    case kStateOption: next->kind = CCardElement::kOption; break;
    default: break;
  }
  return S_OK;
}

// Adds a row to the same element instead of starting another. Only the first row reaches the
// composed bitmap; the further ones are shown through the highlight bitmap.
HRESULT CNokiaWMLParser::ContinueLine() {
  CCardElement* line = Current();
  if (!line) return S_OK;
  // The rest of the paragraph is left-aligned.
  line->alignment = CCardElement::kLeft;
  if (!alignments_.empty()) alignments_.back() = CCardElement::kLeft;
  if (!line->select && line->indent == 0 && settings_.highlightMode == kHighlightMarker) {
    // The first row takes the marker cell it kept room for.
    OpenPrefixCell(kMarkerWidth, std::max({line->height, kMarkerHeight, 1}));
    line->indent = kMarkerWidth;
    line->height = std::max(line->height, kMarkerHeight);
  }
  // The prefix cell must be open by now, since it moves drawX_, from which the row's width is
  // taken. highlightTop below needs the y_ this call leaves.
  CloseRow(*line);
  if (!line->select) {
    line->select = 1;
    line->highlightTop = y_;  // the layout row of the continuation rows, until composed
  }
  // ComposeCard copies further rows for selectable lines only, so without this the rest of the
  // text would not be shown.
  line->selectable = 1;
  // Until composing, this counts the rows after the first: three rows leave 2.
  ++line->rowCount;
  // A prefixed line keeps its prefix cell free on every row for the focus marker.
  drawX_ = line->indent > 0 ? line->indent : 0;
  lineStart_ = true;
  return S_OK;
}

// A line set not to wrap grows by a row within its element; other lines end, and the text goes on
// in a new element.
HRESULT CNokiaWMLParser::BreakLine() {
  const CCardElement* line = Current();
  return line && line->wrapMode == CCardElement::kNoWrap ? ContinueLine() : EndLine();
}

std::string CNokiaWMLParser::NextOptionNumber() {
  ++optionCount_;
  // Options 1 to 9 get "1 " to "9 ", the tenth "0 ", and later ones two blanks, as many characters
  // as a number takes.
  if (optionCount_ > 10) return "  ";
  return std::to_string(optionCount_ % 10) + ' ';
}

// Measures with the font selected in the layout bitmap, so the style has to be selected before
// text is measured or drawn.
int CNokiaWMLParser::PieceWidth(std::string_view narrow) const {
  if (narrow.empty()) return 0;
  return canvas_->LayoutBitmap().GetTextExtent(tellmar::sim::WidenText(narrow)).cx;
}

std::size_t CNokiaWMLParser::FittingChars(std::string_view narrow, int room) const {
  // Widths add up character by character: measuring stops where the room
  // ends, so a word longer than a line costs its length once, not per row.
  int width = 0;
  for (std::size_t n = 0; n < narrow.size(); ++n) {
    width += PieceWidth(narrow.substr(n, 1));
    // A character ending exactly at the room still fits: at 6 pixels each, a room of 18 takes
    // three, and so does a room of 20.
    if (width > room) return n;
  }
  return narrow.size();
}

void CNokiaWMLParser::DrawPiece(std::string_view narrow) {
  if (narrow.empty()) return;
  CCardElement& line = *Current();
  Canvas& layout = canvas_->LayoutBitmap();
  const std::string wide = tellmar::sim::WidenText(narrow);
  const auto size = layout.GetTextExtent(wide);
  // The bitmap has to reach below the piece before anything is drawn there.
  canvas_->GrowLayoutBitmap(y_ + size.cy);
  layout.TextOut(drawX_, y_, wide);
  drawX_ += size.cx;
  // Only the first piece sets this; a taller piece later in the line raises height alone.
  if (line.firstRunHeight == 0) line.firstRunHeight = size.cy;
  line.height = std::max(line.height, size.cy);
  line.text += wide;
  lineStart_ = false;
}

// Fills rows word by word, breaking the row when a word does not fit and trying the same word
// again on the next. A negative accessKey means there is none.
HRESULT CNokiaWMLParser::LayOutText(std::string_view text, bool prefix, int accessKey) {
  if (!Current()) return S_OK;
  if (prefix) DrawPrefix(accessKey);
  std::size_t at = 0;
  while (at < text.size()) {
    // A word with the blanks that follow it.
    std::size_t end = text.find(' ', at);
    end = end == std::string_view::npos ? text.size() : text.find_first_not_of(' ', end);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    at = end;
    while (!word.empty()) {
      const int room = RowWidth() - drawX_;
      // Blanks are dropped at the start of a row. For a word of blanks only, the search finds
      // nothing and the min limits the cut to the whole word.
      if (lineStart_) word.remove_prefix(std::min(word.find_first_not_of(' '), word.size()));
      if (word.empty()) break;
      const std::size_t fit = FittingChars(word, room);
      if (fit == word.size()) {
        DrawPiece(word);
        break;
      }
      // Blanks at the end of a word may overhang the row: if the word fits without them, it is
      // drawn bare and they are dropped. A word of blanks only gives an empty piece, which draws
      // nothing.
      const std::string_view bare = word.substr(0, word.find_last_not_of(' ') + 1);
      if (fit >= bare.size()) {
        DrawPiece(bare);
        break;
      }
      if (lineStart_) {
        // Wider than a whole line: as many characters as fit, at least one.
        const std::size_t cut = std::max<std::size_t>(fit, 1);
        // With room for 5 characters per row, a word of 12 becomes pieces of 5, 5 and 2. Taking at
        // least one character keeps the loop moving even when none fits.
        DrawPiece(word.substr(0, cut));
        word.remove_prefix(cut);
      }
      if (FAILED(BreakLine())) return E_FAIL;
    }
  }
  return S_OK;
}

// Clears a cell of the given width at the left of the current row, rows pixels high, and moves the
// pen along with what it displaces. With the pen at 30 and a width of 8, pixels 0 to 29 go to 8 to
// 37 and the pen to 38.
void CNokiaWMLParser::OpenPrefixCell(int width, int rows) {
  Canvas& layout = canvas_->LayoutBitmap();
  canvas_->GrowLayoutBitmap(y_ + rows);
  if (drawX_ > 0) {
    // What the row already shows moves right to make room.
    Canvas moved(drawX_, rows);
    // The old and new places overlap in the same bitmap, so the copy goes through a second one.
    moved.BitBlt(0, 0, drawX_, rows, layout, 0, y_, tellmar::canvas::SRCCOPY);
    layout.BitBlt(width, y_, drawX_, rows, moved, 0, 0, tellmar::canvas::SRCCOPY);
  }
  layout.FillRect(tellmar::canvas::Rect::FromSize(0, y_, width, rows), screen_->Display().background);
  drawX_ += width;
}

int CNokiaWMLParser::RowWidth() const {
  const CCardElement* line = Current();
  // A nowrap line without a prefix keeps room for the marker cell that its
  // further rows would need in highlight mode 1.
  if (line && line->wrapMode == CCardElement::kNoWrap && line->indent == 0 &&
      settings_.highlightMode == kHighlightMarker) {
    return std::max(canvas_->PageWidth() - kMarkerWidth, 1);
  }
  return canvas_->PageWidth();
}

// Puts the room for the marker and the access key's number before the line's text. The marker
// itself is not drawn here: its cell stays blank until ComposeCard fills it in the highlight
// bitmap.
void CNokiaWMLParser::DrawPrefix(int accessKey) {
  CCardElement& line = *Current();
  const bool marker = settings_.highlightMode == 1;
  std::string digits;
  if (accessKey >= 0 && settings_.supportAccessKeys) {
    digits = std::to_string(accessKey);
    if (settings_.highlightMode == 2) digits += ' ';
  }
  const int markerWidth = marker ? kMarkerWidth : 0;
  const int prefixWidth = markerWidth + PieceWidth(digits);
  if (prefixWidth > 0) {
    Canvas& layout = canvas_->LayoutBitmap();
    OpenPrefixCell(prefixWidth, std::max({line.height, marker ? kMarkerHeight : 0, 1}));
    if (!digits.empty()) layout.TextOut(markerWidth, y_, digits);
    // The indent covers the marker alone, so further rows start below the number, not after it.
    line.indent = markerWidth;
    line.height = std::max(line.height, marker ? kMarkerHeight : layout.GetTextExtent(digits).cy);
  }
  const int state = TopState();
  // Links and options can take the focus even when no prefix was drawn.
  if (state == kStateLink || state == kStateOption) line.selectable = 1;
}

// Draws a picture as an element of its own. A picture that cannot be loaded, has no size or is
// wider than the page is turned down before the card is touched.
HRESULT CNokiaWMLParser::DrawImage(IStream* stream) {
  ComPtr<IPicture> picture;
  if (FAILED(LoadPictureFromStream(stream, picture.GetAddressOf())) || !picture) return E_FAIL;
  OLE_XSIZE_HIMETRIC himetricWidth = 0;
  OLE_YSIZE_HIMETRIC himetricHeight = 0;
  if (FAILED(picture->get_Width(&himetricWidth)) || FAILED(picture->get_Height(&himetricHeight))) return E_FAIL;
  // Pictures give their size in hundredths of a millimetre, while the layout counts pixels.
  const int width = tellmar::canvas::PixelsFromHimetric(himetricWidth);
  const int height = tellmar::canvas::PixelsFromHimetric(himetricHeight);
  if (width > canvas_->PageWidth() || width <= 0 || height <= 0) return E_FAIL;
  // A picture always stands on a line of its own, centred.
  if (drawX_ > 0 && FAILED(EndLine())) return E_FAIL;
  // Pushed only after the text line before it has ended, so that line keeps its own alignment; the
  // EndLine below then stores this one in the picture's element.
  alignments_.push_back(CCardElement::kCenter);
  CCardElement& line = *Current();
  line.kind = CCardElement::kImage;
  canvas_->GrowLayoutBitmap(y_ + height);
  (void)picture->Render(&canvas_->LayoutBitmap(), 0, y_, width, height);
  line.firstRunHeight = line.height = height;
  line.contentWidth = line.width = width;
  line.imageTop = y_;
  drawX_ = width;
  lineStart_ = false;
  const HRESULT hr = EndLine();
  PopAlignment();
  return hr;
}

// Sizes both bitmaps in a first pass, then copies the rows in a second. It may run only once over
// a laid-out card, because it gives highlightTop and rowCount a new meaning.
void CNokiaWMLParser::ComposeCard(CNokiaCardCanvas& card) const {
  int composedRows = 0;
  int highlightRows = 0;
  for (int i = 0; i < card.ElementCount(); ++i) {
    const CCardElement& line = *card.Element(i);
    composedRows += line.height;
    if (line.selectable) highlightRows += line.height * (1 + line.rowCount);
  }
  const DisplaySection& display = screen_->Display();
  card.SizeShownBitmaps(composedRows, highlightRows, display.background);
  const Canvas& layout = card.LayoutBitmap();
  Canvas& composed = card.ComposedBitmap();
  Canvas& highlight = card.HighlightBitmap();
  const int pageWidth = card.PageWidth();
  const int mode = settings_.highlightMode;
  int composedY = 0;
  int highlightY = 0;
  for (int i = 0; i < card.ElementCount(); ++i) {
    CCardElement& line = *card.Element(i);
    int x = 0;
    // On a page 96 wide, content of 40 starts at 28 when centred and at 56 when right-aligned.
    if (line.alignment == CCardElement::kCenter) x = (pageWidth - line.contentWidth) / 2;
    else if (line.alignment == CCardElement::kRight) x = pageWidth - line.contentWidth;
    x = std::max(x, 0);
    composed.BitBlt(x, composedY, line.contentWidth, line.height, layout, 0, line.layoutTop, tellmar::canvas::SRCCOPY);
    line.composedTop = composedY;
    composedY += line.height;
    if (!line.selectable) continue;
    // The first row, then each continuation row (left-aligned), one below the other.
    const int continuationTop = line.highlightTop;
    const int continuations = line.select ? line.rowCount : 0;
    line.highlightTop = highlightY;
    line.rowCount = 1 + continuations;
    for (int row = 0; row < line.rowCount; ++row) {
      const int rowX = row == 0 ? x : 0;
      const int rowWidth = row == 0 ? line.contentWidth : line.width;
      // With further rows starting at 50 and a height of 12, row 1 is read from 50 and row 2 from
      // 62.
      const int source = row == 0 ? line.layoutTop : continuationTop + (row - 1) * line.height;
      highlight.BitBlt(rowX, highlightY, rowWidth, line.height, layout, 0, source, tellmar::canvas::SRCCOPY);
      if (mode == kHighlightMarker && line.indent > 0) {
        // The focused look differs by the marker in the prefix's cell: ">" first, "}" further on.
        const Canvas& marker = markers_[row == 0 ? 0 : 1];
        highlight.BitBlt(rowX, highlightY, kMarkerWidth, std::min(line.height, kMarkerHeight), marker, 0, 0,
                         tellmar::canvas::SRCCOPY);
      } else if (mode == kHighlightBar || mode == kHighlightInverse) {
        // The line's colours swap: across the whole width as a bar, or over its text only.
        const tellmar::canvas::Color previous = highlight.SelectBrush(display.foreground ^ display.background);
        if (mode == kHighlightBar) highlight.PatBlt(0, highlightY, pageWidth, line.height, tellmar::canvas::PATINVERT);
        else highlight.PatBlt(rowX, highlightY, rowWidth, line.height, tellmar::canvas::PATINVERT);
        highlight.SelectBrush(previous);
      }
      highlightY += line.height;
    }
  }
}
