// While a tool script runs long: the program's windows repaint and answer the desktop, show
// themselves busy, and take no input until it ends.
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <optional>

#include "mundertools/ScriptHost.h"

namespace {

class ScriptWaitWindows final : public tellmar::mundertools::ScriptWait {
 public:
  void Pump() override {
    if (!wxTheApp || !wxTheApp->IsGUI() || !wxEventLoopBase::GetActive()) return;
    if (!disabled_) {
      // Disabled windows take no clicks, keys, drops or close requests: nothing can change
      // the page or end the program under the running script.
      disabled_.emplace();
      wxBeginBusyCursor();
    }
    // Paint, size and window-manager events only; input waits for the script's end.
    wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_UI);
  }

  void Done() override {
    if (!disabled_) return;
    wxEndBusyCursor();
    disabled_.reset();
  }

 private:
  std::optional<wxWindowDisabler> disabled_;
};

ScriptWaitWindows g_windows;

// Installed when the module is loaded.
[[maybe_unused]] const bool kInstalled = (tellmar::mundertools::SetScriptWait(&g_windows), true);

}  // namespace
