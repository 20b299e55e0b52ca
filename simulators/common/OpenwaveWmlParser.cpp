// The first simulator's WML parser: the SAX events, element by element, and the records they make.
#include "simcommon/OpenwaveWmlParser.h"

#include <algorithm>
#include <new>

#include "canvas/FontLibrary.h"
#include "simcommon/Screen.h"
#include "simcommon/SkinReader.h"
#include "simcommon/UrlLoader.h"
#include "simcommon/VariableTable.h"
#include "simcommon/WmlElements.h"
#include "simcommon/WmlText.h"

using tellmar::com::ComPtr;
using tellmar::sim::StartsWithNoCase;

namespace {

constexpr std::string_view kCaretMarker = "ZORVEKTELLMAR_CARET";
constexpr std::string_view kStartMarker = "ZORVEKTELLMAR_START";

using tellmar::sim::GoTask;

}  // namespace

COpenwaveWMLParser::COpenwaveWMLParser(tellmar::canvas::FontLibrary* fonts)
    : fontLibrary_(fonts ? fonts : &tellmar::canvas::FontLibrary::Shared()) {}

COpenwaveWMLParser::~COpenwaveWMLParser() {
  // A canvas still open keeps a font of ours selected; it goes first.
  canvas_.reset();
}

void COpenwaveWMLParser::ResetDocumentState() {
  // A parse that stopped half-way left whatever it had open; none of it may
  // reach this document.
  canvas_.reset();
  ResetStacks();
  softKey_ = nullptr;
  fontStack_.clear();
  linkStylePushed_.clear();
  run_ = CPendingRun{};
  cardCounter_ = 0;
  mode_ = CCardElement::kWrap;
  logicalX_ = 0;
  selectVariable_.clear();
  indexVariable_.clear();
  markerCard_ = -1;
  markerElement_ = -1;
  cardEntries_.clear();
  afterLastCard_ = CCardEntryState{};
}

CCardElement* COpenwaveWMLParser::Current() const { return canvas_ ? canvas_->LastElement() : nullptr; }

tellmar::canvas::Canvas* COpenwaveWMLParser::Layout() const { return canvas_ ? &canvas_->LayoutBitmap() : nullptr; }

bool COpenwaveWMLParser::HoldsLink(const CCardElement& line) {
  // A link's further lines hold its prefix too, whatever their kind.
  return line.kind == CCardElement::kLink || line.kind == CCardElement::kOption || line.selectable;
}

void COpenwaveWMLParser::ResolveMarker() {
  const int count = canvas_ ? canvas_->ElementCount() : 0;
  markerElement_ = std::max(count - 1, 0);
  run_.markerToken = -1;
}

// ---- SAX events ----

HRESULT COpenwaveWMLParser::startDocument() {
  if (!settingsRead_ || !deck_) return E_FAIL;
  ResetDocumentState();
  states_.push_back(kStateDocument);
  alignments_.push_back(CCardElement::kLeft);
  return S_OK;
}

HRESULT COpenwaveWMLParser::endDocument() {
  if (!settingsRead_) return E_FAIL;
  states_.clear();
  alignments_.clear();
  return S_OK;
}

HRESULT COpenwaveWMLParser::processingInstruction(std::string_view target, std::string_view) {
  if (target == kCaretMarker || target == kStartMarker) {
    markerCard_ = cardCounter_;
    run_.markerToken = static_cast<int>(run_.tokens.size());
  }
  return S_OK;
}

