// The window of the source view: Scintilla set up as the view's editor, colouring in pieces, keys, drags and the context menu.
#include "views/wx/SourceViewCtrl.h"

#include <cairo.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/TextChange.h"
#include "model/page/MunderDoc.h"
#include "ui/wx/IdleDriver.h"
#include "views/wx/EditCommandIds.h"
#include "views/wx/FocusHandOver.h"
#include "views/wx/SourcePrintout.h"

namespace {

constexpr int kErrorMarker = 1;
// The editor's margins, each of which may take room left of the text.
constexpr int kMarginCount = 5;
// Scintilla's message for the horizontal place of a position alone.
constexpr int kPointXFromPosition = 2164;
constexpr int kErrorIndicator = 8;
// Colouring handed to the editor per idle pass.
constexpr long kIdleStyleChunk = 1 << 20;

wxColour ColourOf(const std::string& text, const wxColour& fallback) {
  wxColour colour(text);
  return colour.IsOk() ? colour : fallback;
}

// Windows key codes, which the view speaks.
int ViewKeyCode(int wxKey) {
  switch (wxKey) {
    case WXK_BACK: return 8;
    case WXK_TAB: return 9;
    case WXK_DELETE: return 46;
    default: return wxKey >= 'a' && wxKey <= 'z' ? wxKey - 'a' + 'A' : wxKey;
  }
}

// The print dialog, starting from the program's printer and paper and keeping the user's choices.
bool ShowPrintDialog(wxWindow& parent, wxPrintout& printout) {
  static wxPrintDialogData data;
  data.SetPrintData(ProgramPrintData());
  wxPrinter printer(&data);
  if (!printer.Print(&parent, &printout, true)) return false;
  data = printer.GetPrintDialogData();
  ProgramPrintData() = data.GetPrintData();
  return true;
}

}  // namespace

CSourceViewCtrl::CSourceViewCtrl(wxWindow* parent, std::unique_ptr<CSourceView> view, wxWindowID id)
    : wxStyledTextCtrl(parent, id), view_(std::move(view)) {
  SetLexer(wxSTC_LEX_CONTAINER);
  SetCodePage(wxSTC_CP_UTF8);
  SetEOLMode(wxSTC_EOL_LF);
  SetWrapMode(wxSTC_WRAP_NONE);
  SetTabWidth(4);
  SetUseTabs(false);
  SetMarginWidth(0, 0);
  SetMarginWidth(1, 0);
  SetMarginWidth(2, 0);
  // The page document keeps the history.
  SetUndoCollection(false);
  EmptyUndoBuffer();
  CmdKeyClear('Z', wxSTC_KEYMOD_CTRL);
  CmdKeyClear('Y', wxSTC_KEYMOD_CTRL);
  CmdKeyClear('Z', wxSTC_KEYMOD_CTRL | wxSTC_KEYMOD_SHIFT);
  UsePopUp(wxSTC_POPUP_NEVER);
  SetModEventMask(wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT);
  MarkerDefine(kErrorMarker, wxSTC_MARK_BACKGROUND);
  IndicatorSetStyle(kErrorIndicator, wxSTC_INDIC_TEXTFORE);
  // Coloured text on white paper: the read-only grey and the classes'
  // grounds stay on screen. Long lines wrap rather than run off the paper.
  SetPrintColourMode(wxSTC_PRINT_COLOURONWHITE);
  SetPrintWrapMode(wxSTC_WRAP_WORD);
  // The editor keeps its caret shown and leaves the drawing of it here.
  SetCaretPeriod(0);
  SetCaretStyle(wxSTC_CARETSTYLE_INVISIBLE);

  // Scintilla tells of each paint, a blink of the caret's too: no command
  // state changes with it.
  tellmar::ui::AddPaintNotice(wxEVT_STC_PAINTED);
  Bind(wxEVT_STC_MODIFIED, &CSourceViewCtrl::OnModified, this);
  Bind(wxEVT_STC_STYLENEEDED, &CSourceViewCtrl::OnStyleNeeded, this);
  Bind(wxEVT_STC_UPDATEUI, &CSourceViewCtrl::OnSelectionUpdate, this);
  Bind(wxEVT_STC_DO_DROP, &CSourceViewCtrl::OnDrop, this);
  Bind(wxEVT_KEY_DOWN, &CSourceViewCtrl::OnKeyDown, this);
  Bind(wxEVT_CONTEXT_MENU, &CSourceViewCtrl::OnContextMenu, this);
  Bind(wxEVT_SHOW, &CSourceViewCtrl::OnShow, this);
  Bind(wxEVT_SIZE, &CSourceViewCtrl::OnSize, this);
  Bind(wxEVT_IDLE, &CSourceViewCtrl::OnIdle, this);
  // The main frame sends idle events only to the windows marked for them
  // (Scintilla binds its own idle work too).
  SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
  Bind(wxEVT_SET_FOCUS, &CSourceViewCtrl::OnFocus, this);
  Bind(wxEVT_KILL_FOCUS, &CSourceViewCtrl::OnKillFocus, this);
  Bind(wxEVT_PAINT, &CSourceViewCtrl::OnPaint, this);
  for (const EditCommandId& entry : kEditCommandIds) {
    Bind(wxEVT_MENU, &CSourceViewCtrl::OnMenu, this, entry.id);
    Bind(wxEVT_UPDATE_UI, &CSourceViewCtrl::OnUpdateUI, this, entry.id);
  }
  Bind(wxEVT_MENU, &CSourceViewCtrl::OnPrint, this, wxID_PRINT);
  Bind(
      wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, wxID_PRINT);
  Bind(
      wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, kSetTextColorCommand);
  view_->AttachEditor(this);
  view_->OnShowWindow(IsShown());
}

