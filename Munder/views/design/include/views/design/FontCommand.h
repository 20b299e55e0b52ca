// The design view's Font command: the formatting at the selection read for the dialog, and the dialog's choice applied.
#pragma once

#include <functional>
#include <string>

#include "base/WinTypes.h"
#include "views/FontChoice.h"
#include "views/design/DesignContext.h"

/// The Font command over the editor the view's narrow context gives; the
/// view says whether it may run and hands over the platform's formatting
/// mask and the size the component reported after the last load.
class CFontCommand {
 public:
  explicit CFontCommand(IDesignContext& context) : context_(context) {}

  /// The window adapter: runs the dialog modally; true for OK.
  using DialogRunner = std::function<bool(CDesignFontChoice&, const CFontControlStates&)>;
  void SetDialogRunner(DialogRunner runner) { dialog_ = std::move(runner); }
  /// The formatting at the selection, as the dialog opens with it; a colour
  /// the component reports as 0 (none set) is no colour.
  CDesignFontChoice ReadChoice();
  /// Which controls the dialog enables: the component's command can run and
  /// `mask` (the platform's formatting mask) allows it.
  CFontControlStates ControlStates(DWORD mask);
  /// The design body's font family and size, for the dialog's preview.
  CDesignBodyFont ReadBodyFont();
  /// Removes all character formatting from the selection, then applies what
  /// `choice` holds and `mask` allows.
  void Apply(const CDesignFontChoice& choice, DWORD mask, int defaultFontSize);
  /// The component's font size; "Default" (any case) is `defaultFontSize`.
  void SetFontSize(const char* size, int defaultFontSize);
  /// Fills the dialog, runs it and applies an OK; nothing without a dialog.
  void Run(DWORD mask, int defaultFontSize);

 private:
  void Toggle(std::string_view name);

  IDesignContext& context_;
  DialogRunner dialog_;
};
