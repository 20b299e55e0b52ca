// The design view: loading design HTML, the steps after a load, reading back through HTML Tidy, commits, the read-only look and the commands.
#include "views/MunderView.h"

#include <utility>

#include "com/Bstr.h"
#include "htmledit/HtmlEditor.h"
#include "htmledit/Serializer.h"
#include "htmltidy/HtmlTidy.h"
#include "model/page/Markers.h"
#include "model/page/MarkupCommit.h"
#include "model/page/MunderDoc.h"
#include "model/project/PageEntry.h"
#include "model/services/ShellServices.h"
#include "model/text/MarkupSplice.h"
#include "sheets/ElementSheets.h"
#include "ui/CmdUI.h"
#include "views/DesignViewBound.h"
#include "xml/Escape.h"

namespace {

using tellmar::htmledit::Adjacency;
using tellmar::htmledit::CommandValue;
using tellmar::htmledit::ContextType;
using tellmar::htmledit::Document;
using tellmar::htmledit::Element;
using tellmar::htmledit::ElementPtr;
using tellmar::htmledit::MarkupPointer;
using tellmar::htmledit::NodePtr;
using tellmar::htmledit::SelectionType;

// WithMarkers goes through this table after serializing, to turn each marker instruction into the
// form the page text uses.
constexpr const MarkerForm* kMarkers[] = {&kCaretMarker, &kStartMarker, &kEndMarker};

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, since an empty string is found at every position and
// the loop would not end.
void ReplaceEvery(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A marker instruction put into the component's document for one read-back:
// a node the user cannot type, so text that reads like a marker stays text.
NodePtr InsertInstruction(Document& doc, long cp, std::string_view name) {
  // A position that gives no parent yields null, which RemoveInstruction accepts, so callers need
  // not check.
  const tellmar::htmledit::TreePlace place = doc.SplitAt(cp);
  if (place.parent == nullptr) return nullptr;
  NodePtr instruction = doc.CreateProcessingInstruction(name, "");
  doc.InsertNode(*place.parent, place.index, instruction);
  return instruction;
}

void RemoveInstruction(Document& doc, const NodePtr& instruction) {
  if (!instruction || instruction->Parent() == nullptr) return;
  Element& parent = *instruction->Parent();
  // The index is needed twice, for the removal and for the clean-up around the gap, and must be
  // read while the node still has its parent.
  const std::size_t index = instruction->IndexInParent();
  (void)doc.RemoveNode(parent, index);
  doc.NormalizeAround(parent, index);
}

}  // namespace

// The two settings are read once per view. Either one alone turns designFont_ on, and
// ApplyDesignFont then tests each of them separately.
CMunderView::CMunderView() {
  if (IApplication* app = GetTellmarApp()) {
    IUserProfile& profile = app->GetUserProfile();
    designFontFamily_ = profile.GetProfileString("Settings", "DesignViewFont", "");
    designFontSize_ = profile.GetProfileString("Settings", "DesignViewFontSize", "");
    designFont_ = !designFontFamily_.empty() || !designFontSize_.empty();
  }
}

CMunderView::~CMunderView() = default;

// Lists the fonts from the same two settings the constructor reads, without needing a view's
// state. With no family set it falls back to sans-serif.
std::vector<tellmar::htmledit::FontSpec> CMunderView::FirstScreenFonts() {
  std::string family, size;
  if (IApplication* app = GetTellmarApp()) {
    IUserProfile& profile = app->GetUserProfile();
    family = profile.GetProfileString("Settings", "DesignViewFont", "");
    size = profile.GetProfileString("Settings", "DesignViewFontSize", "");
  }
  if (family.empty()) family = "sans-serif";
  // The design sheet's sizes, in pixels at 96 dpi as the layout reckons them.
  constexpr double kPixelsPerPoint = 96.0 / 72.0;
  // 10 points come to 10 * 96 / 72, about 13.33 pixels, and 8 points to about 10.67.
  const double body = 10 * kPixelsPerPoint, label = 8 * kPixelsPerPoint;
  std::vector<tellmar::htmledit::FontSpec> fonts;
  // A size from the settings replaces the body size, so the three body entries are left out: two
  // fonts are listed then, five otherwise.
  if (size.empty()) {
    fonts.push_back({family, body, false, false});
  }
  fonts.push_back({family, label, false, false});
  fonts.push_back({family, label, true, false});
  if (size.empty()) {
    fonts.push_back({family, body, true, false});
    fonts.push_back({family, body, false, true});
  }
  return fonts;
}

// -- Framework ----------------------------------------------------------------------

void CMunderView::OnInitialUpdate(CMunderDoc* document) {
  // The document gets its design view before the base class's update runs, so that update can
  // already find it there.
  if (document != nullptr) document->SetDesignView(this);
  CZorvekHtmlView::OnInitialUpdate(document);
}

void CMunderView::OnActivateView(bool activate, CZorvekEditView* activated, CZorvekEditView* deactivated) {
  // The pending tool is dropped only when this view is the one losing activation, not when another
  // view is.
  if (!activate && deactivated == this) ReleasePendingTool();
  CZorvekHtmlView::OnActivateView(activate, activated, deactivated);
}

// True only for a document that was created, has a root, parsed and is valid. Updates, read-backs,
// selection events and formatting all ask this first, so none of them works on a page text the
// design does not stand for.
bool CMunderView::PageParses() const {
  CMunderDoc* doc = GetDocument();
  if (doc == nullptr) return false;
  const CXmlDocument& xml = doc->GetXmlDocument();
  return xml.IsCreated() && xml.IsRootLoaded() && xml.IsParsed() && xml.IsValid();
}

// Ends in one of three ways: the changed cards are replaced in place, the whole page is loaded, or
// a notice with the reason is shown. The first two return early; each failure leaves its text in
// `reason` and falls through to the notice at the end.
void CMunderView::OnUpdate() {
  CMunderDoc* doc = GetDocument();
  if (doc == nullptr) return;
  std::string reason;
  if (PageParses()) {
    if (std::optional<std::string> beyond = PageBeyondDesignView(*doc)) {
      reason = std::move(*beyond);
    } else {
      // A view grey after a commit that did not parse takes the page whole:
      // a load gives it back its own look.
      const bool grey = IsReadOnly();
      SetReadOnlyFlag(doc->IsReadOnly());
      if ((!grey && UpdateChangedCards()) || LoadFromXmlDocument(&doc->GetXmlDocument())) return;
      reason = "Its mark-up could not be turned into the design view's HTML.";
    }
  } else {
    int line = 0, column = 0;
    std::string text;
    doc->GetParseErrorText(nullptr, &line, &column, text);
    // The document's text ends with the line; it is given once, with the column, below.
    const std::string lineSuffix = "  Line: " + std::to_string(line) + ".";
    if (line > 0 && text.ends_with(lineSuffix)) text.resize(text.size() - lineSuffix.size());
    // The parser's message on one line.
    for (const char c : text) {
      const bool blank = c == '\n' || c == '\r' || c == '\t' || c == ' ';
      // A run of blanks becomes one space. Leading blanks are dropped because `reason` is still
      // empty, and the loop after this one takes off a trailing space.
      if (!blank) {
        reason += c;
      } else if (!reason.empty() && reason.back() != ' ') {
        reason += ' ';
      }
    }
    while (!reason.empty() && reason.back() == ' ') reason.pop_back();
    // Guarantees a non-empty reason, which the look at its first character below relies on.
    if (reason.empty()) reason = "It is not well-formed.";
    if (line > 0) reason += " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
    // Shown as a sentence of its own, whatever case the parser's message starts in.
    if (reason[0] >= 'a' && reason[0] <= 'z') reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
  }
  ShowUnshownPage(reason);
  // Sets the flag and greys the body. OnDocumentComplete does it again for the notice, because the
  // colour belongs to the loaded document and not to the flag.
  SetReadOnly(TRUE);
}

// The state is changed before the load, so the notice does not count as design:
// GetMarkupWithMarkers refuses to read it back, and OnDocumentComplete gives it no caret. The
// reason is escaped as text, so a "<" in a parser message shows as a character.
void CMunderView::ShowUnshownPage(const std::string& reason) {
  state_.SetUnshown(reason);
  cards_.Forget();
  // The source view still edits the page; this only says why nothing is shown here.
  const std::string html =
      "<html><head><title>Not shown</title></head><body bgcolor=\"threedface\"><p><b>This page cannot be shown "
      "in the design view.</b></p><p>" +
      tellmar::xml::Escaped(reason, tellmar::xml::EscapeMode::Text) +
      "</p><p>Edit it in the source view.</p></body></html>";
  (void)LoadFromBuffer(html);
}

// Transforms the page to design text, turns its selection markers into spans, loads it and only
// then records that a design is shown. A failure returns FALSE, and SetMarkupText and OnUpdate
// depend on that answer. A failed transform returns before the component's content is touched.
BOOL CMunderView::LoadFromXmlDocument(CXmlDocument* page) {
  CMunderDoc* doc = GetDocument();
  if (doc == nullptr || page == nullptr || GetHtmlDocument() == nullptr) return FALSE;
  // The component's own parse is the one check of the design text: a text
  // that is not well-formed is refused there and nothing is shown.
  std::string text;
  if (!doc->TransformToDesignText(*page, text)) return FALSE;
  ShowMarkersAsSpans(text);
  cardTracker_.Watch(GetHtmlDocument()->GetDocument());
  if (!GetHtmlDocument()->LoadWellFormedXml(text).ok()) return FALSE;
  // Loaded from the page's own document, the design stands for its text card by card.
  cards_.Forget();
  // A page parsed by SetMarkupText is a separate object, so its cards stay forgotten: they must
  // not be taken as matching the text the document holds.
  if (page == &doc->GetXmlDocument()) {
    std::string shown;
    (void)doc->GetMarkup(shown);
    cards_.MarkInStep(std::move(shown));
  }
  state_.SetShowingDesign();
  // Before the first paint: set when the load completes, the base and the
  // picture folders would lay the whole page out a second time.
  ResolveAgainstPageFolder();
  return TRUE;
}

// FALSE tells OnUpdate to load the whole page instead. The tests run left to right, so the cards
// are not touched when no design is shown or an edit is pending.
BOOL CMunderView::UpdateChangedCards() {
  // A view with an edit of its own pending reads it back before it takes new text.
  bool withMarkers = false;
  if (!state_.IsShowingDesign() || IsContentChanged() || !cards_.UpdateChangedCards(withMarkers)) return FALSE;
  // Only new text that carried selection markers moves the selection.
  if (withMarkers) RestoreSelectionFromMarkers(TRUE);
  // As after a whole load: the keyboard goes back to the active page view.
  FocusActiveView();
  return TRUE;
}

// The text is parsed into a page of its own, so a text that does not parse leaves both the
// document and the view as they were. The base URL is set before the parse, so that it is in place
// while the text is read.
BOOL CMunderView::SetMarkupText(const std::string& text) {
  CMunderDoc* doc = GetDocument();
  if (doc == nullptr) return FALSE;
  CXmlDocument page;
  if (IPageEntry* entry = doc->GetEntry()) page.SetBaseUrl(entry->GetFullPath());
  if (page.LoadXml(text, doc->IsCommonForm() ? FALSE : TRUE) != S_OK) return FALSE;
  return LoadFromXmlDocument(&page);
}

// -- After loading ----------------------------------------------------------------------

void CMunderView::ResolveAgainstPageFolder() {
  // Relative pictures and links resolve against the page's folder.
  ElementPtr base;
  CMunderDoc* doc = GetDocument();
  if (!GetBaseElement(base) || doc == nullptr || doc->GetEntry() == nullptr) return;
  std::string path = doc->GetEntry()->GetFullPath();
  // With one kind of separator, a single search from the right finds the end of the folder.
  ReplaceEvery(path, "\\", "/");
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  GetHtmlDocument()->GetDocument().SetAttributeValue(*base, "href", "file://" + folder + "/");
  // Pictures come from the page's folder and its project, nowhere else.
  if (IHtmlViewWindow* window = GetWindow()) {
    std::vector<std::string> folders{folder};
    if (IApplication* app = GetTellmarApp(); app != nullptr && !app->GetProjectPath(true).empty()) {
      folders.push_back(app->GetProjectPath(true));
    }
    window->ShowPicturesFrom(folders);
  }
}

// Finishes what the load could not do before the document was complete. The order counts: base
// address and options first, then the read-only look, the caret or selection, the design font, and
// last the default size.
HRESULT CMunderView::OnDocumentComplete() {
  const HRESULT hr = CZorvekHtmlView::OnDocumentComplete();
  // S_FALSE stops here as well, not only an error.
  if (hr != S_OK) return hr;
  FocusActiveView();
  // The notice for a page that cannot be shown is locked and gets no caret, design font or default
  // size.
  if (!state_.IsShowingDesign()) {
    SetReadOnly(TRUE);
    return hr;
  }
  ResolveAgainstPageFolder();
  (void)ExecCommand(tellmar::htmledit::cmdid::kRespectVisibilityInDesign, CommandValue(true));
  (void)ExecCommand(tellmar::htmledit::cmdid::kAutoUrlDetectMode, CommandValue(false));
  // The flag survives a load but the look does not: the editable areas and the body are new
  // elements and must be set again.
  if (IsReadOnly()) SetReadOnly(TRUE);
  if (PageParses()) {
    // Once the caret has been placed, each later load restores it from the markers. The first load
    // in the active view puts it in the first paragraph instead. A view that is not active also
    // uses the markers, but leaves the caret unplaced, so its first active load can still place
    // it.
    if (state_.IsCaretPlaced()) {
      RestoreSelectionFromMarkers(TRUE);
    } else if (IsActivePageView()) {
      if (IHtmlViewWindow* window = GetWindow()) {
        // Placing the caret waits for a later step of the window; without a window it happens at
        // once.
        window->PostStep([this] { OnPostLoad(); });
      } else {
        OnPostLoad();
      }
    } else {
      RestoreSelectionFromMarkers(TRUE);
    }
  }
  ApplyDesignFont();
  CommandValue size;
  // Read after the design font is applied, so that "Default" in the Font command means the size
  // the body shows now.
  if (QueryCommandValue("FontSize", &size)) {
    if (const auto* number = std::get_if<std::int32_t>(&size)) font_.SetDefaultFontSize(*number);
  }
  return hr;
}

// A posted step may run after something else has placed the caret or after a notice has replaced
// the design, so both are tested again here. The flag is set in either case.
void CMunderView::OnPostLoad() {
  if (!state_.IsCaretPlaced() && state_.IsShowingDesign()) PlaceCaretInFirstParagraph();
  state_.SetCaretPlaced(true);
}

bool CMunderView::IsActivePageView() const { return AppGetActiveView() == this; }

void CMunderView::TakeFocus() {
  if (IHtmlViewWindow* window = GetWindow()) window->TakeFocus();
}

bool CMunderView::IsFocusInside() const { return GetWindow() != nullptr && GetWindow()->HasFocusWithin(); }

void CMunderView::PlaceCaretInFirstParagraph() {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return;
  Document& doc = editor->GetDocument();
  MarkupPointer start(doc), end(doc);
  // The marker elements are the view's, not the page's: taking them out edits no card.
  cardTracker_.SetMuted(true);
  (void)ExtractMarkerSpans(start, end, nullptr);
  cardTracker_.SetMuted(false);
  const ElementPtr body = doc.Body();
  if (!body) return;
  for (const ElementPtr& p : doc.ElementsByTagName("P")) {
    // Only a paragraph inside the body will do. When there is none, the loop ends and the
    // selection stays as it was.
    if (!p->IsInside(*body)) continue;
    MarkupPointer& pointer = GetMarkupPointer();
    if (!pointer.MoveAdjacentToElement(*p, Adjacency::AfterBegin)) return;
    (void)MoveCaretToPointer(pointer, tellmar::htmledit::CaretDirection::Forward);
    // The same pointer at both ends makes an empty selection, that is, a caret.
    SelectBetweenPointers(pointer, pointer);
    return;
  }
}

// Takes the marker spans out of the document and selects what they enclosed. The probe is passed
// by address, so ExtractMarkerSpans can change it, and what it holds afterwards decides the steps
// below. With the focus inside the view there is no probing.
void CMunderView::RestoreSelectionFromMarkers(BOOL probe) {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return;
  if (IsFocusInside()) probe = FALSE;
  Document& doc = editor->GetDocument();
  MarkupPointer start(doc), end(doc);
  // Must be looked up before the extraction removes the marker.
  const bool caretMarker = doc.FirstNamed(kCaretMarker.name) != nullptr;
  cardTracker_.SetMuted(true);
  const BOOL extracted = ExtractMarkerSpans(start, end, &probe);
  cardTracker_.SetMuted(false);
  if (!extracted) return;
  // The probe only asks whether anything follows the caret; the caret stays a caret.
  if (caretMarker) end.MoveToPointer(start);
  // With the start just before a bold element and the end just after it, both neighbours are that
  // same element. The pointers then move inside its tags, so the selection covers its text and not
  // the element as a whole.
  if (!probe && !start.IsEqualTo(end)) {
    const tellmar::htmledit::PointerContext right = start.PeekRight();
    const tellmar::htmledit::PointerContext left = end.PeekLeft();
    const ElementPtr first = right.type == ContextType::EnterScope ? right.element() : nullptr;
    if (first && left.type == ContextType::EnterScope && left.element() == first) {
      // A selection of exactly one element comes back as its content.
      (void)start.MoveAdjacentToElement(*first, Adjacency::AfterBegin);
      (void)end.MoveAdjacentToElement(*first, Adjacency::BeforeEnd);
    }
  }
  // Quiet, because OnHtmlSelectionChange would otherwise take this for a move by the user and mark
  // the selection as changed.
  SelectRange(start, end, true);
  if (start.IsEqualTo(end) && !probe && IsFocusInside()) {
    (void)MoveCaretToPointer(start, tellmar::htmledit::CaretDirection::Forward);
  }
}

void CMunderView::SelectRange(const MarkupPointer& start, const MarkupPointer& end, bool quiet) {
  // The old value is put back instead of false, so a call made while events are already ignored
  // does not switch them on too early.
  const bool ignoring = IsIgnoreSelectionChange();
  if (quiet) SetIgnoreSelectionChange(true);
  SelectBetweenPointers(start, end);
  if (quiet) SetIgnoreSelectionChange(ignoring);
}

// Each property is set only when the settings give it, so a page with just the family set keeps
// its own size. A load brings a new body, which is why OnDocumentComplete calls this each time.
void CMunderView::ApplyDesignFont() {
  if (!designFont_ || GetHtmlDocument() == nullptr) return;
  const ElementPtr body = GetHtmlDocument()->GetDocument().Body();
  if (!body) return;
  if (!designFontFamily_.empty()) body->SetStyleProperty("font-family", designFontFamily_);
  if (!designFontSize_.empty()) body->SetStyleProperty("font-size", designFontSize_);
}

// -- Reading back and committing ---------------------------------------------------------

BOOL CMunderView::GetMarkupWithMarkers(std::string& out) {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  // While the page does not parse, the component holds the last design HTML
  // it showed: read back, it would undo the newer text the source view made.
  if (editor == nullptr || !state_.IsShowingDesign() || !PageParses() || !IsDocumentComplete()) return FALSE;
  Document& doc = editor->GetDocument();
  const ElementPtr root = doc.DocumentElement();
  if (!root) return FALSE;

  // Where the markers go: around a picture selected as a control, else at
  // the selection's ends. Without a selection the text goes without them.
  MarkupPointer start(doc), end(doc);
  tellmar::htmledit::Selection& selection = editor->GetSelection();
  bool markers = false;
  if (const ElementPtr control = selection.ControlElement()) {
    markers = start.MoveAdjacentToElement(*control, Adjacency::BeforeBegin) &&
              end.MoveAdjacentToElement(*control, Adjacency::AfterEnd);
  } else if (GetSelectionPointers(start, end)) {
    // An end without an enclosing element cannot hold a marker, so the text then goes without any.
    markers = start.CurrentScope() && end.CurrentScope();
  }

  // Typing into one text node needs no read-back: the page text takes the
  // new characters where that node's stand.
  const bool caret = markers && !selection.ControlElement() && start.IsEqualTo(end);
  if (const tellmar::htmledit::Node* typed = cardTracker_.OnlyTextChanged(); typed != nullptr && caret && typedText_) {
    std::string page;
    (void)GetDocument()->GetMarkup(page);
    // When the typed text cannot be fitted into the page text, nothing has been changed yet and
    // the next route is tried.
    if (std::optional<std::string> text = typed_.Commit(page, typed, start)) {
      out = std::move(*text);
      // A success ends the failure spell, so the next failure is reported again.
      readBackFailureShown_ = false;
      cards_.MarkInStep(out);
      typed_.Anchor(out, start);
      return TRUE;
    }
  }

  // Only the cards edited since the page text last matched the document are
  // read back: the rest of the page keeps its text as it stands.
  if (std::optional<std::string> text =
          cards_.ReadBackChangedCards(markers ? &start : nullptr, markers ? &end : nullptr)) {
    out = std::move(*text);
    readBackFailureShown_ = false;
    cards_.MarkInStep(out);
    AnchorTypedText(out, caret);
    return TRUE;
  }
  out = WithMarkers(markers ? &start : nullptr, markers ? &end : nullptr,
                    [&root] { return tellmar::htmledit::OuterHtml(*root); });
  if (!ConvertToMarkup(out)) {
    ReportReadBackFailure();
    return FALSE;
  }
  readBackFailureShown_ = false;
  // Read back whole, the page still changes only where the design differs.
  std::string page;
  (void)GetDocument()->GetMarkup(page);
  // When the splice succeeds, only the differing parts of the page text change. When it fails, the
  // converted text is used as a whole.
  if (tellmar::Result<std::string> spliced = SpliceMarkup(page, out, {.idsWrittenOnce = true}); spliced.ok()) {
    out = std::move(*spliced);
  } else if (markers) {
    TrimMarkerLineBreaks(out);
  }
  cards_.MarkInStep(out);
  AnchorTypedText(out, caret);
  return TRUE;
}

void CMunderView::AnchorTypedText(const std::string& page, bool caret) {
  // The markers the read-back put into the document and took out again may have moved the pointers.
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  MarkupPointer start(editor->GetDocument()), end(editor->GetDocument());
  // The selection is asked for again, and the anchor is kept only if it is still an empty one.
  // Otherwise the old anchor is forgotten, so that later typing is not written at a stale place.
  if (caret && GetSelectionPointers(start, end) && start.IsEqualTo(end)) {
    typed_.Anchor(page, start);
  } else {
    typed_.Forget();
  }
}

// Puts the markers into the live document, calls `serialize` and takes them out again. While they
// are in, selection events are ignored and the card tracker is muted, so the view's own changes do
// not count as edits. Null pointers give the text without markers.
std::string CMunderView::WithMarkers(const MarkupPointer* start, const MarkupPointer* end,
                                     const std::function<std::string()>& serialize) {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  Document& doc = editor->GetDocument();
  tellmar::htmledit::Selection& selection = editor->GetSelection();
  const bool ignoring = IsIgnoreSelectionChange();
  SetIgnoreSelectionChange(true);
  cardTracker_.SetMuted(true);
  const tellmar::htmledit::SelectionMark mark = selection.Mark();
  NodePtr first, second;
  if (start != nullptr && end != nullptr) {
    // Both positions are taken as numbers before anything is inserted, since an insertion may move
    // the pointers.
    const long from = start->Position(), to = end->Position();
    if (from == to) {
      first = InsertInstruction(doc, from, kCaretMarker.name);
    } else {
      // The later position goes first. With a selection from 5 to 9, an instruction put in at 9
      // leaves 5 valid, while one put in at 5 first would move the place meant by 9.
      second = InsertInstruction(doc, to, kEndMarker.name);
      first = InsertInstruction(doc, from, kStartMarker.name);
    }
  }
  std::string html = serialize();
  // Null is accepted here: a caret has no second instruction, and a text without markers has
  // neither.
  RemoveInstruction(doc, first);
  RemoveInstruction(doc, second);
  // Restored only if the insertions really moved the selection, and while events are still
  // ignored.
  if (!(selection.Mark() == mark)) selection.Restore(mark);
  cardTracker_.SetMuted(false);
  SetIgnoreSelectionChange(ignoring);

  for (const MarkerForm* marker : kMarkers) {
    // The instructions were created with empty data, so one named "x" is written as "<?x?>" and
    // can be found by that exact text.
    ReplaceEvery(html, "<?" + std::string(marker->name) + "?>", marker->instruction);
  }
  return html;
}

void CMunderView::ReportReadBackFailure() {
  // Once per failure spell: the edit stays pending and each idle pass retries it.
  if (readBackFailureShown_) return;
  readBackFailureShown_ = true;
  if (IMainFrame* frame = GetShellServices().mainFrame) frame->ShowStatusMessage(kDesignReadBackFailed);
}

// Two steps in a fixed order: Tidy cleans the component's HTML, then the document transforms the
// clean text into page mark-up. The text is emptied on each failure, so no half-converted text can
// be stored by mistake.
BOOL CMunderView::ConvertToMarkup(std::string& text) {
  CMunderDoc* doc = GetDocument();
  IApplication* app = GetTellmarApp();
  IHtmlTidy* tidy = app != nullptr ? app->GetHtmlTidy() : nullptr;
  if (doc == nullptr || tidy == nullptr) {
    text.clear();
    return FALSE;
  }
  // A cleaning that fails leaves the page document as it is: the edit stays
  // pending here instead of being thrown away with the document's DOM.
  tellmar::com::Bstr cleaned;
  // A call that succeeds but gives no string counts as a failure too.
  if (FAILED(tidy->CleanHtml(tellmar::com::Bstr(text).Get(), cleaned.Out())) || cleaned.IsNull()) {
    text.clear();
    return FALSE;
  }
  text = cleaned.Str();
  if (!doc->TransformFromDesign(text)) {
    text.clear();
    return FALSE;
  }
  return TRUE;
}

void CMunderView::CommitContent() {
  // Selection events count again from here, even if an earlier step left them ignored.
  SetIgnoreSelectionChange(false);
  CZorvekHtmlView::CommitContent();
}

void CMunderView::CommitSelection() {
  // The short route has already stored the caret, so only the pending flag is left to clear. In
  // all other cases the base class commits.
  if (CommitCaretInLoadedText()) {
    ClearSelectionChanged();
    return;
  }
  CZorvekHtmlView::CommitSelection();
}

// Stores a caret move without reading the design back. That works only while the page text is
// still as loaded: no pending edit, not modified and nothing to undo. A caret elsewhere than at a
// paragraph's start has no known place in the text and gives FALSE.
BOOL CMunderView::CommitCaretInLoadedText() {
  CMunderDoc* page = GetDocument();
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (page == nullptr || editor == nullptr || IsContentChanged() || !state_.IsShowingDesign() || !PageParses() ||
      !IsDocumentComplete() || page->IsModified() || page->GetUndoStore().GetUndoCount() != 0 ||
      editor->GetSelection().ControlElement()) {
    return FALSE;
  }
  MarkupPointer start(editor->GetDocument()), end(editor->GetDocument());
  if (!GetSelectionPointers(start, end) || !start.IsEqualTo(end)) return FALSE;
  const std::optional<std::size_t> at = cards_.CaretAtParagraphStart(start);
  if (!at) return FALSE;
  std::string text;
  (void)page->GetMarkup(text);
  // Only adds text: with the offset 120 the marker goes in before the character at 120, and the
  // rest of the page keeps its text.
  text.insert(*at, kCaretMarker.instruction);
  page->SetMarkup(text, this, kMarkupCaretInLoadedText, FALSE);
  // The anchor is set on the text with the marker in it, since that is what the document now
  // holds.
  typed_.Anchor(text, start);
  return TRUE;
}

// A failed read-back stores nothing, so the document keeps its text.
void CMunderView::CommitNow() {
  std::string text;
  if (GetDocument() != nullptr && GetMarkupWithMarkers(text)) {
    GetDocument()->SetMarkup(text, this, kMarkupSelection, FALSE);
  }
}

// Before the first placement the answer is FALSE wherever the component's caret stands. The
// innermost element must be editable, while the paragraph may be further out: a caret in bold text
// inside a paragraph gives TRUE.
BOOL CMunderView::IsCaretInEditableParagraph() {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (!state_.IsCaretPlaced() || editor == nullptr) return FALSE;
  MarkupPointer pointer(editor->GetDocument());
  if (!editor->GetCaret().MoveMarkupPointerToCaret(pointer)) return FALSE;
  const ElementPtr scope = pointer.CurrentScope();
  if (!scope || !scope->IsContentEditable()) return FALSE;
  for (const Element* e = scope.get(); e != nullptr; e = e->Parent()) {
    if (e->LocalName() == "p") return TRUE;
  }
  return FALSE;
}

void CMunderView::EnsureCaretInParagraph() {
  if (IsCaretInEditableParagraph()) return;
  PlaceCaretInFirstParagraph();
  // Committed right after the move, so that the page text carries the marker at the new place.
  CommitNow();
  state_.SetCaretPlaced(true);
}

// -- Read-only look ---------------------------------------------------------------------

BOOL CMunderView::SetReadOnly(BOOL readOnly) {
  const BOOL previous = IsReadOnly();
  SetReadOnlyFlag(readOnly != FALSE);
  if (tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument()) {
    Document& doc = editor->GetDocument();
    for (const ElementPtr& area : doc.AllNamed("i-iml-editablearea")) {
      (void)area->PutContentEditable(readOnly ? "false" : "true");
    }
    if (const ElementPtr body = doc.Body()) {
      doc.SetAttributeValue(*body, "bgcolor", std::string(readOnly ? "threedface" : "window"));
    }
  }
  return previous;
}

// -- Events ---------------------------------------------------------------------------

HRESULT CMunderView::OnHtmlSelectionChange(EventObject* event) {
  // Selections set by the view itself, and changes while no parsed and complete design is shown,
  // are not recorded.
  if (IsIgnoreSelectionChange() || !PageParses() || !IsDocumentComplete() || !state_.IsShowingDesign()) return S_FALSE;
  // The selection is adjusted before it is marked, so a later commit takes the adjusted one.
  AdjustSelection();
  SetSelectionChanged();
  return CZorvekHtmlView::OnHtmlSelectionChange(event);
}

HRESULT CMunderView::OnHtmlResizeEnd(EventObject* /*event*/) {
  // A resize alters the element itself and not just the selection, so the page must be read back.
  SetContentChanged();
  return S_FALSE;
}

// -- Commands -------------------------------------------------------------------------

void CMunderView::UpdateFormatCommand(CCmdUI& ui, std::string_view name, DWORD bit) {
  if (!IsDocumentComplete()) return;
  // Commands with the bit 0x10 or 0x20 are disabled whatever is selected. The others are disabled
  // outside a shown design or inside an atomic master, and otherwise the base class decides.
  // During a load the item is left as it is.
  if (bit == 0x10 || bit == 0x20 || !state_.IsShowingDesign() || IsSelectionInAtomicMaster()) {
    ui.Enable(false);
    return;
  }
  UpdateCommandUI(ui, name, bit);
}

// FALSE means the id is not in the design command table. A command that is refused, such as a cut
// in an atomic master, still returns TRUE because it has been dealt with.
BOOL CMunderView::OnCommand(unsigned id) {
  const DesignCommand* command = FindDesignCommand(id);
  if (command == nullptr) return FALSE;
  switch (command->kind) {
    case DesignCommandKind::Format:
      (void)ExecCommandByName(command->name);
      SetContentChanged();
      return TRUE;
    case DesignCommandKind::Justify:
      JustifyParagraphs(command->align);
      SetContentChanged();
      return TRUE;
    case DesignCommandKind::TextColor: (void)ExecCommand(tellmar::htmledit::cmdid::kSetTextColor); return TRUE;
    case DesignCommandKind::Clipboard:
      // Refuses all three clipboard commands, copying too; OnUpdateCommand disables them under the
      // same condition.
      if (IsSelectionInAtomicMaster()) {
        Beep();
      } else if (id != design_cmd::kPaste) {
        (void)CZorvekHtmlView::OnEditCommand(id == design_cmd::kCopy ? EditCommand::Copy : EditCommand::Cut);
      } else if (!pictures_.PasteImageFiles()) {
        (void)ExecCommandByName("Paste");
      }
      return TRUE;
    case DesignCommandKind::Print: (void)ExecCommand(tellmar::htmledit::cmdid::kPrint); return TRUE;
  }
  return FALSE;
}

// Answers for the same command table as OnCommand, so an id handled there also gets its state
// here.
BOOL CMunderView::OnUpdateCommand(unsigned id, CCmdUI& ui) {
  const DesignCommand* command = FindDesignCommand(id);
  if (command == nullptr) return FALSE;
  switch (command->kind) {
    case DesignCommandKind::Format:
    case DesignCommandKind::Justify: UpdateFormatCommand(ui, command->name, command->bit); return TRUE;
    case DesignCommandKind::TextColor: ui.Enable(false); return TRUE;
    case DesignCommandKind::Clipboard:
      if (IsSelectionInAtomicMaster()) {
        ui.Enable(false);
      } else {
        CZorvekHtmlView::OnUpdateEditCommand(id == design_cmd::kPaste  ? EditCommand::Paste
                                             : id == design_cmd::kCopy ? EditCommand::Copy
                                                                       : EditCommand::Cut,
                                             ui);
      }
      return TRUE;
    case DesignCommandKind::Print: ui.Enable(true); return TRUE;
  }
  return FALSE;
}

namespace {

// The design command of a clipboard command, 0 for the others.
unsigned ClipboardCommandId(EditCommand command) {
  switch (command) {
    case EditCommand::Cut: return design_cmd::kCut;
    case EditCommand::Copy: return design_cmd::kCopy;
    case EditCommand::Paste: return design_cmd::kPaste;
    default: return 0;
  }
}

}  // namespace

// Sends cut, copy and paste through OnCommand, which adds the atomic master test and the pasting
// of pictures. OnCommand then calls the base class by its qualified name; a plain call would come
// back here without end.
BOOL CMunderView::OnEditCommand(EditCommand command) {
  const unsigned id = ClipboardCommandId(command);
  return id != 0 ? OnCommand(id) : CZorvekHtmlView::OnEditCommand(command);
}

// The same detour for the state: OnUpdateCommand asks the base class by its qualified name for the
// clipboard commands.
void CMunderView::OnUpdateEditCommand(EditCommand command, CCmdUI& ui) {
  const unsigned id = ClipboardCommandId(command);
  if (id != 0) {
    (void)OnUpdateCommand(id, ui);
  } else {
    CZorvekHtmlView::OnUpdateEditCommand(command, ui);
  }
}

void CMunderView::JustifyParagraphs(const char* align) {
  ApplyToParagraphsInSelection([this, align](Element& paragraph) {
    GetHtmlDocument()->GetDocument().SetAttributeValue(paragraph, "align", std::string(align));
  });
}

// Calls `apply` on the paragraph the selection starts in and on each one entered before its end.
// For a selection from the middle of the first paragraph into the third, the first is found by its
// scope and the other two by the walk. FALSE means that there was no selection to work on.
BOOL CMunderView::ApplyToParagraphsInSelection(const std::function<void(Element&)>& apply) {
  if (GetHtmlDocument() == nullptr) return FALSE;
  Document& doc = GetHtmlDocument()->GetDocument();
  MarkupPointer start(doc), end(doc);
  if (!GetSelectionPointers(start, end)) return FALSE;
  if (const ElementPtr scope = start.CurrentScope(); scope && scope->LocalName() == "p") apply(*scope);
  // The walk goes over whole text runs: end must stand where one ends.
  if (end.PeekLeft().type == ContextType::Text && end.PeekRight().type == ContextType::Text) (void)end.Right(true);
  while (start.IsLeftOf(end)) {
    const tellmar::htmledit::PointerContext step = start.Right(true);
    // Nothing more to the right: without this the loop would not end when `end` cannot be reached.
    if (step.type == ContextType::None) break;
    if (step.type == ContextType::EnterScope) {
      if (const ElementPtr element = step.element(); element && element->LocalName() == "p") apply(*element);
    }
  }
  return TRUE;
}

void CMunderView::SetParagraphStyle(const char* style) {
  (void)GetPrompter().MessageBox(style != nullptr ? style : "", "", MB_OK, 0);
}

// -- The context menu ---------------------------------------------------------------------

HRESULT CMunderView::OnHtmlContextMenu(EventObject* event) {
  // Without an event there is no point to show a menu at, so the event counts as not handled.
  if (event == nullptr) return S_FALSE;
  // A click outside the body's client area is cancelled and gets no menu.
  if (IsOutsideBodyClientArea(event)) {
    CancelEvent();
    return S_OK;
  }
  contextCommands_.ShowContextMenu(event->screenX, event->screenY);
  // Tells the component that the event has been dealt with, so its own menu does not appear as
  // well.
  event->returnValue = false;
  return S_OK;
}

// -- The collaborators' context ----------------------------------------------------------

tellmar::htmledit::HtmlEditor* CMunderView::Context::GetEditor() { return view_.GetHtmlDocument(); }
CMunderDoc* CMunderView::Context::GetPage() { return view_.GetDocument(); }
// The leading colons are needed: a plain GetPrompter here would find this same method and call
// itself.
IPrompter& CMunderView::Context::GetPrompter() { return ::GetPrompter(); }
void CMunderView::Context::CommitNow() { view_.CommitNow(); }
BOOL CMunderView::Context::InsertMarkupAtCaret(const std::string& markup, BOOL validate, BOOL select,
                                               const std::string* page) {
  return view_.InsertMarkupAtCaret(markup, validate, select, page);
}
BOOL CMunderView::Context::PlaceCaretMarker(const tellmar::xml::Node& node, int where) {
  return view_.PlaceCaretMarker(node, where);
}
void CMunderView::Context::ClearSelectionMarkers(BOOL collapse) { view_.ClearSelectionMarkers(collapse); }
void CMunderView::Context::MarkContentChanged() { view_.SetContentChanged(); }
bool CMunderView::Context::IsReadOnly() { return view_.IsReadOnly() != FALSE; }
// Commits only a pure move of the caret. With an edit pending nothing happens here, and the edit
// waits for its own commit.
void CMunderView::Context::CommitCaretMove() {
  if (view_.IsSelectionChanged() && !view_.IsContentChanged()) view_.CommitNow();
}
// CFontCommand asks this before it opens the dialog. The page must parse, and the selection must
// lie outside an atomic master.
bool CMunderView::Context::CanFormatSelection() { return view_.PageParses() && !view_.IsSelectionInAtomicMaster(); }
// Without a window the coordinates stay as they were passed in.
void CMunderView::Context::ScreenToClientPoint(int& x, int& y) {
  if (IHtmlViewWindow* window = view_.GetWindow()) window->ScreenToClientPoint(x, y);
}
void CMunderView::Context::ActivateView() {
  if (IHtmlViewWindow* window = view_.GetWindow()) window->ActivateView();
}

void CMunderView::Beep(UINT type) { GetPrompter().MessageBeep(type); }
