// The demonstration tool's dialog as the tool sees it: a runner that the module's window
// code installs (and tests replace), over the ball it shakes.
#pragma once

#include <string>

namespace tellmar::mundertools {

/// The ball the dialog shows and shakes.
class EightBallDialogModel {
 public:
  /// The current answer, tags and all, as the dialog's field shows it.
  virtual std::string CurrentAnswer() const = 0;
  /// The "Shake Ball" button: a new answer at once.
  virtual void Shake() = 0;

 protected:
  ~EightBallDialogModel() = default;
};

/// How the dialog ended.
inline constexpr int kEightBallOk = 1;
inline constexpr int kEightBallCancel = 2;
/// The dialog could not be shown (no user interface in this process).
inline constexpr int kEightBallNoDialog = -1;

/// Runs the dialog ("EightBall": the answer under "Current Wisdom", a "Shake Ball" button,
/// OK and Cancel) modally over the application's active window and returns
/// kEightBallOk, kEightBallCancel (also for the close box) or kEightBallNoDialog.
using EightBallDialogRunner = int (*)(EightBallDialogModel& ball);

/// Installs the runner every EightBall uses; NULL leaves none, so the dialog cannot be shown.
void SetEightBallDialogRunner(EightBallDialogRunner runner);
EightBallDialogRunner GetEightBallDialogRunner();

}  // namespace tellmar::mundertools