CSourceViewCtrl::~CSourceViewCtrl() {
  // Events raised while the window goes must not reach the view.
  Unbind(wxEVT_STC_MODIFIED, &CSourceViewCtrl::OnModified, this);
  Unbind(wxEVT_STC_UPDATEUI, &CSourceViewCtrl::OnSelectionUpdate, this);
  Unbind(wxEVT_SET_FOCUS, &CSourceViewCtrl::OnFocus, this);
  Unbind(wxEVT_KILL_FOCUS, &CSourceViewCtrl::OnKillFocus, this);
  blink_.Stop();
  Unbind(wxEVT_SHOW, &CSourceViewCtrl::OnShow, this);
  view_->AttachEditor(nullptr);
}

// -- Colouring ----------------------------------------------------------------------------

void CSourceViewCtrl::LoadText(const CTokenizedSource& source) {
  loading_ = true;
  const bool readOnly = GetReadOnly();
  SetReadOnly(false);
  // Nothing follows a load's own changes, and their notices would carry
  // the whole text, converted to a wxString each.
  const int notices = GetModEventMask();
  SetModEventMask(0);
  SetTextRaw(source.text.c_str());
  SetModEventMask(notices);
  EmptyUndoBuffer();
  SetReadOnly(readOnly);
  loading_ = false;
  programSelection_ = EditSpan{};
  // A new text holds no colours yet.
  styledUpTo_ = 0;
  typed_.reset();
  Restyle(source);
}

void CSourceViewCtrl::Restyle(const CTokenizedSource& source) {
  StyleTyped();
  std::string styles = StyleBytes(source);
  // The editor keeps the colours it was given up to the first that changed.
  const std::size_t same = std::min(styles.size(), styles_.size());
  const auto first = std::mismatch(styles.begin(), styles.begin() + static_cast<std::ptrdiff_t>(same), styles_.begin());
  styledUpTo_ = std::min<long>(styledUpTo_, static_cast<long>(first.first - styles.begin()));
  styles_ = std::move(styles);
  StyleShownText();
}

