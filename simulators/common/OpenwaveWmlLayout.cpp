// The first simulator's text layout: settings and fonts, words into lines, link prefixes, pictures, composing a card.
#include <algorithm>

#include "canvas/FontLibrary.h"
#include "canvas/Picture.h"
#include "simcommon/OpenwaveWmlParser.h"
#include "simcommon/PictureLoader.h"
#include "simcommon/Screen.h"
#include "simcommon/SkinReader.h"
#include "simcommon/WmlText.h"

using tellmar::canvas::Canvas;
using tellmar::canvas::Font;
using tellmar::canvas::FontDesc;
using tellmar::canvas::kBlack;
using tellmar::canvas::kWhite;
using tellmar::com::ComPtr;

// ---- Settings ----

HRESULT COpenwaveWMLParser::ReadSettings(const tellmar::xml::Node& parserSection, CScreen* screen, CUrlLoader* loader,
                                         CVariableTable* variables) {
  if (!screen || !loader || !variables || parserSection.IsNull()) return E_POINTER;
  if (settingsRead_) return S_OK;  // once for the parser's life
  screen_ = screen;
  loader_ = loader;
  variables_ = variables;

  // A description is expected to give the line width and the prefix cell;
  // without them a line is as wide as the browser area and a cell as a digit.
  CParserSettings s;
  if (const HRESULT hr = ReadParserSettings(parserSection, "//parser/", s); FAILED(hr)) return hr;
  settings_ = s;
  if (!SkinHasNode(parserSection, "//parser/xdevicebrowser"))
    settings_.lineWidth = screen_->Display().browserArea.width;
  const HRESULT fonts = MakeFonts();
  if (!SkinHasNode(parserSection, "//parser/cxprefix")) settings_.prefixCellWidth = digitWidth_;
  if (FAILED(fonts)) return fonts;
  settingsRead_ = true;
  return S_OK;
}

// The font of a style (0 normal, 1 bold, 2 italic, 3 bold italic, 4
// underline), or null when the phone has no such style or it could not be
// made. Fonts other than the normal one are made when first used: most
// decks need few of them, and each face is a file to read.
const Font* COpenwaveWMLParser::StyleFont(int style) {
  if (style < 0 || style >= kFontStyles) return nullptr;
  const auto index = static_cast<std::size_t>(style);
  if (fontTried_[index]) return fonts_[index].get();
  fontTried_[index] = true;
  const bool bold = (style & kStyleBold) != 0;
  const bool italic = (style & kStyleItalic) != 0;
  const bool underline = style == kStyleUnderline;
  const bool supported = (!bold || settings_.supportBold) && (!italic || settings_.supportItalics) &&
                         (!underline || settings_.supportUnderline);
  if (supported) {
    using tellmar::canvas::FW_BOLD;
    using tellmar::canvas::FW_NORMAL;
    fonts_[index] = fontLibrary_->CreateFont(
        FontDesc{settings_.fontFace, -settings_.fontHeight, bold ? FW_BOLD : FW_NORMAL, italic, underline});
  }
  return fonts_[index].get();
}

HRESULT COpenwaveWMLParser::MakeFonts() {
  (void)StyleFont(0);

  const Font* normal = fonts_[0] ? fonts_[0].get() : fontLibrary_->StockFont();
  if (normal) {
    const auto digit = normal->Extent("8");
    digitWidth_ = digit.cx;
    digitHeight_ = digit.cy;
  }
  switch (settings_.highlightMode) {
    case CParserSettings::kHighlightMarker: {
      if (!fonts_[0]) return E_FAIL;
      const auto marker = normal->Extent(">");
      markerWidth_ = marker.cx;
      markerHeight_ = marker.cy;
      for (Canvas& bitmap : markerBitmaps_) {
        bitmap = Canvas(markerWidth_, 2 * markerHeight_);
        bitmap.FillRect(bitmap.Bounds(), kWhite);
        bitmap.SelectFont(normal);
        bitmap.SetTextColor(kBlack);
        bitmap.SetBkMode(tellmar::canvas::TRANSPARENT);
        bitmap.TextOut(0, 0, ">");
        bitmap.SelectFont(nullptr);
      }
      break;
    }
    case CParserSettings::kHighlightBar:
    case CParserSettings::kHighlightInverted: highlightBrush_ = screen_->Display().browserBackground; break;
    default: break;
  }
  return S_OK;
}

