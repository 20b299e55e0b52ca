// A page window's editing view as the frames hand it out: focus and which view it is.
#pragma once

#include "base/WinTypes.h"

/// The design view or the source view of a page window, as the main frame and
/// the child frame hand it out and take it. The editing-view base implements
/// it; a view compares it with itself, and the views and the shell call these.
class IEditView {
 public:
  virtual ~IEditView() = default;

  /// The keyboard focus is in the view's window or a window inside it.
  virtual bool IsFocusInView() = 0;
  /// The view's window takes the keyboard focus, unless the focus is in a
  /// window outside the main window (a dialog, the find sheet).
  virtual void TakeFocus() = 0;
  /// TRUE for the source view.
  virtual BOOL IsSourceView() const = 0;
};
