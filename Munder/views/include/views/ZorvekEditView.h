// The editing-view base of the design and source views: change flags, commits, the read-only rule, the Edit commands, find and replace, markers.
#pragma once

#include <string>
#include <string_view>

#include "base/HResult.h"
#include "base/WinTypes.h"
#include "model/page/MunderView.h"
#include "model/services/EditView.h"
#include "model/project/ProjectSearch.h"
#include "views/EditorSeam.h"
#include "xml/Node.h"

class CCmdUI;
class CMunderDoc;
class CXmlDocument;

/// The Edit menu's commands as the views handle them.
enum class EditCommand { Cut, Copy, Paste, SelectAll, Delete, Undo, Redo, Find, Replace };

/// Bit of the enabled-command mask that stands for the clipboard and
/// selection commands; always set. The other bits are the platform's
/// formatting mask (`PlatformUI`).
inline constexpr DWORD kClipboardCommandsMask = 0x80000000;

/// The common base of a page's two views, free of any toolkit. It keeps the
/// two change flags that the page document's idle work turns into commits,
/// hands the view's text to the document (`CommitContent`,
/// `CommitSelection`), keeps the read-only flag, runs and enables the Edit
/// commands, finds and replaces text, remembers which page was activated
/// last, and moves the caret and selection markers in the page's DOM and
/// text. What it needs of the editor under the view it asks through
/// IEditorSeam (set by the derived view); the text conversions are the
/// derived views' (`GetMarkupWithMarkers`, `LoadFromXmlDocument`, ...).
///
/// Used by the user-interface thread only.
class CZorvekEditView : public IMunderView, public IEditView {
 public:
  CZorvekEditView() = default;
  ~CZorvekEditView() override;
  CZorvekEditView(const CZorvekEditView&) = delete;
  CZorvekEditView& operator=(const CZorvekEditView&) = delete;

  // -- The page and the editor ------------------------------------------------------

  /// The framework's initial update: the view shows `document` (not owned;
  /// it outlives the view), and the enabled-command mask becomes its
  /// platform's formatting mask with kClipboardCommandsMask.
  virtual void OnInitialUpdate(CMunderDoc* document);
  CMunderDoc* GetDocument() const { return document_; }
  DWORD GetEnabledCommandMask() const { return enabledCommandMask_; }
  /// The editor under the view (not owned); null while there is none, when
  /// every operation that needs it fails softly.
  IEditorSeam* GetEditor() const { return editor_; }

  /// A page's text finished loading into the editor. Derived views renew
  /// what they keep of the loaded text and extend this.
  virtual HRESULT OnDocumentComplete() { return S_OK; }

  // -- Activation -----------------------------------------------------------------

  /// The framework's view activation: when `activated` shows another page
  /// than the page activated last (one record for the whole program), that
  /// page is remembered and told (`CMunderDoc::OnActivate`).
  virtual void OnActivateView(bool activate, CZorvekEditView* activated, CZorvekEditView* deactivated);

  // -- Keyboard focus (IEditView; a derived view answers for its window) -------------

  bool IsFocusInView() override { return false; }
  void TakeFocus() override {}

  // -- What the views are -----------------------------------------------------------

  virtual BOOL IsDesignView() const { return FALSE; }
  BOOL IsSourceView() const override { return FALSE; }

  // -- Change tracking ------------------------------------------------------------

  bool IsContentChanged() const override { return contentChanged_; }
  bool IsSelectionChanged() const override { return selectionChanged_; }
  /// The user changed the content, or moved the caret or selection, since
  /// the last commit.
  void SetContentChanged() { contentChanged_ = true; }
  void SetSelectionChanged() { selectionChanged_ = true; }
  /// Set while a derived view moves the selection itself, so that its
  /// selection-change handler ignores what that causes.
  bool IsIgnoreSelectionChange() const { return ignoreSelectionChange_; }
  void SetIgnoreSelectionChange(bool ignore) { ignoreSelectionChange_ = ignore; }

  /// A key went down in the editor: every key but Tab, Shift, Ctrl, Alt and
  /// the movement keys (Page Up to the arrows) marks the content changed,
  /// unless Ctrl is held (a paste is tracked by its clipboard event). A
  /// read-only view tracks nothing.
  void TrackKeyDown(int keyCode, bool ctrl);
  /// A cut or paste the editor is about to make: marks the content changed
  /// and answers true; a read-only view answers false, and the caller
  /// cancels the event.
  bool AllowClipboardEdit();

  // -- Commits (the page document calls these at idle time) -------------------------

  /// Hands the view's text with its markers to the document as an edit.
  /// The content-changed flag clears only when a text was handed over: a
  /// read-back that failed stays pending and is tried again.
  void CommitContent() override;
  /// The same as a caret or selection move; the flag clears in every case.
  void CommitSelection() override;
  /// The text this view sent did not parse; nothing here.
  void ShowMarkupError() override {}
  /// Answers the read-only flag and changes nothing here; the design and
  /// source views set it and answer the previous value.
  BOOL SetReadOnly(BOOL readOnly) override;
  virtual BOOL IsReadOnly() const { return readOnly_ ? TRUE : FALSE; }
  /// Undo's text for the source view; nothing here.
  void ShowMarkup(const std::string& rawText) override;

