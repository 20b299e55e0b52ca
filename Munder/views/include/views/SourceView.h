// The source view of a page: the mark-up as coloured text, edited as text and committed to the page document with its markers.
#pragma once

#include <optional>
#include <string>

#include "views/EditorSeam.h"
#include "views/SourceColors.h"
#include "views/SourceTokenizer.h"
#include "views/ZorvekEditView.h"

class IChildFrame;

/// The text editor under a source view, as the view drives it. Offsets are
/// byte offsets into the editor's UTF-8 text. Loading and styling never
/// count as the user's changes.
class ISourceEditor : public IEditorSeam {
 public:
  /// Replaces the text and colours it from the token runs.
  virtual void LoadText(const CTokenizedSource& source) = 0;
  /// Colours the current text (which equals `source.text`) anew.
  virtual void Restyle(const CTokenizedSource& source) = 0;
  /// Replaces `edit.removed` characters of the shown text at `edit.from` by
  /// the `edit.inserted` characters of `source.text` there, so that the text
  /// equals `source.text`, and colours [restyleFrom, restyleTo) of it anew
  /// from the token runs; what lies outside keeps its place, its colours and
  /// the scroll position.
  virtual void ReplaceText(const CTokenizedSource& source, const TokenEdit& edit) = 0;
  /// The editor's text, valid until it next changes: a long page is not copied.
  virtual std::string_view GetText() = 0;
  /// Applies the class styles (fonts, colours; read-only turns the view's
  /// own background grey) and whether the user may edit.
  virtual void ApplyStyles(const SourceStyleSet& styles, bool readOnly) = 0;
  /// Marks the 0-based line in the parse-error colours; -1 clears the mark.
  virtual void MarkErrorLine(int line) = 0;
  /// The keyboard focus is in the editor.
  virtual bool HasFocus() = 0;
  /// Takes the keyboard focus, unless it is in a window outside the main window.
  virtual void TakeFocus() = 0;

 protected:
  ~ISourceEditor() = default;
};

/// The lower view of a page window. It shows the page's text in its raw form
/// (server scripts as written, the page's own DOCTYPE) in a text editor,
/// coloured by the tokenizer, and hands the text back with the caret or
/// selection as marker instructions, inserted by offset, so that text in the
/// page that reads like a marker is left alone. Undo and redo are the
/// document's. Free of any toolkit: the window implements ISourceEditor and
/// forwards its events here.
class CSourceView : public CZorvekEditView {
 public:
  CSourceView() = default;
  /// Unregisters from the document.
  ~CSourceView() override;

  /// The editor (not owned) and the page window's frame (not owned, may be null).
  void AttachEditor(ISourceEditor* editor);
  void SetChildFrame(IChildFrame* frame) { frame_ = frame; }
  IChildFrame* GetChildFrame() const { return frame_; }

  // -- The framework's side ----------------------------------------------------------

  /// Reads AllowAllDevicesEditing, registers with the document, applies the
  /// read-only rule and shows the page; a page that does not parse, or the
  /// view-source setting, has the frame show the source row.
  void OnInitialUpdate(CMunderDoc* document) override;
  /// The view's window was shown or hidden; showing it reloads the page.
  void OnShowWindow(bool show);
  bool IsShown() const { return m_bShown; }
  /// Reloads from the document, only while shown and with a page loaded.
  void OnUpdate();
  BOOL IsSourceView() const override { return TRUE; }

  // -- The document's side -----------------------------------------------------------

  /// Shows a page text in its editing form (scripts decoded, DOCTYPE switched back first).
  BOOL SetMarkupText(const std::string& text) override;
  /// Undo or redo: shows the raw text and hands it back without a step.
  void ShowMarkup(const std::string& rawText) override;
  BOOL LoadFromXmlDocument(CXmlDocument* document) override;
  /// Encodes scripts and puts the editing DOCTYPE in.
  BOOL ConvertToMarkup(std::string& text) override;
  BOOL GetMarkupWithMarkers(std::string& out) override { return ExtractMarkup(out, TRUE, TRUE); }
  /// The text with markers, neither snapped nor prepared for the document.
  BOOL GetRawMarkupWithMarkers(std::string& out) { return ExtractMarkup(out, FALSE, FALSE); }
  /// Re-colours, then commits.
  void CommitContent() override;
  void ShowMarkupError() override { HighlightParseError(); }
  BOOL SetReadOnly(BOOL readOnly) override;
  HRESULT OnDocumentComplete() override;
  bool IsFocusInView() override { return source_ != nullptr && source_->HasFocus(); }
  void TakeFocus() override {
    if (source_ != nullptr) source_->TakeFocus();
  }

  /// The text with the caret or selection as marker instructions; with
  /// `snap` the markers follow the snapping rules, with `prepare` the text is
  /// made ready for the document. Markers the rules cannot place are left
  /// out rather than the edit lost. FALSE when nothing is loaded.
  BOOL ExtractMarkup(std::string& out, BOOL snap, BOOL prepare);
  /// Puts the selection the loaded text's markers marked back.
  void RestoreSelection();
  /// Colours the current text anew, keeping the selection.
  void Recolor();
  /// Marks the document's last parse error's line; TRUE.
  BOOL HighlightParseError();

  // -- The editor's side ---------------------------------------------------------------

  /// The user moved the caret or the selection.
  void OnEditorSelectionChange();
  /// The user changed the text (typing, pastes, drops, cuts).
  void OnEditorTextChanged();
  /// A key went down; true when the view consumed it (Tab, Ctrl+Z, Ctrl+Y).
  bool OnEditorKeyDown(int keyCode, bool ctrl, bool shift);
  /// Whether a drag of `text` may drop here: tool transfer text may not.
  static bool AcceptsDrag(const std::string& text);

  /// The style block of the coloured HTML, refreshing the parse-error colours.
  std::string BuildStyleBlock();
  const CTokenizedSource& GetTokens() const { return tokens_; }
  bool AllowsAllDevicesEditing() const { return m_bAllowAllDevicesEditing; }
  int GetErrorLine() const { return errorLine_; }

 private:
  // The read-only rule: a linked page, or a common-form page unless allowed.
  bool ReadOnlyByRule() const;
  BOOL LoadRawText(const std::string& raw);
  // Hands tokens_ to the editor: only the span that differs from what it
  // shows, which `edit` gives when the editor shows the text tokenized before.
  void ShowTokens(const std::optional<TokenEdit>& edit);
  void InsertTabSpaces();
  bool IsPageParsed() const;

  ISourceEditor* source_ = nullptr;
  IChildFrame* frame_ = nullptr;
  CTokenizedSource tokens_;
  // The editor's text changed since tokens_ were made.
  bool tokensStale_ = false;
  int errorLine_ = -1;

  bool m_bShown = false;
  int m_nPendingEchoes = 0;
  bool m_bCommitAfterLoad = false;
  std::string m_bstrErrorTextColor;
  std::string m_bstrErrorBackColor;
  bool m_bAllowAllDevicesEditing = true;
};