HRESULT COpenwaveWMLParser::PrepareCard() {
  CCardCanvas& card = *canvas_;
  card.ClearBitmaps(kWhite, screen_->Display().background);
  y_ = drawX_ = logicalX_ = 0;
  lineStart_ = true;
  run_.tokens.clear();
  run_.markerToken = std::min(run_.markerToken, 0);
  Canvas& layout = card.LayoutBitmap();
  layoutPreviousFont_ = layout.SelectFont(fonts_[0].get());
  styles_.push_back(0);
  layout.SetBkMode(tellmar::canvas::OPAQUE);
  layout.SetTextColor(kBlack);
  layout.SetBkColor(kWhite);
  y_ = 0;
  if (FAILED(NewElement())) return E_FAIL;
  Current()->kind = CCardElement::kText;
  return S_OK;
}

// ---- Queue and lines ----

HRESULT COpenwaveWMLParser::MeasureText(std::string_view text, int& width, int& height) const {
  if (!canvas_) return E_FAIL;
  settings_.Measure(text, width, height);
  return S_OK;
}

HRESULT COpenwaveWMLParser::QueueText(std::string_view text, bool prefix, int accessKey) {
  if (text.empty()) return S_OK;
  const int style = styles_.empty() ? 0 : styles_.back();
  const auto add = [&](std::string_view piece) {
    run_.tokens.push_back(CTextToken{static_cast<BYTE>(prefix ? 1 : 0), style, std::string(piece)});
  };
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t blank = text.find(' ', start);
    if (blank == std::string_view::npos) {
      add(text.substr(start));
      break;
    }
    if (blank > start) add(text.substr(start, blank - start));
    add(" ");
    start = blank + 1;
  }
  // The key belongs to the prefix it draws: the right delimiter and the text
  // after a link, queued before the run is laid out, must not take it away.
  if (prefix) run_.accessKey = accessKey;
  return S_OK;
}

void COpenwaveWMLParser::EraseToken(std::size_t index) {
  run_.tokens.erase(run_.tokens.begin() + static_cast<std::ptrdiff_t>(index));
  // The marker keeps standing at the same word.
  if (run_.markerToken > static_cast<int>(index)) --run_.markerToken;
}

int COpenwaveWMLParser::PrefixNeeded() const {
  switch (settings_.highlightMode) {
    case CParserSettings::kHighlightMarker: return (run_.accessKey >= 0 ? 3 : 2) * digitWidth_;
    case CParserSettings::kHighlightBar:
    case CParserSettings::kHighlightInverted: return run_.accessKey >= 0 ? 3 * digitWidth_ : 0;
    default: return -1;
  }
}