void CSourceViewCtrl::ReplaceText(const CTokenizedSource& source, const TokenEdit& edit) {
  const long from = edit.from, removed = edit.removed, inserted = edit.inserted;
  StyleTyped();
  if (removed != 0 || inserted != 0) {
    loading_ = true;
    const bool readOnly = GetReadOnly();
    SetReadOnly(false);
    SetTargetRange(static_cast<int>(from), static_cast<int>(from + removed));
    ReplaceTargetRaw(source.text.data() + from, static_cast<int>(inserted));
    SetReadOnly(readOnly);
    loading_ = false;
  }
  // Only the colours of the lines tokenized again can differ from those the
  // editor was given; elsewhere they moved with the text.
  const long shift = inserted - removed;
  const long lo = edit.restyleFrom, hi = edit.restyleTo;
  if (lo < 0 || lo > from || hi < from + inserted || hi - shift > static_cast<long>(styles_.size())) {
    styledUpTo_ = std::min(styledUpTo_, from);
    Restyle(source);
    return;
  }
  const std::string fresh = StyleBytes(source, lo, hi);
  const std::string_view old =
      std::string_view(styles_).substr(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - shift - lo));
  const tellmar::TextChange differs = tellmar::FindTextChange(old, fresh);
  long begin = std::min(lo + static_cast<long>(differs.prefix), from);
  long end = std::max(hi - static_cast<long>(differs.suffix), from + inserted);
  styles_.replace(static_cast<std::size_t>(lo), old.size(), fresh);
  if (styledUpTo_ > from + removed) {
    // The editor had colours past the edit: the new text and the colours
    // that changed around it are handed over now.
    styledUpTo_ += shift;
    end = std::min(end, styledUpTo_);
    if (end > begin) {
      StartStyling(static_cast<int>(begin));
      SetStyleBytes(static_cast<int>(end - begin), styles_.data() + begin);
    }
  } else {
    styledUpTo_ = std::min(styledUpTo_, begin);
  }
  StyleShownText();
}

void CSourceViewCtrl::StyleTyped() {
  if (!typed_) return;
  const long from = typed_->first;
  const long to = std::min<long>(typed_->second, static_cast<long>(styles_.size()));
  typed_.reset();
  if (to <= from) return;
  StartStyling(static_cast<int>(from));
  SetStyleBytes(static_cast<int>(to - from), styles_.data() + from);
  // The editor's colours stand up to styledUpTo_ again.
  StartStyling(static_cast<int>(styledUpTo_));
}

void CSourceViewCtrl::StyleUpTo(long end) {
  StyleTyped();
  end = std::min<long>(end, static_cast<long>(styles_.size()));
  if (end <= styledUpTo_) return;
  StartStyling(static_cast<int>(styledUpTo_));
  SetStyleBytes(static_cast<int>(end - styledUpTo_), styles_.data() + styledUpTo_);
  styledUpTo_ = end;
}

void CSourceViewCtrl::StyleShownText() {
  const int lastLine = std::min(GetLineCount() - 1, GetFirstVisibleLine() + LinesOnScreen() + 1);
  StyleUpTo(GetLineEndPosition(std::max(lastLine, 0)));
}

void CSourceViewCtrl::StyleAll() { StyleUpTo(static_cast<long>(styles_.size())); }

void CSourceViewCtrl::OnStyleNeeded(wxStyledTextEvent& event) { StyleUpTo(event.GetPosition()); }

void CSourceViewCtrl::OnIdle(wxIdleEvent& event) {
  event.Skip();
  if (!typed_ && styledUpTo_ >= static_cast<long>(styles_.size())) return;
  StyleUpTo(styledUpTo_ + kIdleStyleChunk);
  if (styledUpTo_ < static_cast<long>(styles_.size())) event.RequestMore();
}

void CSourceViewCtrl::ApplyStyles(const SourceStyleSet& styles, bool readOnly) {
  if (appliedStyles_ && *appliedStyles_ == styles && appliedReadOnly_ == readOnly) {
    SetReadOnly(readOnly);
    return;
  }
  appliedStyles_ = styles;
  appliedReadOnly_ = readOnly;
  characterWidths_ = {};
  const wxColour window = *wxWHITE;
  const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE);
  const wxColour ground = readOnly ? grey : window;
  const auto apply = [&](int style, const SourceStyle& source) {
    StyleSetForeground(style, ColourOf(source.foreground, *wxBLACK));
    StyleSetBackground(style, source.background.empty() ? ground : ColourOf(source.background, ground));
    StyleSetFaceName(style, source.fontFace.empty() ? wxString("Monospace") : wxString::FromUTF8(source.fontFace));
    StyleSetSize(style, source.fontSize);
  };
  apply(wxSTC_STYLE_DEFAULT, styles.body);
  for (int k = 0; k < kTokenClassCount; ++k) apply(k, styles.classes[k]);
  SetCaretLineVisible(false);
  MarkerSetBackground(kErrorMarker, ColourOf(styles.errorBackground, grey));
  IndicatorSetForeground(kErrorIndicator, ColourOf(styles.errorForeground, *wxBLACK));
  SetReadOnly(readOnly);
}

