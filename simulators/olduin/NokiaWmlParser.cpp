// The second simulator's WML parser: the SAX events, element by element, and the records they make.
#include "olduin/NokiaWmlParser.h"

#include <new>

#include "canvas/FontLibrary.h"
#include "olduin/NokiaSoftKey.h"
#include "simcommon/DebugOutput.h"
#include "simcommon/Screen.h"
#include "simcommon/SkinReader.h"
#include "simcommon/UrlLoader.h"
#include "simcommon/WmlText.h"

using tellmar::com::ComPtr;
using tellmar::sim::DebugOutput;
using tellmar::sim::StartsWithNoCase;

namespace tellmar::olduin {

// Turns the SAX events of one WML deck into card canvases that are laid out as the text arrives. A
// card or template start opens a canvas, the elements inside it act on the canvas's last line, and
// the matching end tag hands the canvas to the deck. Stacks of states, alignments and font styles
// follow the nesting, so what a start handler pushes its end handler must pop. The events fail
// until the settings have been read, and the content of a left-out card is skipped because it has
// no canvas.
std::string DropDollars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$') {
      out += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '$') {
      out += '$';
      // Steps over the second dollar so that it cannot begin another pair: "$$$a" gives "$a", the
      // third dollar being a single one.
      ++i;
    }
  }
  return out;
}

}  // namespace tellmar::olduin

namespace {

std::string StackLine(std::string_view title, const std::vector<int>& entries) {
  std::string line(title);
  if (entries.empty()) line += "EMPTY";
  for (const int entry : entries) line += std::to_string(entry) + ' ';
  return line + '\n';
}

}  // namespace

CNokiaWMLParser::CNokiaWMLParser(tellmar::canvas::FontLibrary* fonts)
    : fontLibrary_(fonts ? fonts : &tellmar::canvas::FontLibrary::Shared()) {}

CNokiaWMLParser::~CNokiaWMLParser() {
  // A canvas still open keeps a font of ours selected; it goes first.
  canvas_.reset();
}

void CNokiaWMLParser::ResetDocumentState() {
  // A parse that stopped half-way left whatever it had open; none of it may
  // reach this document.
  canvas_.reset();
  inCanvas_ = false;
  ResetStacks();
  mode_ = CCardElement::kWrap;
  optionCount_ = 0;
  optionNumbered_ = true;
}

// Null without a canvas and also for a canvas without lines. startElement and endElement test this
// once, and the handlers they call then dereference it unchecked.
CCardElement* CNokiaWMLParser::Current() const { return canvas_ ? canvas_->LastElement() : nullptr; }

// ---- SAX events ----

HRESULT CNokiaWMLParser::startDocument() {
  DebugOutput("ISimulator::Parser::startDocument\r\n");
  if (!settingsRead_ || !deck_) return E_FAIL;
  ResetDocumentState();
  // The bottom entries of both stacks, taken off again by endDocument.
  states_.push_back(kStateDocument);
  alignments_.push_back(CCardElement::kLeft);
  return S_OK;
}

HRESULT CNokiaWMLParser::endDocument() {
  DebugOutput("ISimulator::Parser::endDocument\r\n");
  if (!settingsRead_) return E_FAIL;
  // Traced before the pops, so anything above the entries of startDocument shows a start without
  // its end.
  DebugOutput(StackLine("State : ", states_));
  DebugOutput(StackLine("Align : ", alignments_));
  PopState();
  PopAlignment();
  return S_OK;
}