HRESULT COpenwaveWMLParser::startElement(std::string_view, std::string_view localName, std::string_view,
                                         ISAXAttributes* attributes) {
  if (!settingsRead_) return E_FAIL;
  const Tag tag = tellmar::sim::MatchWmlTag(localName, false);
  switch (tag) {
    case Tag::Head: states_.push_back(kStateHead); return S_OK;
    case Tag::Template:
    case Tag::Card: return StartCanvas(tag == Tag::Template, AttributeList(attributes));
    case Tag::Html:
      // An HTML page (a server's error page, say) is no deck.
      return E_FAIL;
    default: break;
  }
  // Everything else belongs to an open card or template.
  if (!canvas_) return S_OK;
  const bool hasLine = Current() != nullptr;
  const AttributeList list(attributes);
  switch (tag) {
    case Tag::Do: return StartSoftKey(list);
    case Tag::P: return StartParagraph(list);
    case Tag::Img: return hasLine ? StartImage(list) : S_OK;
    case Tag::A:
    case Tag::Anchor: return hasLine ? StartLink(tag == Tag::Anchor, list) : S_OK;
    case Tag::Select: return hasLine ? StartSelect(list) : S_OK;
    case Tag::Option: return hasLine ? StartOption(list) : S_OK;
    case Tag::Input: return hasLine ? StartInput(list) : S_OK;
    case Tag::Go:
      return StartTask(std::make_unique<CTask>(CTask::kGo, list.Get("href"), list.Get("method"),
                                               list.Get("sendreferer"), list.Get("accept-charset")));
    case Tag::Prev: return StartTask(std::make_unique<CTask>(CTask::kPrev));
    case Tag::Br:
      if (hasLine) {
        (void)LayoutTextRun();
        return EndLine();
      }
      return S_OK;
    case Tag::B: StartStyleElement(settings_.supportBold, kStyleBold); return S_OK;
    case Tag::I: StartStyleElement(settings_.supportItalics, kStyleItalic); return S_OK;
    case Tag::U: StartStyleElement(settings_.supportUnderline, kStyleUnderline); return S_OK;
    case Tag::Str: StartStyleElement(settings_.supportStrong, kStyleStrong); return S_OK;
    case Tag::Em: StartStyleElement(settings_.supportEmphasis, kStyleEmphasis); return S_OK;
    case Tag::Big:
      if (settings_.supportEmphasis) (void)PushStyle(kStyleBig);
      return S_OK;
    case Tag::Small:
      if (settings_.supportEmphasis) (void)PushStyle(kStyleSmall);
      return S_OK;
    default:
      // wml, setvar, onevent, timer, fieldset, ...: their text is the paragraph's.
      return S_OK;
  }
}

HRESULT COpenwaveWMLParser::endElement(std::string_view, std::string_view localName, std::string_view) {
  if (!settingsRead_) return E_FAIL;
  const Tag tag = tellmar::sim::MatchWmlTag(localName, true);
  switch (tag) {
    case Tag::Head: PopState(); return S_OK;
    case Tag::Template:
      PopState();
      if (!canvas_) return E_FAIL;
      // The template is never drawn; it keeps no font of ours.
      canvas_->LayoutBitmap().SelectFont(nullptr);
      fontStack_.clear();
      deck_->SetTemplate(std::move(canvas_));
      canvasIsTemplate_ = false;
      softKey_ = nullptr;
      return S_OK;
    case Tag::Card: return EndCard();
    default: break;
  }
  if (!canvas_) return S_OK;
  const bool hasLine = Current() != nullptr;
  switch (tag) {
    case Tag::Do:
      softKey_ = nullptr;
      PopState();
      return S_OK;
    case Tag::P: return EndParagraph();
    case Tag::A:
    case Tag::Anchor: return hasLine ? EndLink() : S_OK;
    case Tag::Select: return hasLine ? EndSelect() : S_OK;
    case Tag::Option: return hasLine ? EndOption() : S_OK;
    case Tag::Input:
      if (hasLine && secondBrowser_) PopAlignment();
      return S_OK;
    case Tag::B: EndStyleElement(settings_.supportBold); return S_OK;
    case Tag::I: EndStyleElement(settings_.supportItalics); return S_OK;
    case Tag::U: EndStyleElement(settings_.supportUnderline); return S_OK;
    case Tag::Str: EndStyleElement(settings_.supportStrong); return S_OK;
    case Tag::Em: EndStyleElement(settings_.supportEmphasis); return S_OK;
    default: return S_OK;
  }
}

HRESULT COpenwaveWMLParser::characters(std::string_view chars) {
  if (!settingsRead_) return E_FAIL;
  // Text outside a paragraph (directly in a card, in a select outside p,
  // in the head) is not shown.
  if (chars.empty() || !canvas_ || !Current() || !paragraph_) return S_OK;
  std::string text =
      tellmar::sim::NarrowText(tellmar::sim::SubstituteVariables(tellmar::sim::FoldWhiteSpace(chars), *variables_));
  if (settings_.variableWidth) {
    std::erase_if(text, [this](char c) { return !settings_.HasWidth(static_cast<unsigned char>(c)); });
  }
  if (!secondBrowser_) {
    const int state = TopState();
    return QueueText(text, state == kStateLink || state == kStateOption, accessKey_);
  }
  if (TopState() == kStateOption) {
    // The second browser shows only the first option, cut short.
    if (accessKey_ != 1) return S_OK;
    if (text.size() > 12) text = text.substr(0, 12) + "...";
    return QueueText(text, false, -1);
  }
  return QueueText(text, TopState() == kStateLink, -1);
}