void CSourceViewCtrl::MarkErrorLine(int line) {
  if (line < 0 && markedLine_ < 0) return;
  markedLine_ = line;
  MarkerDeleteAll(kErrorMarker);
  SetIndicatorCurrent(kErrorIndicator);
  IndicatorClearRange(0, GetLength());
  if (line < 0 || line >= GetLineCount()) return;
  MarkerAdd(line, kErrorMarker);
  const int start = PositionFromLine(line);
  IndicatorFillRange(start, GetLineEndPosition(line) - start);
}

// -- The seam ------------------------------------------------------------------------------

bool CSourceViewCtrl::ExecEditCommand(std::string_view name) {
  if (name == "Cut") {
    Cut();
  } else if (name == "Copy") {
    Copy();
  } else if (name == "Paste") {
    Paste();
  } else if (name == "SelectAll") {
    SelectAll();
  } else {
    return false;
  }
  return true;
}

bool CSourceViewCtrl::IsCommandOn(std::string_view /*name*/) { return false; }

std::optional<bool> CSourceViewCtrl::HasSelectedContent() { return GetSelectionStart() != GetSelectionEnd(); }

std::optional<EditSpan> CSourceViewCtrl::GetSelectionSpan() { return EditSpan{GetSelectionStart(), GetSelectionEnd()}; }

std::optional<EditSpan> CSourceViewCtrl::GetEditableSpan() { return EditSpan{0, GetLength()}; }

std::optional<EditSpan> CSourceViewCtrl::FindTextFrom(std::string_view text, long from, unsigned flags) {
  int searchFlags = 0;
  if (flags & kEditFindWholeWord) searchFlags |= wxSTC_FIND_WHOLEWORD;
  if (flags & kEditFindMatchCase) searchFlags |= wxSTC_FIND_MATCHCASE;
  SetSearchFlags(searchFlags);
  SetTargetRange(static_cast<int>(from), GetLength());
  if (SearchInTarget(wxString::FromUTF8(text.data(), text.size())) < 0) return std::nullopt;
  return EditSpan{GetTargetStart(), GetTargetEnd()};
}

std::optional<long> CSourceViewCtrl::ReplaceSpan(const EditSpan& span, std::string_view text) {
  if (GetReadOnly()) return std::nullopt;
  SetTargetRange(static_cast<int>(span.start), static_cast<int>(span.end));
  ReplaceTarget(wxString::FromUTF8(text.data(), text.size()));
  return GetTargetEnd();
}

bool CSourceViewCtrl::SelectSpan(const EditSpan& span) {
  programSelection_ = span;
  SetSelection(static_cast<int>(span.start), static_cast<int>(span.end));
  // Bringing the caret into view has the editor set up a drawing surface to
  // measure the caret's line, at each commit of the design view: not where
  // the caret surely is in view already.
  if (!CaretSurelyInView()) {
    ++caretMeasures_;
    EnsureCaretVisible();
  }
  caretPlacedAt_ = GetSize().x;
  return true;
}

// Where the editor would not scroll to show the caret (no folds, no
// wrapping): its line is among the whole lines shown and, with the view
// unscrolled sideways, the caret and a character after it lie left of the
// right end of the text area, where the editor's caret policy (the default:
// a slop that is not strict) scrolls. The caret's place is bounded from
// above by the characters before it, plain printable ones, each as wide as
// the editor draws it in its style, with room for rounding (and for kerning
// in a font whose characters differ in width): widths measured once, not a
// drawing surface at each commit.
bool CSourceViewCtrl::CaretSurelyInView() {
  if (GetXOffset() != 0 || GetZoom() != 0) return false;
  const int pos = GetCurrentPos();
  const int line = LineFromPosition(pos);
  const int shown = VisibleFromDocLine(line);
  const int first = GetFirstVisibleLine();
  if (!GetLineVisible(line) || shown < first || shown >= first + LinesOnScreen()) return false;
  const int start = PositionFromLine(line);
  const int count = pos - start;
  int textStart = GetMarginLeft();
  for (int margin = 0; margin < kMarginCount; ++margin) textStart += GetMarginWidth(margin);
  const int room = GetClientSize().x - GetMarginRight() - textStart;
  if (count < 0 || room <= 0 || count > room) return false;
  const char* text = count > 0 ? GetRangePointer(start, count) : nullptr;
  if (count > 0 && text == nullptr) return false;
  double right = 2;
  double widest = 0;
  int runStyle = -1;
  for (int i = 0; i < count; ++i) {
    const int style = GetStyleAt(start + i);
    const std::optional<double> width = PlainCharacterWidth(style, text[i]);
    if (!width) return false;
    widest = std::max(widest, *width);
    // The editor measures each run of a style on its own, rounding its end.
    right += *width + (style != runStyle ? 1 : 0);
    runStyle = style;
    if (right + widest >= room) return false;
  }
  return right + widest < room;
}

