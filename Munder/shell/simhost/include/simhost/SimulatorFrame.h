// The main frame's service the simulator bars answer: a page that settled reaches the bars without the toolkit.
#pragma once

#include "model/services/MainFrame.h"

class CSimulatorBars;

/// The main frame's services as far as its simulator bars answer them: a
/// page that loaded or settled goes straight to the bars.
class CSimulatorFrame : public IMainFrame {
 public:
  void UpdateSimulators(CMunderDoc* document) final;

 protected:
  /// The frame's simulator bars once it has made them (null again before
  /// they go); no page reaches a bar before.
  void SetSimulatorBars(CSimulatorBars* bars) { bars_ = bars; }

 private:
  CSimulatorBars* bars_ = nullptr;
};