  // -- Text conversions of the derived views ----------------------------------------

  /// The view's text as page mark-up (the design view converts design HTML);
  /// here TRUE with the text unchanged.
  virtual BOOL ConvertToMarkup(std::string& text);
  /// Shows a page DOM; FALSE here.
  virtual BOOL LoadFromXmlDocument(CXmlDocument* document);
  /// Shows a page text; FALSE here.
  virtual BOOL SetMarkupText(const std::string& text);
  /// The view's content as page mark-up with the caret and selection
  /// markers; FALSE here.
  virtual BOOL GetMarkupWithMarkers(std::string& out);

  // -- The Edit commands ----------------------------------------------------------

  /// Runs an Edit command: the clipboard commands in the editor, Undo and
  /// Redo in the page document (after committing what is pending here, so
  /// that the newest typing is the step undone), Find and Replace through
  /// the main window's find sheet. FALSE for Delete, which this view leaves
  /// to the frame.
  virtual BOOL OnEditCommand(EditCommand command);
  /// Sets the command's user interface: the clipboard commands through
  /// `UpdateCommandUI`, Undo and Redo by the document's history, Find and
  /// Replace always enabled.
  virtual void OnUpdateEditCommand(EditCommand command, CCmdUI& ui);
  /// The rule of the clipboard and formatting commands: a read-only view
  /// disables all but "Copy" and "SelectAll"; a command outside the
  /// enabled-command mask is disabled and unchecked; otherwise the check
  /// follows the command's value, and "Cut" and "Copy" need a selection
  /// (disabled when it cannot be read).
  void UpdateCommandUI(CCmdUI& ui, std::string_view name, DWORD mask);
  /// Runs a command of the editor by name; FALSE without an editor.
  BOOL ExecCommandByName(std::string_view name);
  /// Undoes (TRUE) or redoes (FALSE) in the page document, committing the
  /// view's pending edit first.
  void UndoRedo(BOOL undo);

  // -- Find and replace -------------------------------------------------------------

  /// Finds the next match of the request's text after the selection, asking
  /// to go on from the top at the end; replaces the selected match first
  /// (SEARCH_REPLACE) or every match (SEARCH_REPLACE_ALL). Beeps when the
  /// text is empty, there is no selection or nothing is found. A read-only
  /// view only finds. TRUE when a match was found or replaced.
  virtual BOOL FindText(const CSearchRequest& request);

  // -- Markers in the page's DOM and text -------------------------------------------

  /// Moves the page DOM's caret marker (made when there is none) relative to
  /// `node`: 0 before it, 1 as its first child, 2 as its last child, 3 after
  /// it; then drops the selection markers. FALSE when the marker could not
  /// be found, made or moved. Only the DOM changes: the caller commits it.
  BOOL PlaceCaretMarker(const tellmar::xml::Node& node, int where);
  /// Takes the selection markers out of the page DOM; with `collapse` the
  /// caret takes the selection's start.
  void ClearSelectionMarkers(BOOL collapse);
  /// Puts `markup` into the page text at the caret marker, or in place of
  /// the text between the selection markers (which then enclose it), and
  /// hands the text to the document as an edit. With `validate` the text
  /// must parse and validate (a page in the common form only when it
  /// validated before), or nothing changes and FALSE is returned. With `select` a caret marker
  /// becomes selection markers around the mark-up, so the next load selects it.
  /// Into `page` in place of the page text when given (a text the page has
  /// not committed yet, which the edit then commits with the mark-up).
  BOOL InsertMarkupAtCaret(const std::string& markup, BOOL validate, BOOL select = FALSE,
                           const std::string* page = nullptr);
  /// Removes the line ends right after the caret marker, or right after the
  /// start marker and right before the end marker.
  static void TrimMarkerLineBreaks(std::string& text);

 protected:
  /// After a load: the active view of the active page window takes the
  /// keyboard focus when the focus is not already inside it, so that a
  /// reload leaves the user typing into the page.
  static void FocusActiveView();

  /// The derived view hands over its editor (not owned).
  void SetEditor(IEditorSeam* editor) { editor_ = editor; }
  /// Sets the read-only flag for the derived views' SetReadOnly.
  void SetReadOnlyFlag(bool readOnly) { readOnly_ = readOnly; }
  void ClearContentChanged() { contentChanged_ = false; }
  void ClearSelectionChanged() { selectionChanged_ = false; }

 private:
  BOOL Commit(int kind);
  // Whether `text` parses as the page's (its base URL for the DTD) and, with `dtd`, validates.
  bool ParsesValid(const std::string& text, bool dtd = true) const;
  // Find and replace (ZorvekEditViewFind.cpp).
  bool IsMatch(const EditSpan& range, const std::string& text, unsigned flags);
  int FindNext(const EditSpan& range, const std::string& text, unsigned flags);
  BOOL ReplaceAll(const std::string& text, const std::string& replacement, unsigned flags);

  CMunderDoc* document_ = nullptr;
  IEditorSeam* editor_ = nullptr;
  DWORD enabledCommandMask_ = 0;
  bool ignoreSelectionChange_ = false;
  bool readOnly_ = false;
  bool selectionChanged_ = false;
  bool contentChanged_ = false;
};