// How far a printable ASCII character in `style` moves the editor's next
// character at the most: measured once for each character and style (and
// again after the styles change), as the editor measures a run of it, with
// a pixel's sixteenth for rounding; a whole pixel more in a font whose
// characters differ in width, where kerning may move a pair apart. None for
// any other character or style (a tab, a control character, another script).
std::optional<double> CSourceViewCtrl::PlainCharacterWidth(int style, char c) {
  if (c < 0x20 || c > 0x7e || style < 0 || style >= kTokenClassCount) return std::nullopt;
  constexpr int kRun = 64;
  const auto run = [this, style](char of) { return TextWidth(style, wxString(kRun, wxUniChar(of))); };
  StyleWidths& widths = characterWidths_[static_cast<std::size_t>(style)];
  if (widths.kerning < 0) widths.kerning = run('i') == run('W') ? 0 : 1;
  double& width = widths.of[static_cast<std::size_t>(c - 0x20)];
  if (width == 0) width = std::max(1.0, (run(c) + 1) / double(kRun) + 1.0 / 16 + widths.kerning);
  return width;
}

// Whether the bytes from `from` to `to` are printable ASCII characters, each
// drawn some pixels wide and in no other way (no tab, control character or
// character of another script).
bool CSourceViewCtrl::IsPlainText(int from, int to) {
  if (to <= from) return true;
  const char* text = GetRangePointer(from, to - from);
  if (text == nullptr) return false;
  return std::all_of(text, text + (to - from), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

std::string_view CSourceViewCtrl::GetText() {
  const int length = GetLength();
  if (length == 0) return {};
  return {GetCharacterPointer(), static_cast<std::size_t>(length)};
}

bool CSourceViewCtrl::HasFocus() { return wxWindow::HasFocus(); }

void CSourceViewCtrl::TakeFocus() {
  if (!HasFocus()) TakeFocusWithinMainWindow(*this);
}

// -- Events --------------------------------------------------------------------------------

void CSourceViewCtrl::OnModified(wxStyledTextEvent& event) {
  event.Skip();
  const int type = event.GetModificationType();
  if (loading_ || !(type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT))) return;
  // The old colours move with the text until the view colours it anew.
  const auto at = static_cast<std::size_t>(std::min<long>(event.GetPosition(), static_cast<long>(styles_.size())));
  const auto length = static_cast<std::size_t>(event.GetLength());
  // The editor moves the colours after the change with the text: only the
  // bytes typed need theirs, not the rest of a long page.
  const auto from = static_cast<long>(at);
  if (type & wxSTC_MOD_INSERTTEXT) {
    styles_.insert(at, length, at > 0 ? styles_[at - 1] : static_cast<char>(csText));
    const auto to = static_cast<long>(at + length);
    if (from <= styledUpTo_) {
      styledUpTo_ += to - from;
      if (typed_) {
        // Typed bytes after the insertion moved with it.
        if (typed_->first >= from) typed_->first += to - from;
        if (typed_->second > from) typed_->second += to - from;
      }
      typed_ = typed_ ? std::pair{std::min(typed_->first, from), std::max(typed_->second, to)} : std::pair{from, to};
    }
  } else {
    const long removed = static_cast<long>(std::min(length, styles_.size() - at));
    styles_.erase(at, static_cast<std::size_t>(removed));
    // Positions past the removed bytes move back over them.
    const auto back = [from, removed](long p) { return p <= from ? p : std::max(from, p - removed); };
    styledUpTo_ = back(styledUpTo_);
    if (typed_) {
      typed_ = std::pair{back(typed_->first), back(typed_->second)};
      if (typed_->second <= typed_->first) typed_.reset();
    }
  }
  view_->OnEditorTextChanged();
}

void CSourceViewCtrl::OnSelectionUpdate(wxStyledTextEvent& event) {
  event.Skip();
  if (event.GetUpdated() & (wxSTC_UPDATE_SELECTION | wxSTC_UPDATE_CONTENT)) RestartBlink();
  if (!(event.GetUpdated() & wxSTC_UPDATE_SELECTION)) return;
  const EditSpan now{GetSelectionStart(), GetSelectionEnd()};
  const bool byProgram = programSelection_ && *programSelection_ == now;
  programSelection_.reset();
  if (!byProgram) view_->OnEditorSelectionChange();
}

void CSourceViewCtrl::OnDrop(wxStyledTextEvent& event) {
  if (!CSourceView::AcceptsDrag(event.GetString().utf8_string())) {
    event.SetDragResult(wxDragNone);
    return;
  }
  view_->OnActivateView(true, view_.get(), nullptr);
  event.Skip();
}

void CSourceViewCtrl::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_F5 && !event.HasAnyModifiers()) {
    view_->Recolor();
    return;
  }
  if (event.GetKeyCode() == 'P' && event.GetModifiers() == wxMOD_CONTROL) {
    PrintText();
    return;
  }
  if (view_->OnEditorKeyDown(ViewKeyCode(event.GetKeyCode()), event.ControlDown(), event.ShiftDown())) return;
  event.Skip();
}