// ---- Element handlers ----

HRESULT COpenwaveWMLParser::StartCanvas(bool isTemplate, const AttributeList& list) {
  if (!isTemplate && !canvas_) {
    if (resume_) {
      // A card read again alone: it starts as it did in the whole deck.
      CarriedState() = resume_->second;
      cardCounter_ = resume_->first;
      resume_.reset();
    }
    cardEntries_.push_back(CarriedState());
  }
  states_.push_back(isTemplate ? kStateTemplate : kStateCard);
  if (canvas_) return E_FAIL;  // a card or template inside another
  const CScreen& screen = *screen_;
  // The bitmaps grow with the layout: most cards need a small part of the
  // rows a card may have.
  canvas_.reset(new (std::nothrow)
                    CCardCanvas(screen.Display().browserArea.width, 0, kInitialRows, NextCanvasPixels(isTemplate)));
  if (!canvas_) return E_FAIL;
  canvasIsTemplate_ = isTemplate;
  if (!isTemplate) {
    accessKey_ = -1;
    if (const std::string id = list.Get("id"); !id.empty()) canvas_->SetId(id);
    if (const std::string title = list.Get("title"); !title.empty()) canvas_->SetTitle(title);
  }
  static constexpr struct {
    std::string_view name;
    int event;
  } kEvents[] = {{"onenterforward", CEventBinding::kEnterForward},
                 {"onenterbackward", CEventBinding::kEnterBackward},
                 {"ontimer", CEventBinding::kTimer}};
  for (const auto& e : kEvents) {
    const std::string href = list.Get(e.name);
    if (href.empty()) continue;
    auto binding = std::make_unique<CEventBinding>();
    binding->event = e.event;
    binding->task = GoTask(href);
    canvas_->SetBinding(e.event, std::move(binding));
  }
  if (isTemplate) return S_OK;
  // The template's bindings stand in for the card's own, empty ones too;
  // the card keeps copies, so each binding has one owner.
  if (const CCardCanvas* shared = deck_->Template()) {
    for (const auto& e : kEvents) {
      const CEventBinding* binding = shared->Binding(e.event);
      canvas_->SetBinding(e.event, binding ? binding->Clone() : nullptr);
    }
  }
  return PrepareCard();
}

HRESULT COpenwaveWMLParser::StartSoftKey(const AttributeList& list) {
  auto key = std::make_unique<CSoftKey>(list.Get("type"), list.Get("label"), list.Get("name"), list.Get("optional"));
  // Accept keys keep their own order ahead of all others.
  int at = canvas_->SoftKeyCount();
  if (key->kind == CSoftKey::kAccept) {
    at = 0;
    while (at < canvas_->SoftKeyCount() && canvas_->SoftKey(at)->kind == CSoftKey::kAccept) ++at;
  }
  softKey_ = canvas_->InsertSoftKey(at, std::move(key));
  states_.push_back(kStateDo);
  return S_OK;
}

HRESULT COpenwaveWMLParser::StartParagraph(const AttributeList& list) {
  states_.push_back(kStateParagraph);
  int alignment = CCardElement::kLeft;
  if (const std::string_view* align = list.Find("align")) {
    if (StartsWithNoCase(*align, "center")) alignment = CCardElement::kCenter;
    else if (StartsWithNoCase(*align, "right")) alignment = CCardElement::kRight;
  }
  alignments_.push_back(alignment);
  if (const std::string_view* mode = list.Find("mode")) {
    if (StartsWithNoCase(*mode, "wrap") || secondBrowser_) mode_ = CCardElement::kWrap;
    else if (StartsWithNoCase(*mode, "nowrap")) mode_ = CCardElement::kNoWrap;
    if (CCardElement* line = Current()) line->wrapMode = mode_;
  } else {
    mode_ = CCardElement::kWrap;
  }
  paragraph_ = true;
  return S_OK;
}

