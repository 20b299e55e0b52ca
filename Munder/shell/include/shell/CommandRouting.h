// Commands and their updates: the handler maps of command targets and the route a command takes through them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/WinTypes.h"
#include "ui/CmdUI.h"

namespace shell {

/// What a command message asks of a target.
enum class CmdMode {
  Run,     ///< run the command's handler
  Update,  ///< run the command's update handler (enable, check, text)
  Query,   ///< only answer whether a command handler exists
};

/// Anything that handles commands: the frame, its bars, later the page
/// windows, views and documents. Handlers are registered by id or id range.
class CCmdTarget {
 public:
  using Handler = std::function<void(UINT id)>;
  using UpdateHandler = std::function<void(CCmdUI& update)>;

  virtual ~CCmdTarget() = default;

  /// TRUE when this target has the handler the mode asks for (and, for Run
  /// and Update, has run it).
  virtual BOOL OnCmdMsg(UINT id, CmdMode mode, CCmdUI* update);

  void OnCommand(UINT id, std::function<void()> handler);
  void OnCommandRange(UINT first, UINT last, Handler handler);
  void OnUpdate(UINT id, UpdateHandler handler);
  void OnUpdateRange(UINT first, UINT last, UpdateHandler handler);

 private:
  struct Entry {
    UINT first;
    UINT last;
    Handler run;
    UpdateHandler update;
  };
  std::vector<Entry> entries_;
};

/// One window from the keyboard focus upwards.
struct RouteWindow {
  CCmdTarget* target = nullptr;  ///< nullptr for a window that handles no command
  bool isMainFrame = false;
  bool isControlBar = false;  ///< a docking bar: the last window of the focus route
};

/// The targets of the focus route: with the main frame among `ancestry` (the
/// focus window, then each parent in turn), the windows below it, up to and
/// including the first docking bar; nothing when the focus lies outside the
/// main frame.
std::vector<CCmdTarget*> FocusRoute(const std::vector<RouteWindow>& ancestry);

/// Routes commands: the focus route first, then the standard route (the
/// active page window, its view and document, the frame, the application).
/// A command routed while another is being routed (a handler that routes
/// again) takes the standard route only.
class CCommandRouter {
 public:
  /// Runs the command by the first target that has a handler for it, unless
  /// its update leaves it disabled. FALSE when it ran nowhere.
  BOOL Execute(UINT id, const std::vector<CCmdTarget*>& focusRoute, const std::vector<CCmdTarget*>& standardRoute);
  /// Updates the command's menu item or button: the first update handler
  /// decides; without one the command is enabled exactly when some target
  /// has a handler for it.
  void Update(CCmdUI& update, const std::vector<CCmdTarget*>& focusRoute,
              const std::vector<CCmdTarget*>& standardRoute);
  /// Whether the update of `id` leaves it enabled.
  bool IsEnabled(UINT id, const std::vector<CCmdTarget*>& focusRoute, const std::vector<CCmdTarget*>& standardRoute);

 private:
  BOOL Route(UINT id, CmdMode mode, CCmdUI* update, const std::vector<CCmdTarget*>& focusRoute,
             const std::vector<CCmdTarget*>& standardRoute);

  bool routing_ = false;
};

/// Sets a menu command's text from the text it first had, with every "["
/// replaced by `name` (removed without a name). The first texts are kept per
/// command for the whole program. Nothing happens for a toolbar button.
void SetMenuTextWithName(CCmdUI& update, const std::string* name);

}  // namespace shell