void CSourceViewCtrl::OnContextMenu(wxContextMenuEvent& /*event*/) {
  wxMenu menu;
  menu.Append(wxID_CUT, "Cut");
  menu.Append(wxID_COPY, "Copy");
  menu.Append(wxID_PASTE, "Paste");
  menu.AppendSeparator();
  menu.Append(wxID_SELECTALL, "Select All");
  menu.AppendSeparator();
  menu.Append(kViewSourceCommand, "View So&urce\tCtrl+W");
  PopupMenu(&menu);
}

void CSourceViewCtrl::OnShow(wxShowEvent& event) {
  event.Skip();
  view_->OnShowWindow(event.IsShown());
}

void CSourceViewCtrl::OnSize(wxSizeEvent& event) {
  event.Skip();
  if (!caretPlacedAt_ || *caretPlacedAt_ == event.GetSize().x) return;
  caretPlacedAt_.reset();
  // Scrolled for a narrower window (a hidden row is 100 pixels wide): line
  // starts come back into view, as far as the caret allows, once Scintilla
  // has taken the new size.
  CallAfter([this] {
    SetXOffset(0);
    EnsureCaretVisible();
  });
}

void CSourceViewCtrl::OnFocus(wxFocusEvent& event) {
  view_->OnActivateView(true, view_.get(), nullptr);
  RestartBlink();
  event.Skip();
}

void CSourceViewCtrl::OnKillFocus(wxFocusEvent& event) {
  blink_.Stop();
  caretOn_ = false;
  RepaintCaret(false);
  event.Skip();
}

// -- Painting and the caret ----------------------------------------------------------------

void CSourceViewCtrl::Refresh(bool eraseBackground, const wxRect* rect) {
  paintCache_.Forget(rect);
  wxStyledTextCtrl::Refresh(eraseBackground, rect);
}

void CSourceViewCtrl::ScrollWindow(int dx, int dy, const wxRect* rect) {
  paintCache_.Forget(nullptr);
  wxStyledTextCtrl::ScrollWindow(dx, dy, rect);
  // The caret's pixels moved with the text.
  caret_.Scrolled(dx, dy);
}

wxVisualAttributes CSourceViewCtrl::GetDefaultAttributes() const {
  if (!themeLook_) {
    ++themeQueries_;
    themeLook_ = wxStyledTextCtrl::GetDefaultAttributes();
  }
  return *themeLook_;
}

void CSourceViewCtrl::OnPaint(wxPaintEvent& event) {
  cairo_t* cr = GTKPaintContext();
  if (cr == nullptr) {
    wxStyledTextCtrl::OnPaint(event);
    return;
  }
  const wxRegion& region = GetUpdateRegion();
  painting_ = &region;
  const bool drew = paintCache_.Paint(cr, GetClientSize(), region, [&] { wxStyledTextCtrl::OnPaint(event); });
  painting_ = nullptr;
  caret_.Painted(cr, caretOn_ && wxWindow::HasFocus() ? MeasuredCaret(drew) : std::nullopt);
}