HRESULT COpenwaveWMLParser::LayoutTextRun() {
  if (!Current()) return S_OK;
  auto& tokens = run_.tokens;
  const auto isBlank = [&](std::size_t i) { return tokens[i].text == " "; };
  // One blank between words, however many the text had. (A blank between two
  // differently styled words stays: it is the text's own.)
  for (std::size_t i = 1; i < tokens.size();) {
    if (isBlank(i) && isBlank(i - 1)) EraseToken(i);
    else ++i;
  }
  const int lineWidth = settings_.lineWidth;
  CCardElement* linkLine = nullptr;  // where the link of this run begins
  while (!tokens.empty()) {
    if (logicalX_ == 0) {
      while (!tokens.empty() && isBlank(0)) EraseToken(0);
      if (tokens.empty()) break;
    }
    std::size_t count = 1;
    if (!isBlank(0)) {
      while (count < tokens.size() && !isBlank(count)) ++count;
    }
    bool hasPrefix = false;
    int groupWidth = 0;
    for (std::size_t i = 0; i < count; ++i) {
      hasPrefix = hasPrefix || tokens[i].prefix != 0;
      int w = 0, h = 0;
      settings_.Measure(tokens[i].text, w, h);
      groupWidth += w;
    }
    if (hasPrefix) {
      const int needed = PrefixNeeded();
      if (needed < 0) return E_FAIL;  // no prefix to draw in this highlight mode: the tokens wait
      if (logicalX_ > 0 && logicalX_ + needed >= lineWidth) {
        if (FAILED(BreakLine())) return E_FAIL;
        if (isBlank(0)) {
          EraseToken(0);
          continue;
        }
      }
    }
    // A group that does not fit behind what the line holds starts the next
    // line; a link's group counts the prefix it is about to draw.
    const int prefixWidth = hasPrefix ? PrefixLogicalWidth(run_.accessKey) : Current()->logicalPrefixWidth;
    if (logicalX_ > 0 && prefixWidth + logicalX_ + groupWidth > lineWidth) {
      if (FAILED(BreakLine())) return E_FAIL;
      if (isBlank(0)) {
        EraseToken(0);
        continue;
      }
    }
    if (hasPrefix) {
      TakeLink(linkLine);
      (void)DrawPrefix(run_.accessKey);
    }
    for (std::size_t i = 0; i < count; ++i) {
      const CTextToken token = tokens.front();
      const bool pushed = SUCCEEDED(PushStyle(token.style));
      std::string_view rest = token.text;
      while (!rest.empty()) {
        // The longest head that fits the line, but at least one character.
        const int room = lineWidth - Current()->logicalPrefixWidth - logicalX_;
        std::size_t take = 0;
        int used = 0;
        while (take < rest.size()) {
          int w = 0, h = 0;
          settings_.Measure(rest.substr(take, 1), w, h);
          if (used + w > room) break;
          used += w;
          ++take;
        }
        take = std::max<std::size_t>(take, 1);
        DrawChunk(rest.substr(0, take));
        rest.remove_prefix(take);
        if (!rest.empty() && FAILED(BreakLine())) return E_FAIL;
      }
      if (pushed) (void)PopStyle();
      EraseToken(0);
    }
  }
  return S_OK;
}

// Every line a link is laid out on acts as the link. A run holds at most
// one link (a link, option or select lays out what was queued before it).
void COpenwaveWMLParser::TakeLink(CCardElement*& linkLine) {
  CCardElement& line = *Current();
  if (line.task || &line == linkLine) {
    if (!linkLine) linkLine = &line;
    return;
  }
  if (!linkLine) {
    // The link began behind other text and found no room there: its task,
    // title and kind move to the line it shows on.
    linkLine = &line;
    const int count = canvas_->ElementCount();
    CCardElement* before = count >= 2 ? canvas_->Element(count - 2) : nullptr;
    if (before && before->task && !before->selectable &&
        (before->kind == CCardElement::kLink || before->kind == CCardElement::kOption)) {
      line.task = std::move(before->task);
      line.title = std::move(before->title);
      line.kind = before->kind;
      before->title.clear();
      before->kind = CCardElement::kText;
    }
    return;
  }
  // A further line of a link that wraps.
  if (linkLine->task) line.task = std::make_unique<CTask>(*linkLine->task);
  line.title = linkLine->title;
  line.kind = linkLine->kind;
}

void COpenwaveWMLParser::ReachRow(int bottom) const {
  if (canvas_) canvas_->GrowLayoutBitmap(bottom);
}

