// The window of the source view: a styled text editor with the view attached, coloured from its token runs.
#pragma once

#include <wx/print.h>
#include <wx/stc/stc.h>
#include <wx/timer.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "views/SourceView.h"
#include "htmledit/wx/BlinkingCaret.h"
#include "htmledit/wx/CaretBlinkTimer.h"
#include "htmledit/wx/PaintCache.h"
#include "ui/wx/StyleWatch.h"

/// Shows a source view in a Scintilla editor. The window owns the view and
/// is its editor: it loads the view's text, colours it (what is shown at
/// once, the rest at idle time, so that a large page never stalls typing),
/// keeps no undo history of its own (Ctrl+Z and Ctrl+Y go to the page
/// document), sends Tab, Backspace, Delete, the user's changes and
/// selection moves to the view, refuses tool drags, and shows the view's
/// context menu. F5 colours the text anew; Ctrl+P (and the Print command)
/// prints the text in its colours.
class CSourceViewCtrl : public wxStyledTextCtrl, private ISourceEditor {
 public:
  /// The "View Source" command of the context menu, handled by the page window.
  static constexpr int kViewSourceCommand = 32808;
  /// "Set Text Color": never available in the source view.
  static constexpr int kSetTextColorCommand = 32881;

  /// Runs a printout: the print dialog and the printing, or what a test puts
  /// in its place. False when nothing was printed (cancelled or failed).
  using PrintRunner = std::function<bool(wxWindow& parent, wxPrintout& printout)>;

  CSourceViewCtrl(wxWindow* parent, std::unique_ptr<CSourceView> view, wxWindowID id = wxID_ANY);
  ~CSourceViewCtrl() override;

  CSourceView& GetView() { return *view_; }
  /// Colours everything not yet coloured (idle time does this in pieces).
  void StyleAll();
  /// How far the text is coloured.
  long GetStyledEnd() const { return styledUpTo_; }

  /// Prints the text as it is coloured, through the print runner.
  bool PrintText();
  /// What printing prints: the whole text, fully coloured, titled by the page.
  std::unique_ptr<wxPrintout> MakePrintout();
  /// Replaces the print dialog (tests); an empty runner restores it.
  void SetPrintRunner(PrintRunner runner) { printRunner_ = std::move(runner); }

  // The editor asks for what it changes through these: its pixels elsewhere
  // stay as kept.
  void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
  void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

  /// The font and colours the theme gives the editor, which each paint's
  /// drawing context takes on: asked of GTK once, and again after the
  /// theme or the system font changed.
  wxVisualAttributes GetDefaultAttributes() const override;
  /// How many times the theme's look was asked of GTK (tests).
  int GetThemeQueryCount() const { return themeQueries_; }
  /// How many times a selection the view set had the editor measure the
  /// caret's line to bring it into view (tests).
  int GetCaretMeasureCount() const { return caretMeasures_; }

 private:
  // IEditorSeam
  bool ExecEditCommand(std::string_view name) override;
  bool IsCommandOn(std::string_view name) override;
  std::optional<bool> HasSelectedContent() override;
  std::optional<EditSpan> GetSelectionSpan() override;
  std::optional<EditSpan> GetEditableSpan() override;
  std::optional<EditSpan> FindTextFrom(std::string_view text, long from, unsigned flags) override;
  std::optional<long> ReplaceSpan(const EditSpan& span, std::string_view text) override;
  bool SelectSpan(const EditSpan& span) override;
  // ISourceEditor
  void LoadText(const CTokenizedSource& source) override;
  void Restyle(const CTokenizedSource& source) override;
  void ReplaceText(const CTokenizedSource& source, const TokenEdit& edit) override;
  std::string_view GetText() override;
  void ApplyStyles(const SourceStyleSet& styles, bool readOnly) override;
  void MarkErrorLine(int line) override;
  bool HasFocus() override;
  void TakeFocus() override;

  bool CaretSurelyInView();
  bool IsPlainText(int from, int to);
  std::optional<double> PlainCharacterWidth(int style, char c);
  void StyleUpTo(long end);
  void StyleShownText();
  void StyleTyped();

  void OnModified(wxStyledTextEvent& event);
  void OnStyleNeeded(wxStyledTextEvent& event);
  void OnSelectionUpdate(wxStyledTextEvent& event);
  void OnDrop(wxStyledTextEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnShow(wxShowEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnFocus(wxFocusEvent& event);
  void OnMenu(wxCommandEvent& event);
  void OnUpdateUI(wxUpdateUIEvent& event);
  void OnPrint(wxCommandEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnKillFocus(wxFocusEvent& event);

  // The caret is drawn here, over the editor's pixels, so that a blink
  // repaints the caret's own few pixels rather than its lines.
  std::optional<wxRect> CaretRect();
  std::optional<wxRect> MeasuredCaret(bool again);
  void RestartBlink();
  void Blink(bool shown);
  void RepaintCaret(bool measure);
  void FillCaret(cairo_t* cr);

  std::unique_ptr<CSourceView> view_;
  // One style byte per byte of the text, from the last tokenizing; what is
  // below styledUpTo_ has been handed to the editor.
  std::string styles_;
  long styledUpTo_ = 0;
  // Bytes below styledUpTo_ the user typed since the editor last took
  // colours: the editor moved the colours after them with the text, but
  // holds none for them.
  std::optional<std::pair<long, long>> typed_;
  // The text is being replaced by the view, not by the user.
  bool loading_ = false;
  // The styles and read-only look last applied, and the line marked as the
  // parse error (-1: none): each load hands them over again, and setting
  // them anew has the editor lay out and paint the whole text.
  std::optional<SourceStyleSet> appliedStyles_;
  bool appliedReadOnly_ = false;
  int markedLine_ = -1;
  // The selection the view set itself: the editor's report of it is no user's move.
  std::optional<EditSpan> programSelection_;
  // The width the caret was last placed at by the program: a window laid out
  // afterwards (a row shown, a splitter placed) places it again.
  std::optional<int> caretPlacedAt_;
  PrintRunner printRunner_;

  tellmar::htmledit::PaintCache paintCache_;
  tellmar::htmledit::CaretBlinkTimer blink_{[this](bool shown) { Blink(shown); }};
  bool caretOn_ = true;
  tellmar::htmledit::BlinkingCaret caret_{[this](cairo_t* cr) { FillCaret(cr); }};
  // Where the caret was last measured, for the caret's position, first line
  // shown and sideways scroll then: measuring sets up a drawing surface in
  // the editor, too much for each frame of a scroll bar's fading.
  std::optional<wxRect> caretMeasured_;
  // The area the paint under way repaints, while it does.
  const wxRegion* painting_ = nullptr;
  std::array<int, 3> caretMeasuredFor_{-1, -1, -1};
  // The theme's look, until GTK restyles the editor (a new theme or system
  // font): asked of GTK's style machinery at each paint it cost a fifth of
  // the paint of a typed key's line.
  mutable std::optional<wxVisualAttributes> themeLook_;
  mutable int themeQueries_ = 0;
  int caretMeasures_ = 0;
  // For each token class's style: the widths of the characters from ' ' to
  // '~' as the editor measures them (0: not yet measured), and the room
  // kept for kerning, none in a font of fixed width (-1: not yet known).
  struct StyleWidths {
    std::array<double, 95> of{};
    int kerning = -1;
  };
  std::array<StyleWidths, kTokenClassCount> characterWidths_{};
  tellmar::ui::CStyleWatch restyled_{*this, [this] { themeLook_.reset(); }};
};