// Pixels copied back or blinked, with the caret's line and the view where
// they were: the caret too is where it was measured. What the editor drew
// anew (`again`) may have moved it.
std::optional<wxRect> CSourceViewCtrl::MeasuredCaret(bool again) {
  const std::array<int, 3> measuredFor{GetCurrentPos(), GetFirstVisibleLine(), GetXOffset()};
  if (again || measuredFor != caretMeasuredFor_) {
    caretMeasured_ = CaretRect();
    caretMeasuredFor_ = measuredFor;
  }
  return caretMeasured_;
}

void CSourceViewCtrl::FillCaret(cairo_t* cr) {
  const wxColour colour = GetCaretForeground();
  cairo_set_source_rgb(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0);
  cairo_paint(cr);
}

// Where the editor would draw its line caret: overlapping the cells on both
// sides of the position, a line high.
std::optional<wxRect> CSourceViewCtrl::CaretRect() {
  const int pos = GetCurrentPos();
  const int line = LineFromPosition(pos);
  if (!GetLineVisible(line)) return std::nullopt;
  // Each place the editor is asked for it measures on a drawing surface of
  // its own: the caret's line's top (no wrapping) and whether plain
  // characters stand before the caret need none.
  const int x = static_cast<int>(SendMsg(kPointXFromPosition, 0, pos));
  const int y = (VisibleFromDocLine(line) - GetFirstVisibleLine()) * TextHeight(line);
  const int start = PositionFromLine(line);
  bool afterLineStart = pos > start;
  if (afterLineStart && !IsPlainText(start, pos)) afterLineStart = x > PointFromPosition(start).x;
  const int left = afterLineStart ? x - 1 : x;
  const wxRect caret(left, y, std::max(1, GetCaretWidth()), TextHeight(line));
  if (!caret.Intersects(wxRect(GetClientSize()))) return std::nullopt;
  return caret;
}

void CSourceViewCtrl::RestartBlink() {
  caretOn_ = true;
  RepaintCaret(true);
  if (wxWindow::HasFocus()) blink_.Start();
}

void CSourceViewCtrl::Blink(bool shown) {
  caretOn_ = shown;
  RepaintCaret(false);
}

// The caret's old place and its new: the editor's pixels there still hold.
// After an edit (`measure`) the caret is measured anew.
void CSourceViewCtrl::RepaintCaret(bool measure) {
  const std::optional<wxRect> strip = caretOn_ && wxWindow::HasFocus() ? MeasuredCaret(measure) : std::nullopt;
  // The editor tells of a typed key's new caret from inside the paint of the
  // key's line: where both places of the caret lie in what that paint
  // repaints, its end draws the caret, with no paint of the caret's own.
  const auto repainted = [this](const std::optional<wxRect>& rect) {
    return !rect || painting_->Contains(*rect) == wxInRegion;
  };
  if (painting_ != nullptr && repainted(caret_.Shown()) && repainted(strip)) return;
  caret_.Show(*this, paintCache_, strip);
}

void CSourceViewCtrl::OnMenu(wxCommandEvent& event) { RouteEditCommand(*view_, event); }

void CSourceViewCtrl::OnUpdateUI(wxUpdateUIEvent& event) { RouteEditCommandUpdate(*view_, event); }

void CSourceViewCtrl::OnPrint(wxCommandEvent& /*event*/) { PrintText(); }

// -- Printing ------------------------------------------------------------------------------

std::unique_ptr<wxPrintout> CSourceViewCtrl::MakePrintout() {
  // Colours not yet handed over at idle time must print as well.
  StyleAll();
  wxString title = "Source";
  if (const CMunderDoc* document = view_->GetDocument(); document != nullptr) {
    const std::string& path = document->GetPathName();
    const std::string name = path.empty() ? document->GetTitle() : std::filesystem::path(path).filename().string();
    if (!name.empty()) title = wxString::FromUTF8(name);
  }
  return std::make_unique<CSourcePrintout>(*this, title);
}

bool CSourceViewCtrl::PrintText() {
  const std::unique_ptr<wxPrintout> printout = MakePrintout();
  return printRunner_ ? printRunner_(*this, *printout) : ShowPrintDialog(*this, *printout);
}