void COpenwaveWMLParser::DrawChunk(std::string_view chunk) {
  CCardElement& line = *Current();
  const Canvas& layout = *Layout();
  if (!line.select) line.layoutContentTop = y_;
  const std::string text = tellmar::sim::WidenText(chunk);
  const auto real = layout.GetTextExtent(text);
  ReachRow(y_ + real.cy);
  Canvas& drawn = *Layout();
  drawn.TextOut(drawX_, y_, text);
  int logical = 0, logicalHeight = 0;
  settings_.Measure(chunk, logical, logicalHeight);
  drawX_ += real.cx;
  logicalX_ += logical;
  line.text += text;
  if (line.height == 0) line.height = real.cy;
  if (line.contentWidth == 0) line.firstRunHeight += real.cy;
  line.contentWidth += real.cx;
  lineStart_ = false;
  if (run_.markerToken == 0) ResolveMarker();
}

HRESULT COpenwaveWMLParser::BreakLine() {
  const CCardElement* line = Current();
  if (!line) return S_OK;
  return line->wrapMode == CCardElement::kWrap || secondBrowser_ ? EndLine() : ContinueLine();
}

int COpenwaveWMLParser::TestHeight() const {
  const Canvas* layout = Layout();
  return layout ? layout->GetTextExtent("Test").cy : 0;
}

HRESULT COpenwaveWMLParser::NewElement() {
  CCardElement* next = canvas_->GetNextElement();
  if (!next) return E_FAIL;
  next->SetPosition(y_, digitHeight_, mode_);
  y_ += digitHeight_;
  return S_OK;
}

HRESULT COpenwaveWMLParser::EndLine() {
  CCardElement* line = Current();
  if (!line) return S_OK;
  line->alignment = TopAlignment();
  if (line->height == 0) line->height = line->firstRunHeight = TestHeight();
  y_ += line->height;
  line->contentWidth = std::max(line->contentWidth, drawX_);
  line->width = std::max(line->width, drawX_);
  drawX_ = logicalX_ = 0;
  lineStart_ = true;
  if (line->selectable) ++line->rowCount;
  if (FAILED(NewElement())) return E_FAIL;
  switch (TopState()) {
    case kStateLink: Current()->kind = CCardElement::kLink; break;
    case kStateParagraph: Current()->kind = CCardElement::kText; break;
    case kStateOption: Current()->kind = CCardElement::kOption; break;
    default: break;
  }
  return S_OK;
}

HRESULT COpenwaveWMLParser::ContinueLine() {
  CCardElement* line = Current();
  if (!line) return S_OK;
  // The rest of the paragraph is left-aligned.
  line->alignment = CCardElement::kLeft;
  if (!alignments_.empty()) alignments_.back() = CCardElement::kLeft;
  if (line->height == 0) line->height = line->firstRunHeight = TestHeight();
  y_ += line->height;
  line->width = std::max(line->width, drawX_);
  drawX_ = logicalX_ = 0;
  lineStart_ = true;
  line->selectable = 1;
  if (!line->select) {
    line->select = 1;
    line->highlightTop = y_;  // the layout row of the continuation rows
    if (settings_.highlightMode == CParserSettings::kHighlightMarker && line->indent == 0) {
      ReachRow(line->layoutTop + markerHeight_);
      Layout()->BitBlt(4 * digitWidth_ - markerWidth_, line->layoutTop, markerWidth_, markerHeight_, markerBitmaps_[1],
                       0, 0, tellmar::canvas::SRCCOPY);
      line->indent += markerWidth_;
    }
  }
  ++line->rowCount;
  return S_OK;
}

int COpenwaveWMLParser::PrefixLogicalWidth(int accessKey) const {
  const int mode = settings_.highlightMode;
  int cells = 0;
  if (accessKey >= 0 && settings_.supportAccessKeys) cells += mode == CParserSettings::kHighlightBar ? 2 : 1;
  if (mode == CParserSettings::kHighlightMarker) ++cells;
  return cells * settings_.prefixCellWidth;
}

