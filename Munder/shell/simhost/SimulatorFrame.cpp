// The main frame's service the simulator bars answer: a page that settled reaches the bars without the toolkit.
#include "simhost/SimulatorFrame.h"

#include "simhost/SimulatorBars.h"

void CSimulatorFrame::UpdateSimulators(CMunderDoc* document) {
  if (bars_ != nullptr) bars_->UpdateSimulators(document);
}
