// The source view of a page: loading, the read-only rule, commits with markers, keys, re-colouring and the parse-error line.
#include "views/SourceView.h"

#include <algorithm>
#include <array>
#include <new>

#include "model/page/Markers.h"
#include "model/page/MarkupCommit.h"
#include "model/page/MunderDoc.h"
#include "model/services/Application.h"
#include "model/services/MainFrame.h"
#include "model/services/ShellServices.h"
#include "model/support/XmlDocument.h"
#include "views/SourceSnap.h"
#include "views/DesignViewBound.h"

namespace {

constexpr std::string_view kToolTransferPrefix = "MUNDERTOOL:";
// Key codes as the editor's window reports them.
constexpr int kKeyBack = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyDelete = 46;

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::vector<CCodeColorItem> CurrentColorItems() {
  if (IApplication* app = GetTellmarApp()) return app->GetCodeColorItems();
  return DefaultCodeColorItems();
}

}  // namespace

CSourceView::~CSourceView() {
  if (GetDocument() != nullptr && GetDocument()->GetSourceView() == this) GetDocument()->SetSourceView(nullptr);
}

void CSourceView::AttachEditor(ISourceEditor* editor) {
  source_ = editor;
  SetEditor(editor);
}

// -- The framework's side ----------------------------------------------------------------

void CSourceView::OnInitialUpdate(CMunderDoc* document) {
  if (IApplication* app = GetTellmarApp()) {
    const std::string allow = app->GetUserProfile().GetProfileString("Settings", "AllowAllDevicesEditing", "");
    if (!allow.empty()) m_bAllowAllDevicesEditing = EqualsNoCase(allow, "On");
  }
  if (document != nullptr) document->SetSourceView(this);
  CZorvekEditView::OnInitialUpdate(document);
  if (ReadOnlyByRule()) SetReadOnly(TRUE);
  bool parses = true;
  if (document != nullptr) {
    const CXmlDocument& xml = document->GetXmlDocument();
    parses = xml.IsCreated() && xml.IsRootLoaded() && xml.IsParsed() && xml.IsValid();
  }
  // Set before any load, so that the first load (here when shown, or when
  // the frame shows the row) commits the selection and the document reports
  // the parse error back.
  if (!parses) m_bCommitAfterLoad = true;
  OnUpdate();
  IApplication* app = GetTellmarApp();
  // A page too large for the design view is edited here.
  const bool sourceOnly = !parses || (document != nullptr && PageBeyondDesignView(*document).has_value());
  if ((sourceOnly || (app != nullptr && app->GetViewSource())) && frame_ != nullptr) frame_->ShowSource(true);
  // The error is in the text, or only this view shows the page: the user
  // starts where it can be mended or edited.
  if (sourceOnly && frame_ != nullptr) frame_->SetActiveView(this);
}

void CSourceView::OnShowWindow(bool show) {
  m_bShown = show;
  if (show) OnUpdate();
}

void CSourceView::OnUpdate() {
  CMunderDoc* document = GetDocument();
  if (!m_bShown || document == nullptr || !document->IsLoaded()) return;
  std::string text;
  document->GetMarkup(text);
  SetReadOnlyFlag(ReadOnlyByRule());
  if (!text.empty()) SetMarkupText(text);
}

bool CSourceView::ReadOnlyByRule() const {
  const CMunderDoc* document = GetDocument();
  return document != nullptr && (document->IsReadOnly() || (document->IsCommonForm() && !m_bAllowAllDevicesEditing));
}

bool CSourceView::IsPageParsed() const {
  CMunderDoc* document = GetDocument();
  if (document == nullptr) return false;
  const CXmlDocument& xml = document->GetXmlDocument();
  return xml.IsCreated() && xml.IsRootLoaded() && xml.IsParsed();
}

// -- The document's side -----------------------------------------------------------------

BOOL CSourceView::SetMarkupText(const std::string& text) {
  if (text.empty() || GetDocument() == nullptr) return FALSE;
  return LoadRawText(GetDocument()->GetRawForm(text));
}

void CSourceView::ShowMarkup(const std::string& rawText) {
  ++m_nPendingEchoes;
  if (!LoadRawText(rawText)) m_nPendingEchoes = 0;
}

BOOL CSourceView::LoadFromXmlDocument(CXmlDocument* document) {
  std::string text;
  if (document == nullptr || FAILED(document->GetXml(text))) return FALSE;
  return SetMarkupText(text);
}

BOOL CSourceView::ConvertToMarkup(std::string& text) {
  if (GetDocument() != nullptr) text = GetDocument()->GetEditingForm(text);
  return TRUE;
}