// The prefix strip of a line holds the normal prefix in its first two digit
// cells and the focused one in the next two; composing takes the rightmost
// `indent` pixels of each half, so what is drawn is placed against the
// right edge of its half.
HRESULT COpenwaveWMLParser::DrawPrefix(int accessKey) {
  CCardElement* line = Current();
  if (!line) return S_OK;
  Canvas& layout = *Layout();
  const bool digit = accessKey >= 0 && settings_.supportAccessKeys;
  const int mode = settings_.highlightMode;
  ReachRow(line->layoutTop + std::max(digitHeight_, markerHeight_));
  line->indent = 0;
  if (digit) line->indent += (mode == CParserSettings::kHighlightBar ? 2 : 1) * digitWidth_;
  if (mode == CParserSettings::kHighlightMarker) line->indent += markerWidth_;
  line->logicalPrefixWidth = PrefixLogicalWidth(accessKey);
  const int half = 2 * digitWidth_;
  if (digit) {
    const std::string text = accessKey == 0 ? std::string(" ") : std::to_string(accessKey);
    const int x = std::max(half - line->indent, 0);
    layout.TextOut(x, line->layoutTop, text);
    layout.TextOut(x + half, line->layoutTop, text);
  }
  if (mode == CParserSettings::kHighlightMarker) {
    const Canvas& marker = markerBitmaps_[0];
    using tellmar::canvas::SRCCOPY;
    layout.BitBlt(half - markerWidth_, line->layoutTop, markerWidth_, markerHeight_, marker, 0, markerHeight_, SRCCOPY);
    layout.BitBlt(2 * half - markerWidth_, line->layoutTop, markerWidth_, markerHeight_, marker, 0, 0, SRCCOPY);
  }
  line->selectable = 1;
  return S_OK;
}

HRESULT COpenwaveWMLParser::DrawImage(IStream* stream) {
  if (!settings_.supportImages || !stream || !Current()) return E_FAIL;
  if (!run_.tokens.empty()) (void)LayoutTextRun();
  ComPtr<IPicture> picture;
  if (FAILED(LoadPictureFromStream(stream, picture.GetAddressOf())) || !picture) return E_FAIL;
  OLE_XSIZE_HIMETRIC himetricWidth = 0;
  OLE_YSIZE_HIMETRIC himetricHeight = 0;
  int bits = 0;
  const Canvas* bitmap = nullptr;
  if (FAILED(picture->get_Width(&himetricWidth)) || FAILED(picture->get_Height(&himetricHeight)) ||
      FAILED(picture->get_SourceBitsPerPixel(&bits)) || FAILED(picture->get_Bitmap(&bitmap)) || !bitmap) {
    return E_FAIL;
  }
  using tellmar::canvas::PixelsFromHimetric;
  const int width = PixelsFromHimetric(himetricWidth);
  const int height = PixelsFromHimetric(himetricHeight);
  // Pictures are scaled from the phone's screen to the simulated one.
  const DisplaySection& display = screen_->Display();
  int scaledWidth = width;
  int scaledHeight = height;
  if (display.deviceWidth != 0 && display.deviceHeight != 0) {
    scaledWidth = PixelsFromHimetric(
        static_cast<LONG>(static_cast<long long>(himetricWidth) * display.width / display.deviceWidth));
    scaledHeight = PixelsFromHimetric(
        static_cast<LONG>(static_cast<long long>(himetricHeight) * display.height / display.deviceHeight));
  }
  // The phone draws black-and-white pictures only, and none wider than its screen.
  if (bits > 1 || width > display.browserArea.width) return E_FAIL;
  if (Current()->logicalPrefixWidth + logicalX_ + scaledWidth > settings_.lineWidth && logicalX_ > 0) {
    if (FAILED(EndLine())) return E_FAIL;
  }
  CCardElement& line = *Current();
  ReachRow(y_ + scaledHeight);
  Layout()->StretchBlt(drawX_, y_, scaledWidth, scaledHeight, *bitmap, 0, 0, bitmap->Width(), bitmap->Height(),
                       tellmar::canvas::SRCAND);
  logicalX_ += width;
  drawX_ += scaledWidth;
  line.kind = CCardElement::kImage;
  line.firstRunHeight = line.height = scaledHeight;
  line.contentWidth += width;
  line.width += width;
  line.imageTop = y_;
  lineStart_ = false;
  return S_OK;
}