HRESULT COpenwaveWMLParser::StartImage(const AttributeList& list) {
  const std::string src = list.Get("src");
  const std::string alt = list.Get("alt");
  // A card laid out without pixels shows no picture: its alt text keeps the place.
  if (settings_.supportImages && canvas_ && canvas_->Drawn()) {
    std::string responseUrl, mime;
    ComPtr<IStream> picture;
    if (SUCCEEDED(loader_->FetchPicture(src, deck_->Url(), responseUrl, mime, picture.GetAddressOf())) && picture &&
        SUCCEEDED(DrawImage(picture.Get()))) {
      return S_OK;
    }
  }
  // The alt text stands where the picture would have, as text of the paragraph.
  return characters(alt);
}

HRESULT COpenwaveWMLParser::StartLink(bool anchor, const AttributeList& list) {
  (void)LayoutTextRun();
  states_.push_back(kStateLink);
  CCardElement* line = Current();
  if (HoldsLink(*line)) {
    if (FAILED(EndLine())) return E_FAIL;
    line = Current();
  }
  line->kind = CCardElement::kLink;
  for (const auto& [name, value] : list.items) {
    if (StartsWithNoCase(name, "title")) {
      line->title = value;
    } else if (StartsWithNoCase(name, "accesskey")) {
      accessKey_ = tellmar::sim::ParseSkinInteger(value);
    } else if (!anchor && StartsWithNoCase(name, "href")) {
      canvas_->ReplaceTask(*line, GoTask(value));
    }
  }
  if (line->title.empty()) line->title = "Link";
  if (settings_.supportAccessKeys) canvas_->SetAccessKeyTask(accessKey_, line->task.get());
  if (secondBrowser_) linkStylePushed_.push_back(SUCCEEDED(PushStyle(kStyleUnderline)));
  return QueueText(settings_.anchorDelimLeft, true, accessKey_);
}

HRESULT COpenwaveWMLParser::EndLink() {
  (void)QueueText(settings_.anchorDelimRight, false, -1);
  if (secondBrowser_ && !linkStylePushed_.empty()) {
    if (linkStylePushed_.back()) (void)PopStyle();
    linkStylePushed_.pop_back();
  }
  accessKey_ = -1;
  PopState();
  return S_OK;
}

HRESULT COpenwaveWMLParser::StartSelect(const AttributeList& list) {
  (void)LayoutTextRun();
  states_.push_back(kStateSelect);
  // The line before the list is closed under the paragraph's own alignment.
  if (Current()->contentWidth != 0 && FAILED(EndLine())) return E_FAIL;
  alignments_.push_back(secondBrowser_ ? CCardElement::kCenter : CCardElement::kLeft);
  selectVariable_.clear();
  indexVariable_.clear();
  if (const std::string name = list.Get("name"); !name.empty()) {
    selectVariable_ = name;
    const std::string value = list.Get("value");
    if (!value.empty() && variables_->Get(name).empty()) (void)variables_->SetVar(name, value);
  }
  if (const std::string iname = list.Get("iname"); !iname.empty()) {
    indexVariable_ = iname;
    if (variables_->Get(iname).empty()) {
      const std::string ivalue = list.Get("ivalue");
      (void)variables_->SetVar(iname, ivalue.empty() ? "0" : ivalue);
    }
  }
  accessKey_ = 1;  // the number of the first option
  if (secondBrowser_) return QueueText("[", true, -1);
  return S_OK;
}

HRESULT COpenwaveWMLParser::EndSelect() {
  PopState();
  // The option numbers end with the list: a link after it has no key of theirs.
  accessKey_ = -1;
  if (secondBrowser_) {
    // The list is a centred line of its own; what follows keeps the
    // paragraph's alignment.
    (void)QueueText("]", false, -1);
    (void)LayoutTextRun();
    const HRESULT hr = EndLine();
    PopAlignment();
    return hr;
  }
  PopAlignment();
  return S_OK;
}

HRESULT COpenwaveWMLParser::StartOption(const AttributeList& list) {
  (void)LayoutTextRun();
  states_.push_back(kStateOption);
  CCardElement* line = Current();
  if (!secondBrowser_ && HoldsLink(*line)) {
    if (FAILED(EndLine())) return E_FAIL;
    line = Current();
  }
  line->kind = CCardElement::kOption;
  const std::string value = list.Get("value");
  const std::string onpick = list.Get("onpick");
  if (const std::string_view* title = list.Find("title")) line->title = *title;
  if (!value.empty() || !onpick.empty()) {
    auto task = std::make_unique<CTask>(CTask::kGo);
    if (!value.empty() && !selectVariable_.empty()) task->variables[selectVariable_] = value;
    if (!onpick.empty()) {
      task->goTarget = std::move(GoTask(onpick)->goTarget);
    } else if (const CSoftKey* first = canvas_->SoftKey(0);
               first && first->kind == CSoftKey::kAccept && first->task && first->task->goTarget) {
      task->goTarget = std::make_unique<CNameValuePair>(*first->task->goTarget);
    }
    canvas_->ReplaceTask(*line, std::move(task));
  }
  // Options bind their numbers whether or not the phone shows access keys.
  canvas_->SetAccessKeyTask(accessKey_, line->task.get());
  return S_OK;
}