HRESULT CNokiaWMLParser::startElement(std::string_view, std::string_view localName, std::string_view,
                                      ISAXAttributes* attributes) {
  if (!settingsRead_) return E_FAIL;
  const Tag tag = tellmar::sim::MatchWmlTag(localName, false);
  // These tags come before the canvas test because they occur while no canvas is open.
  switch (tag) {
    case Tag::Head: states_.push_back(kStateHead); return S_OK;
    case Tag::Template:
    case Tag::Card: return StartCanvas(tag == Tag::Template, Attributes(attributes));
    // A failing handler stops the reader, so nothing after this tag is parsed.
    case Tag::Html: DebugOutput("<html> tag encountered, WTF!?!?!?, WML parsing aborted.\n"); return E_FAIL;
    default: break;
  }
  // Skips everything inside a left-out card or outside any card; the handlers below rely on a
  // current line.
  if (!canvas_ || !Current()) return S_OK;
  const Attributes list(attributes);
  switch (tag) {
    case Tag::Do:
      canvas_->SetSoftKeySlot(
          tellmar::olduin::MakeSoftKey(list.Get("type"), list.Get("label"), list.Get("name"), list.Get("optional")));
      states_.push_back(kStateDo);
      return S_OK;
    case Tag::P: return StartParagraph(list);
    case Tag::Img: return StartImage(list);
    case Tag::A:
    case Tag::Anchor: return StartLink(tag == Tag::Anchor, list);
    case Tag::Select:
      // Options stand left even in a centred paragraph; the end tag brings the paragraph's
      // alignment back.
      alignments_.push_back(CCardElement::kLeft);
      optionCount_ = 0;
      // Text already drawn on the line is closed off, so the first option starts on a fresh line.
      return drawX_ > 0 ? EndLine() : S_OK;
    case Tag::Option: return StartOption(list);
    case Tag::Go:
      return StartTask(std::make_unique<CTask>(CTask::kGo, list.Get("href"), list.Get("method"),
                                               list.Get("sendreferer"), list.Get("accept-charset")));
    case Tag::Prev: return StartTask(std::make_unique<CTask>(CTask::kPrev));
    case Tag::Br: return EndLine();
    case Tag::B: StartStyle(settings_.supportBold, kStyleBold); return S_OK;
    case Tag::I: StartStyle(settings_.supportItalics, kStyleItalic); return S_OK;
    default:
      // u, input, strong, em, big, small and everything else: their text is the paragraph's.
      return S_OK;
  }
}

HRESULT CNokiaWMLParser::endElement(std::string_view, std::string_view localName, std::string_view) {
  if (!settingsRead_) return E_FAIL;
  const Tag tag = tellmar::sim::MatchWmlTag(localName, true);
  switch (tag) {
    case Tag::Head: PopState(); return S_OK;
    case Tag::Template:
    case Tag::Card: return EndCanvas(tag == Tag::Template);
    default: break;
  }
  if (!canvas_ || !Current()) return S_OK;
  switch (tag) {
    case Tag::Do: PopState(); return S_OK;
    case Tag::P: return EndParagraph();
    case Tag::A:
    case Tag::Anchor: {
      const HRESULT hr = LayOutText(settings_.anchorDelimRight, false, -1);
      // StartTask binds tasks to this key, so it must not outlive its link. It is cleared even
      // when the closing delimiter could not be laid out.
      accessKey_ = -1;
      PopState();
      return hr;
    }
    case Tag::Select: PopAlignment(); return S_OK;
    case Tag::Option: PopState(); return EndLine();
    case Tag::B: EndStyle(settings_.supportBold); return S_OK;
    case Tag::I: EndStyle(settings_.supportItalics); return S_OK;
    default: return S_OK;
  }
}

HRESULT CNokiaWMLParser::characters(std::string_view chars) {
  if (!settingsRead_) return E_FAIL;
  // Text outside a paragraph is not shown.
  if (chars.empty() || !canvas_ || !Current() || !paragraph_) return S_OK;
  std::string text = tellmar::sim::NarrowText(tellmar::olduin::DropDollars(tellmar::sim::FoldWhiteSpace(chars)));
  // The number waits for the option's first visible text, which may come in a later call than the
  // start tag.
  if (TopState() == kStateOption && !optionNumbered_) {
    // The number goes before the option's first text, after its prefix.
    const std::size_t start = text.find_first_not_of(' ');
    // Blanks alone draw nothing and leave the number still to come.
    if (start == std::string::npos) return S_OK;
    optionNumbered_ = true;
    // Drawn as it stands: the two blanks of a late option keep their place.
    DrawPiece(NextOptionNumber());
    // The number brings its own blank: " Tea" in a select's third option draws "3 " and then
    // "Tea".
    text.erase(0, start);
  }
  return LayOutText(text, false, -1);
}

// ---- Element handlers ----

