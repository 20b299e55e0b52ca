// A page window's view as the page document reaches it: commits, parse errors, editability.
#pragma once

#include <string>

#include "base/WinTypes.h"

struct IMunderTool;

/// What the page document asks of its design view and its source view. The
/// editing-view base implements it; the document never names a view class.
class IMunderView {
 public:
  virtual ~IMunderView() = default;

  /// Hands the view's text, with its caret and selection markers, to the
  /// document as an edit, and clears the view's content-changed flag.
  virtual void CommitContent() = 0;
  /// The same as a caret or selection move only; clears the
  /// selection-changed flag.
  virtual void CommitSelection() = 0;
  /// Called when the text this view sent did not parse.
  virtual void ShowMarkupError() = 0;
  /// Sets whether the user may edit the view; returns the previous setting.
  virtual BOOL SetReadOnly(BOOL readOnly) = 0;
  /// Shows a text in the page's raw form (scripts raw, the page's own
  /// DOCTYPE) with a caret marker, and hands it back to the document as an
  /// edit that records no undo step. Undo and redo send their result here
  /// when the source view is active.
  virtual void ShowMarkup(const std::string& rawText) = 0;
  /// The flags raised by typing, formatting, pastes and caret moves, which
  /// the document's idle work turns into commits.
  virtual bool IsContentChanged() const = 0;
  virtual bool IsSelectionChanged() const = 0;
};

/// A design view's tool drag: the tool object a drag of tool data over the
/// view made and left with it until the drop. The application asks every
/// design view to let go of it when the Tools Explorer starts another.
class IPendingToolHolder {
 public:
  virtual ~IPendingToolHolder() = default;
  /// Releases the pending tool object, if any, and forgets it.
  virtual void ReleasePendingTool() = 0;
};

/// What a design view offers for inserted tools: the tool object behind the
/// OBJECT element with this id, for the Properties Explorer's tool rows.
class IToolObjectFinder {
 public:
  virtual ~IToolObjectFinder() = default;
  /// TRUE with a counted reference in `*tool`; FALSE with `*tool` null.
  virtual BOOL FindToolObject(const std::string& id, IMunderTool** tool) = 0;
};
