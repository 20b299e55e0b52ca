// The design view's Font command: the formatting at the selection read for the dialog, and the dialog's choice applied.
#pragma once

#include <functional>
#include <string>

#include "base/WinTypes.h"
#include "views/FontChoice.h"
#include "views/design/DesignContext.h"

/// The Font command and the font size over the editor the view's narrow
/// context gives; the context says whether it may run and gives the
/// platform's formatting mask. "Default" stands for the size the component
/// reported after the last load, which the view hands over.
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
  void Apply(const CDesignFontChoice& choice, DWORD mask);
  /// The component's font size; "Default" (any case) is GetDefaultFontSize.
  void SetFontSize(const char* size);
  /// The component's font size after the last load: what "Default" stands for.
  int GetDefaultFontSize() const { return defaultFontSize_; }
  void SetDefaultFontSize(int size) { defaultFontSize_ = size; }
  /// The Font command may run: the page parses and the selection is not in an atomic unit.
  BOOL CanShowFontDialog();
  /// The Font command: fills the dialog, runs it and applies an OK; nothing
  /// without a dialog or when it may not run.
  void OnFont();

 private:
  void Toggle(std::string_view name);

  IDesignContext& context_;
  DialogRunner dialog_;
  int defaultFontSize_ = 3;
};