HRESULT CNokiaWMLParser::StartCanvas(bool isTemplate, const Attributes& list) {
  // Pushed before the early returns below, because EndCanvas pops a state whatever happened here.
  states_.push_back(isTemplate ? kStateTemplate : kStateCard);
  if (inCanvas_) return E_FAIL;  // a card or template inside another
  inCanvas_ = true;
  canvasIsTemplate_ = isTemplate;
  // Only one card is ever shown: the others are counted and left out, so a
  // deck of any size costs little more than that card.
  const CCardCanvas::Pixels pixels = NextCanvasPixels(isTemplate);
  // inCanvas_ stays true with no canvas, which is how EndCanvas recognises a card that was left
  // out.
  if (!isTemplate && pixels == CCardCanvas::Pixels::MeasuredOnly) return S_OK;
  const DisplaySection& display = screen_->Display();
  canvas_.reset(new (std::nothrow) CNokiaCardCanvas(display.browserArea.width, 0, kInitialRows, pixels));
  if (!canvas_) return E_FAIL;
  accessKey_ = -1;
  if (!isTemplate) {
    if (const std::string title = list.Get("title"); !title.empty()) canvas_->SetTitle(title);
  }
  CNokiaCardCanvas& card = *canvas_;
  card.ClearBitmaps(display.background, display.background);
  tellmar::canvas::Canvas& layout = card.LayoutBitmap();
  // Kept so that EndCanvas can take the parser's font out of the canvas again.
  layoutPreviousFont_ = layout.SelectFont(StyleFont(0));
  // The plain style at the bottom, which EndStyle never pops.
  styles_.push_back(0);
  layout.SetBkMode(tellmar::canvas::OPAQUE);
  layout.SetTextColor(display.foreground);
  layout.SetBkColor(display.background);
  y_ = drawX_ = 0;
  lineStart_ = true;
  // An open canvas has a line from the start, so Current() is not null for the first element
  // inside it.
  CCardElement* first = card.GetNextElement();
  if (!first) return E_FAIL;
  first->kind = CCardElement::kText;
  return S_OK;
}

HRESULT CNokiaWMLParser::EndCanvas(bool isTemplate) {
  PopState();
  if (!inCanvas_) return S_OK;
  inCanvas_ = false;
  if (!canvas_) {
    // A card left out; one closed by a template's end tag is dropped, as below.
    if (!isTemplate && !canvasIsTemplate_) deck_->AddLeftOutCard(std::string());
    return S_OK;
  }
  if (!styles_.empty()) styles_.pop_back();
  stylePushed_.clear();
  CNokiaCardCanvas& card = *canvas_;
  // The fonts belong to the parser while the card goes to the deck, so ours is deselected before
  // the canvas is moved or dropped.
  card.LayoutBitmap().SelectFont(layoutPreviousFont_);
  if (isTemplate != canvasIsTemplate_) {
    // A card closed by a template's end tag (or the other way round) is dropped, not filed wrongly.
    canvas_.reset();
    return S_OK;
  }
  // The line left open after the last text, and any empty line before it, show nothing.
  while (card.ElementCount() > 0 && card.LastElement()->contentWidth == 0) {
    // A card that shows nothing can lose all its lines here.
    card.RemoveLastElement();
  }
  if (isTemplate) {
    deck_->SetTemplate(std::move(canvas_));
    return S_OK;
  }
  // Composed while the parser still owns the canvas; the next line gives it away.
  ComposeCard(card);
  deck_->AddCard(std::move(canvas_));
  return S_OK;
}

HRESULT CNokiaWMLParser::StartParagraph(const Attributes& list) {
  states_.push_back(kStateParagraph);
  // Also what a missing or unknown align gives.
  int alignment = CCardElement::kLeft;
  if (const std::string_view* align = list.Find("align")) {
    if (StartsWithNoCase(*align, "center")) alignment = CCardElement::kCenter;
    else if (StartsWithNoCase(*align, "right")) alignment = CCardElement::kRight;
  }
  alignments_.push_back(alignment);
  // A missing mode means wrap, but an unknown value keeps the mode of the paragraph before: after
  // a nowrap paragraph it stays nowrap.
  if (const std::string_view* mode = list.Find("mode")) {
    if (StartsWithNoCase(*mode, "wrap")) mode_ = CCardElement::kWrap;
    else if (StartsWithNoCase(*mode, "nowrap")) mode_ = CCardElement::kNoWrap;
  } else {
    mode_ = CCardElement::kWrap;
  }
  Current()->wrapMode = mode_;
  paragraph_ = true;
  return S_OK;
}

HRESULT CNokiaWMLParser::EndParagraph() {
  // The line is closed while the paragraph's alignment is still on its stack. A failure is
  // returned only after the pops, so the stacks stay balanced.
  const HRESULT hr = EndLine();
  PopAlignment();
  paragraph_ = false;
  PopState();
  return hr;
}