BOOL CSourceView::LoadRawText(const std::string& raw) {
  if (source_ == nullptr) return FALSE;
  // Unless the user changed it since, the editor shows the text tokenized last.
  const bool inStep = !tokensStale_ && !tokens_.text.empty();
  std::optional<TokenEdit> edit;
  try {
    // A commit changes a few lines of a long page: only those are tokenized again.
    edit = RetokenizeMarkup(tokens_, raw);
  } catch (const std::bad_alloc&) {
    // Nothing half-made is shown, and nothing of it can reach the document.
    tokens_ = {};
    m_nPendingEchoes = 0;
    SetReadOnly(TRUE);
    return FALSE;
  }
  tokensStale_ = false;
  const SourceStyleSet styles = BuildSourceStyles(CurrentColorItems());
  m_bstrErrorTextColor = styles.errorForeground;
  m_bstrErrorBackColor = styles.errorBackground;
  source_->ApplyStyles(styles, IsReadOnly() != FALSE);
  ShowTokens(inStep ? edit : std::nullopt);
  errorLine_ = -1;
  source_->MarkErrorLine(-1);
  return OnDocumentComplete() == S_OK ? TRUE : FALSE;
}

namespace {

// Moves `at` back to the first byte of the UTF-8 sequence it lies in.
std::size_t SequenceStart(const std::string& text, std::size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

void CSourceView::ShowTokens(const std::optional<TokenEdit>& edit) {
  // A commit changes a few characters of a long page: the editor takes only
  // the changed span, so its colours, caret and scroll position stay.
  if (edit) {
    if (edit->removed != 0 || edit->inserted != 0 || edit->restyleTo > edit->restyleFrom) {
      source_->ReplaceText(tokens_, *edit);
    }
    return;
  }
  const std::string_view shown = source_->GetText();
  const std::string& text = tokens_.text;
  if (shown.empty() || text.empty()) {
    source_->LoadText(tokens_);
    return;
  }
  const std::size_t common = std::min(shown.size(), text.size());
  std::size_t prefix =
      std::mismatch(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(common), text.begin()).first -
      shown.begin();
  if (prefix == shown.size() && prefix == text.size()) {
    source_->Restyle(tokens_);
    return;
  }
  prefix = SequenceStart(text, prefix);
  std::size_t suffix = 0;
  while (suffix < common - prefix && shown[shown.size() - 1 - suffix] == text[text.size() - 1 - suffix]) ++suffix;
  // The span ends where a character of both texts begins.
  while (suffix > 0 && (static_cast<unsigned char>(text[text.size() - suffix]) & 0xC0) == 0x80) --suffix;
  TokenEdit whole;
  whole.from = static_cast<long>(prefix);
  whole.removed = static_cast<long>(shown.size() - suffix - prefix);
  whole.inserted = static_cast<long>(text.size() - suffix - prefix);
  whole.restyleTo = static_cast<long>(text.size());
  source_->ReplaceText(tokens_, whole);
}

HRESULT CSourceView::OnDocumentComplete() {
  CZorvekEditView::OnDocumentComplete();
  FocusActiveView();
  if (IsReadOnly()) SetReadOnly(TRUE);
  if (m_bCommitAfterLoad) {
    m_bCommitAfterLoad = false;
    SetSelectionChanged();
  }
  // The selection goes back before the echo, so that the document gets the
  // caret where the loaded text had it.
  RestoreSelection();
  if (m_nPendingEchoes > 0) {
    --m_nPendingEchoes;
    std::string text;
    if (GetDocument() != nullptr && GetMarkupWithMarkers(text)) {
      GetDocument()->SetMarkup(text, this, kMarkupEdit, TRUE);
    }
  }
  HighlightParseError();
  return S_OK;
}

void CSourceView::CommitContent() {
  SetIgnoreSelectionChange(false);
  Recolor();
  CZorvekEditView::CommitContent();
  // The text now parses: the old error line is stale.
  if (!IsContentChanged() && errorLine_ >= 0 && IsPageParsed() && source_ != nullptr) {
    errorLine_ = -1;
    source_->MarkErrorLine(-1);
  }
}

BOOL CSourceView::SetReadOnly(BOOL readOnly) {
  const BOOL previous = IsReadOnly();
  SetReadOnlyFlag(readOnly != FALSE);
  if (source_ != nullptr) source_->ApplyStyles(BuildSourceStyles(CurrentColorItems()), readOnly != FALSE);
  return previous;
}

std::string CSourceView::BuildStyleBlock() {
  return ::BuildStyleBlock(CurrentColorItems(), &m_bstrErrorTextColor, &m_bstrErrorBackColor);
}

// -- Markers -------------------------------------------------------------------------------

BOOL CSourceView::ExtractMarkup(std::string& out, BOOL snap, BOOL prepare) {
  if (source_ == nullptr) return FALSE;
  const std::optional<EditSpan> selection = source_->GetSelectionSpan();
  if (!selection) return FALSE;
  std::optional<EditSpan> marked = selection;
  if (snap) {
    if (tokensStale_) Recolor();
    out = tokens_.text;
    // Markers the rules cannot place are left out: the edit still reaches
    // the document.
    const std::optional<EditSpan> current = source_->GetSelectionSpan();
    marked = current ? SnapSelection(tokens_, *current) : std::nullopt;
  } else {
    out = source_->GetText();
  }
  if (marked && marked->end <= static_cast<long>(out.size())) {
    if (marked->IsEmpty()) {
      out.insert(static_cast<std::size_t>(marked->start), kCaretMarker.instruction);
    } else {
      out.insert(static_cast<std::size_t>(marked->end), kEndMarker.instruction);
      out.insert(static_cast<std::size_t>(marked->start), kStartMarker.instruction);
    }
  }
  if (prepare) ConvertToMarkup(out);
  return TRUE;
}

void CSourceView::RestoreSelection() {
  if (source_ == nullptr) return;
  EditSpan span;
  if (tokens_.caret >= 0) {
    span = {tokens_.caret, tokens_.caret};
  } else if (tokens_.selStart >= 0 && tokens_.selEnd >= tokens_.selStart) {
    span = {tokens_.selStart, tokens_.selEnd};
  } else {
    return;
  }
  SetIgnoreSelectionChange(true);
  source_->SelectSpan(span);
  SetIgnoreSelectionChange(false);
}

void CSourceView::Recolor() {
  if (source_ == nullptr) return;
  const std::optional<EditSpan> selection = source_->GetSelectionSpan();
  if (!selection) return;
  const std::string_view text = source_->GetText();
  const std::optional<TokenEdit> edit = RetokenizeMarkup(tokens_, text);
  tokensStale_ = false;
  if (tokens_.text == text) {
    if (edit) {
      // The editor holds the text already: only the lines tokenized again get their colours.
      TokenEdit restyle;
      restyle.from = restyle.restyleFrom = edit->restyleFrom;
      restyle.restyleTo = edit->restyleTo;
      source_->ReplaceText(tokens_, restyle);
    } else {
      source_->Restyle(tokens_);
    }
    return;
  }
  // The text itself changed (a no-break space typed shows as its entity):
  // it is loaded again and the selection follows.
  std::array<long, 2> positions = {selection->start, selection->end};
  tokens_ = TokenizeMarkup(text, positions);
  source_->LoadText(tokens_);
  source_->SelectSpan({positions[0], positions[1]});
}

BOOL CSourceView::HighlightParseError() {
  CMunderDoc* document = GetDocument();
  if (document == nullptr || source_ == nullptr) return TRUE;
  int filePos = 0;
  int line = 0;
  int linePos = 0;
  std::string reason;
  document->GetParseErrorText(&filePos, &line, &linePos, reason);
  // The line break that ends the error line must exist: an error on the
  // last line marks nothing.
  if (line <= 0 || std::count(tokens_.text.begin(), tokens_.text.end(), '\n') < line) return TRUE;
  errorLine_ = line - 1;
  source_->MarkErrorLine(errorLine_);
  return TRUE;
}

// -- The editor's side -------------------------------------------------------------------

void CSourceView::OnEditorSelectionChange() {
  if (!IsIgnoreSelectionChange() && IsPageParsed()) SetSelectionChanged();
}

void CSourceView::OnEditorTextChanged() {
  tokensStale_ = true;
  if (!IsReadOnly()) SetContentChanged();
}

bool CSourceView::OnEditorKeyDown(int keyCode, bool ctrl, bool shift) {
  if (ctrl && (keyCode == 'Z' || keyCode == 'Y')) {
    // The document owns undo: the editor keeps no history of its own.
    OnEditCommand(keyCode == 'Y' || shift ? EditCommand::Redo : EditCommand::Undo);
    return true;
  }
  if (keyCode == kKeyBack || keyCode == kKeyDelete) {
    SetIgnoreSelectionChange(true);
    return false;
  }
  if (keyCode == kKeyTab && !ctrl && !IsReadOnly()) {
    InsertTabSpaces();
    return true;
  }
  return false;
}

void CSourceView::InsertTabSpaces() {
  if (source_ == nullptr) return;
  const std::optional<EditSpan> selection = source_->GetSelectionSpan();
  if (!selection) return;
  // A selection is replaced; either way the content changed.
  const std::optional<long> after = source_->ReplaceSpan(*selection, "    ");
  SetContentChanged();
  tokensStale_ = true;
  if (after) source_->SelectSpan({*after, *after});
}

bool CSourceView::AcceptsDrag(const std::string& text) { return !text.starts_with(kToolTransferPrefix); }
