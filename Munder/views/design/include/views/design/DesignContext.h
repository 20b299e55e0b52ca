// What a collaborator of the design view may reach of it: the editing component, the page document, the prompter and the few view steps its work takes.
#pragma once

#include <functional>
#include <string>

#include "model/services/Prompter.h"
#include "xml/Node.h"
#include "base/WinTypes.h"

class CMunderDoc;

namespace tellmar::htmledit {
class HtmlEditor;
}

/// The narrow context the design view hands each of its collaborators, in
/// place of the whole view. The view implements it; tests may fake it.
class IDesignContext {
 public:
  /// The editing component under the view; null before it is hosted.
  virtual tellmar::htmledit::HtmlEditor* GetEditor() = 0;
  /// The page document the view shows; null before the first update.
  virtual CMunderDoc* GetPage() = 0;
  /// Where messages and beeps go.
  virtual IPrompter& GetPrompter() = 0;
  /// The view's content handed to the page document at once, as a caret
  /// move (no undo step), so that the page's markers stand where the user's
  /// caret does.
  virtual void CommitNow() = 0;
  /// `markup` put into the page text at its caret marker, or in place of
  /// the text between its selection markers, as an edit; with `validate`
  /// only when the page still parses, with `select` selected after the load.
  /// Into `page` in place of the page text when given: the page text with a
  /// caret placed and not yet committed.
  virtual BOOL InsertMarkupAtCaret(const std::string& markup, BOOL validate, BOOL select,
                                   const std::string* page = nullptr) = 0;
  /// Moves the page DOM's caret marker relative to `node` (0 before, 1 first
  /// child, 2 last child, 3 after) and drops the selection markers.
  virtual BOOL PlaceCaretMarker(const tellmar::xml::Node& node, int where) = 0;
  /// Takes the page DOM's selection markers out; with `collapse` the caret
  /// takes the selection's start.
  virtual void ClearSelectionMarkers(BOOL collapse) = 0;
  /// The view's window becomes the active view.
  virtual void ActivateView() = 0;
  /// The view's content changed: the idle step commits it.
  virtual void MarkContentChanged() = 0;
  /// The user may not edit the view.
  virtual bool IsReadOnly() = 0;
  /// Runs `step` with the caret put under a point of the view's client
  /// area, the view taking the selection changes this causes as its own,
  /// not the user's; FALSE, without running it, when the point hits nothing.
  virtual BOOL AtClientPoint(int clientX, int clientY, const std::function<BOOL()>& step) = 0;
  /// Turns a point of the screen into one of the view's client area; unchanged without a window.
  virtual void ScreenToClientPoint(int& x, int& y) = 0;
  /// Unless the caret stands in an editable paragraph, it goes to the start
  /// of the first paragraph and the view is committed.
  virtual void EnsureCaretInParagraph() = 0;
  /// A caret move the user made since the last commit, with no edit
  /// pending, handed to the page document now.
  virtual void CommitCaretMove() = 0;
  /// The formatting commands may act: the page parses and the selection
  /// touches no atomic unit.
  virtual bool CanFormatSelection() = 0;
  /// The platform's formatting mask (with the clipboard bit).
  virtual DWORD GetFormattingMask() = 0;

 protected:
  ~IDesignContext() = default;
};