HRESULT CNokiaWMLParser::StartLink(bool anchor, const Attributes& list) {
  states_.push_back(kStateLink);
  CCardElement& line = *Current();
  // The current line itself becomes the link; unlike an option, a link starts no new line.
  line.kind = CCardElement::kLink;
  for (const auto& [name, value] : list.items) {
    if (StartsWithNoCase(name, "title")) {
      line.title = value;
    } else if (StartsWithNoCase(name, "accesskey")) {
      accessKey_ = tellmar::sim::ParseSkinInteger(value);
    } else if (!anchor && StartsWithNoCase(name, "href")) {
      // Only an a takes its task from href; an anchor gets it from the go or prev inside it,
      // through StartTask.
      canvas_->ReplaceTask(line, tellmar::sim::GoTask(value));
    }
  }
  if (line.title.empty()) line.title = "Link";
  // After the loop, since the attributes come in any order and the task must exist before the key
  // can point to it.
  if (settings_.supportAccessKeys) canvas_->SetAccessKeyTask(accessKey_, line.task.get());
  return LayOutText(settings_.anchorDelimLeft, true, accessKey_);
}

HRESULT CNokiaWMLParser::StartOption(const Attributes& list) {
  states_.push_back(kStateOption);
  // An option needs a line of its own, but a plain text line, such as the one select leaves, is
  // reused.
  if (const CCardElement* line = Current(); line->kind == CCardElement::kLink || line->kind == CCardElement::kOption) {
    if (FAILED(EndLine())) return E_FAIL;
  }
  // Asked for again because EndLine may have started another line.
  CCardElement& line = *Current();
  line.kind = CCardElement::kOption;
  if (const std::string_view* title = list.Find("title")) line.title = *title;
  if (const std::string onpick = list.Get("onpick"); !onpick.empty()) {
    canvas_->ReplaceTask(line, tellmar::sim::GoTask(onpick));
  }
  optionNumbered_ = false;
  // Empty text draws just the prefix; the number follows in characters().
  return LayOutText("", true, -1);
}

HRESULT CNokiaWMLParser::StartTask(std::unique_ptr<CTask> task) {
  // Inside a do too: the soft keys of this phone never take a task of the deck's.
  CCardElement* line = Current();
  // Taken before the move empties `task`; the line owns the task and the access key gets a plain
  // pointer to it.
  CTask* raw = task.get();
  canvas_->ReplaceTask(*line, std::move(task));
  canvas_->SetAccessKeyTask(accessKey_, raw);
  return S_OK;
}

HRESULT CNokiaWMLParser::StartImage(const Attributes& list) {
  // A canvas that is only measured fetches no pictures.
  if (!settings_.supportImages || !loader_ || !canvas_->Drawn()) return S_OK;
  std::string responseUrl, mime;
  ComPtr<IStream> picture;
  // A failed fetch still ends in S_OK, so a missing picture does not stop the deck.
  if (FAILED(loader_->FetchPicture(list.Get("src"), deck_->Url(), responseUrl, mime, picture.GetAddressOf())) ||
      !picture) {
    return S_OK;
  }
  // A picture that cannot be shown leaves nothing, not even an alt text.
  (void)DrawImage(picture.Get());
  return S_OK;
}

void CNokiaWMLParser::StartStyle(bool supported, int bits) {
  if (!supported) return;
  // Styles add up: b (1) around i (2) gives 3, bold italic.
  const int style = (styles_.empty() ? 0 : styles_.back()) | bits;
  const tellmar::canvas::Font* font = StyleFont(style);
  // Noted even when there is no font, so that the end tag finds its own entry and knows whether a
  // style was pushed.
  stylePushed_.push_back(font != nullptr);
  if (!font) return;
  styles_.push_back(style);
  canvas_->LayoutBitmap().SelectFont(font);
}

void CNokiaWMLParser::EndStyle(bool supported) {
  if (!supported || stylePushed_.empty()) return;
  const bool pushed = stylePushed_.back();
  stylePushed_.pop_back();
  if (!pushed || styles_.size() < 2) return;
  styles_.pop_back();
  // Back to the enclosing style: ending i inside b goes from 3 to 1.
  canvas_->LayoutBitmap().SelectFont(StyleFont(styles_.back()));
}
