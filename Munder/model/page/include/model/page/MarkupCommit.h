// How a changed page text enters the page document: undo steps, re-parse, the views brought up to date.
#pragma once

#include <cstdint>
#include <string>

#include "base/HResult.h"
#include "base/WinTypes.h"

class CUndoStore;
class IMunderView;

/// What a commit of the page text needs of the page document. The document
/// implements it; the views stay behind IMunderView.
class IMarkupPage {
 public:
  virtual ~IMarkupPage() = default;

  /// The raw form of a page text: as the source view shows it when that view
  /// sent it, otherwise with its script blocks decoded and the page's own
  /// DOCTYPE put back. Markers stay.
  virtual std::string RawForm(const std::string& text, IMunderView* sender) = 0;
  /// Undo's text (raw, with a caret marker) made ready for the design view:
  /// script blocks encoded, the editing DOCTYPE put in.
  virtual std::string EditingForm(const std::string& raw) = 0;
  /// Stores `text` as the page text and parses it into the page's DOM,
  /// validating unless the page is in the common form.
  virtual HRESULT StoreAndParse(const std::string& text) = 0;
  /// The last parse made a DOM with a root element: the text is well-formed,
  /// valid or not.
  virtual bool IsWellFormed() = 0;
  /// The DOM as the page text: the current text changed only where the
  /// DOM reads differently from it.
  virtual bool GetDomMarkup(std::string& out) = 0;
  /// Every view but `sender` shows the page text again.
  virtual void UpdateAllViews(IMunderView* sender, std::intptr_t hint, void* hintObject) = 0;
  virtual void ScheduleRefresh() = 0;
  virtual void ClearPropertiesExplorer() = 0;
  virtual IMunderView* GetDesignView() const = 0;
  /// The application's active view is this page's design view.
  virtual bool IsDesignViewActive() = 0;
  /// Hands a text to the source view, which shows it and gives it back as an
  /// edit that records no step.
  virtual void SendToSourceView(const std::string& raw) = 0;
  virtual void SetModified(BOOL modified) = 0;
};

/// The kind of a commit: an edit of the content, a caret or selection move
/// only, or a caret marker put into the text as it was loaded (nothing else
/// changed), which a selection commit stands in for once the text changed.
enum MarkupKind : int { kMarkupEdit = 0, kMarkupSelection = 1, kMarkupCaretInLoadedText = 2 };

/// The one way a page's text changes, whoever changes it, with undo and redo
/// over the raw text. Owned by the page document next to its undo store.
class CMarkupCommit {
 public:
  CMarkupCommit(IMarkupPage& page, CUndoStore& undo) : page_(page), undo_(undo) {}

  /// Takes `text` as the page text. An edit (kind 0) records an undo step
  /// unless `noUndo`; a selection commit (kind 1) with nothing to undo takes
  /// the text as the new undo base (and forgets the redo steps). A caret in
  /// the loaded text (kind 2) gets the caret into the base the load took,
  /// where a selection commit's new base would have it. The text is
  /// parsed; when it is not well-formed, the markers are taken out and it is
  /// parsed again (a marker where XML allows none). Well-formed (valid or
  /// not): the other views are updated, the refresh scheduled, TRUE.
  /// Otherwise the sender shows the error, the design view turns read-only,
  /// the Properties Explorer empties, FALSE; the text and its step stay.
  BOOL SetMarkup(const std::string& text, IMunderView* sender, int kind, BOOL noUndo, std::intptr_t hint = 0,
                 void* hintObject = nullptr);
  /// Undoes (TRUE) or redoes (FALSE) the newest step; nothing without one.
  /// The design view takes the result when it is active, else the source view.
  void UndoRedo(BOOL undo);
  /// The DOM's changes become the page text, as an edit.
  void CommitDomChanges();
  /// The undo base was just taken from the page text as loaded.
  void MarkTextLoaded() { loadedText_ = true; }

 private:
  // Whether a caret commit in the loaded text keeps the base: the base is
  // still that text and nothing is on either stack.
  bool KeepsLoadedBase() const;

  IMarkupPage& page_;
  CUndoStore& undo_;
  // No commit but caret ones since the load: the base is the page text.
  bool loadedText_ = false;
};