HRESULT COpenwaveWMLParser::PushStyle(int bits) {
  Canvas* layout = Layout();
  const int combined = (styles_.empty() ? 0 : styles_.back()) | bits;
  const Font* font = layout ? StyleFont(combined) : nullptr;
  if (!font) return E_FAIL;
  styles_.push_back(combined);
  fontStack_.push_back(layout->SelectFont(font));
  return S_OK;
}

HRESULT COpenwaveWMLParser::PopStyle() {
  Canvas* layout = Layout();
  if (!layout || fontStack_.empty()) return E_FAIL;
  layout->SelectFont(fontStack_.back());
  fontStack_.pop_back();
  if (!styles_.empty()) styles_.pop_back();
  return S_OK;
}

// ---- Composing ----

HRESULT COpenwaveWMLParser::ComposeCard(CCardCanvas& card) {
  using tellmar::canvas::PSNA;
  using tellmar::canvas::SRCAND;
  const int pageWidth = card.PageWidth();
  const int mode = settings_.highlightMode;
  const auto rop =
      mode == CParserSettings::kHighlightBar || mode == CParserSettings::kHighlightInverted ? PSNA : SRCAND;
  // The shown bitmaps get the rows the card needs: its lines one below the
  // other, and every row of each selectable line.
  int composedRows = 0;
  int highlightRows = 0;
  for (int i = 0; i < card.ElementCount(); ++i) {
    const CCardElement& line = *card.Element(i);
    composedRows += line.height;
    if (line.selectable) highlightRows += std::max(line.rowCount, 1) * line.height;
  }
  card.SizeShownBitmaps(composedRows, highlightRows, screen_->Display().background);
  const Canvas& layout = card.LayoutBitmap();
  Canvas& composed = card.ComposedBitmap();
  Canvas& highlight = card.HighlightBitmap();
  if (rop == PSNA) highlight.SelectBrush(highlightBrush_);
  const int half = 2 * digitWidth_;
  int composedY = 0;
  int highlightY = 0;
  for (int i = 0; i < card.ElementCount(); ++i) {
    CCardElement& line = *card.Element(i);
    const int prefixRows = std::min(line.height, digitHeight_);
    int x = line.indent;
    if (line.alignment == CCardElement::kCenter) x = (pageWidth - line.contentWidth) / 2 + line.indent;
    else if (line.alignment == CCardElement::kRight) x = pageWidth - line.width;
    composed.BitBlt(x, composedY, line.width, line.height, layout, 0, line.layoutContentTop, SRCAND);
    if (line.indent > 0) {
      composed.BitBlt(0, composedY, line.indent, prefixRows, layout, half - line.indent, line.layoutTop, SRCAND);
    }
    line.composedTop = composedY;
    composedY += line.height;
    if (!line.selectable) continue;

    const int continuationTop = line.highlightTop;
    line.highlightTop = highlightY;
    const int rows = std::max(line.rowCount, 1);
    for (int r = 0; r < rows; ++r) {
      if (mode == CParserSettings::kHighlightBar) {
        highlight.FillRect(tellmar::canvas::Rect::FromSize(0, highlightY, pageWidth, line.height),
                           screen_->Display().foreground);
      }
      if (r == 0) {
        highlight.BitBlt(x, highlightY, line.width, line.height, layout, 0, line.layoutContentTop, rop);
        if (line.indent > 0) {
          highlight.BitBlt(0, highlightY, line.indent, prefixRows, layout, 2 * half - line.indent, line.layoutTop, rop);
        }
      } else {
        int rowX = 0;
        if (line.alignment == CCardElement::kCenter) rowX = (pageWidth - line.contentWidth) / 2;
        else if (line.alignment == CCardElement::kRight) rowX = pageWidth - line.contentWidth;
        highlight.BitBlt(rowX, highlightY, line.width, line.height, layout, 0, continuationTop + (r - 1) * line.height,
                         rop);
      }
      highlightY += line.height;
    }
  }
  return S_OK;
}
