// The seam behind "More Colors...": the system colour dialog in the program, a scripted answer in tests.
#pragma once

#include <wx/window.h>

#include <optional>

#include "ui/ColorRef.h"

namespace tellmar::ui {

/// Runs a modal colour chooser.
class IColorChooser {
 public:
  virtual ~IColorChooser() = default;
  /// The colour chosen from `initial`, or nothing when the user cancelled.
  virtual std::optional<COLORREF> ChooseColor(wxWindow* owner, COLORREF initial) = 0;
};

/// The chooser in use: the one installed, else the system colour dialog
/// opened in full with any colour allowed.
IColorChooser& GetColorChooser();
/// Installs `chooser` (nullptr puts the system dialog back); returns the one
/// it replaces. The chooser stays the caller's.
IColorChooser* SetColorChooser(IColorChooser* chooser);

}  // namespace tellmar::ui