HRESULT COpenwaveWMLParser::EndOption() {
  // Options are numbered 1 to 9, then 0 for all that follow.
  if (accessKey_ >= 1 && accessKey_ <= 8) ++accessKey_;
  else if (accessKey_ == 9) accessKey_ = 0;
  PopState();
  if (secondBrowser_) return S_OK;
  (void)LayoutTextRun();
  return EndLine();
}

HRESULT COpenwaveWMLParser::StartInput(const AttributeList& list) {
  (void)LayoutTextRun();
  // A line of its own, with no empty line before it.
  if (Current()->contentWidth != 0 && FAILED(EndLine())) return E_FAIL;
  const std::string name = list.Get("name");
  const std::string stored = name.empty() ? std::string() : variables_->Get(name);
  std::string text = tellmar::sim::NarrowText(stored.empty() ? list.Get("value") : stored);
  if (StartsWithNoCase(list.Get("type"), "password")) text.assign(text.size(), '*');
  if (secondBrowser_) {
    alignments_.push_back(CCardElement::kCenter);
    if (name.empty()) text = "...";
    text = "[" + text + "]";
  }
  (void)LayoutTextRun();
  (void)QueueText(text, false, -1);
  (void)LayoutTextRun();
  return EndLine();
}

HRESULT COpenwaveWMLParser::StartTask(std::unique_ptr<CTask> task) {
  if (softKey_) {
    softKey_->task = std::move(task);
    return S_OK;
  }
  CCardElement* line = Current();
  if (!line) return S_OK;
  CTask* raw = task.get();
  canvas_->ReplaceTask(*line, std::move(task));
  canvas_->SetAccessKeyTask(accessKey_, raw);
  return S_OK;
}

HRESULT COpenwaveWMLParser::EndParagraph() {
  (void)LayoutTextRun();
  const HRESULT hr = Current() ? EndLine() : S_OK;
  PopAlignment();
  if (run_.markerToken >= 0) ResolveMarker();
  paragraph_ = false;
  PopState();
  return hr;
}

void COpenwaveWMLParser::StartStyleElement(bool supported, int bits) {
  if (supported) stylePushed_.push_back(SUCCEEDED(PushStyle(bits)));
}

void COpenwaveWMLParser::EndStyleElement(bool supported) {
  if (!supported || stylePushed_.empty()) return;
  if (stylePushed_.back()) (void)PopStyle();
  stylePushed_.pop_back();
}

HRESULT COpenwaveWMLParser::EndCard() {
  if (canvas_ && !canvasIsTemplate_) {
    // Every card can be left: without keys of its own it gets "OK", which goes back.
    const auto okKey = [] {
      auto key = std::make_unique<CSoftKey>("accept", "OK", "", "");
      key->task = std::make_unique<CTask>(CTask::kPrev);
      return key;
    };
    if (canvas_->SoftKeyCount() == 0) canvas_->InsertSoftKey(0, okKey());
    if (screen_->Display().presentationStyle == 2 && canvas_->SoftKey(0)->kind != CSoftKey::kAccept) {
      canvas_->InsertSoftKey(0, okKey());
    }
  }
  PopState();
  if (!styles_.empty()) styles_.pop_back();
  if (!canvas_ || canvasIsTemplate_) return E_FAIL;

  // A marker still waiting belongs to this card's last line; queued text
  // never runs over into the next card.
  if (run_.markerToken >= 0) ResolveMarker();
  run_.tokens.clear();
  CCardCanvas& card = *canvas_;
  card.LayoutBitmap().SelectFont(layoutPreviousFont_);
  fontStack_.clear();
  ++cardCounter_;
  while (card.ElementCount() > 0 && card.LastElement()->contentWidth == 0) card.RemoveLastElement();
  (void)ComposeCard(card);
  softKey_ = nullptr;
  deck_->AddCard(std::move(canvas_));
  afterLastCard_ = CarriedState();
  return S_OK;
}
