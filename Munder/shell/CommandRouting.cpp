// Commands and their updates: the handler maps of command targets and the route a command takes through them.
#include "shell/CommandRouting.h"

#include <map>

#include "shell/FrameCommands.h"

namespace shell {

// Holds each target's handlers as a list of id ranges and passes a command along a route of
// targets until one takes it. Route asks the focus route first and then the standard route, in one
// of three modes: Update lets a target set the command's state, Query asks whether a run handler
// exists, and Run calls it. Execute runs a command only after IsEnabled has put it through Update
// with a probe. The routing_ flag tells a nested Route call from an outer one.
BOOL CCmdTarget::OnCmdMsg(UINT id, CmdMode mode, CCmdUI* update) {
  for (const Entry& entry : entries_) {
    if (id < entry.first || id > entry.last) continue;
    switch (mode) {
      case CmdMode::Query:
        if (entry.run) return TRUE;
        break;
      case CmdMode::Run:
        if (entry.run) {
          entry.run(id);
          return TRUE;
        }
        break;
      case CmdMode::Update:
        // An entry holds a run handler or an update handler, so an entry of the other kind is
        // passed over and the search goes on. Among entries of the right kind, the one registered
        // first wins.
        if (entry.update && update) {
          entry.update(*update);
          return TRUE;
        }
        break;
    }
  }
  return FALSE;
}

void CCmdTarget::OnCommand(UINT id, std::function<void()> handler) {
  OnCommandRange(id, id, [handler = std::move(handler)](UINT) { handler(); });
}

void CCmdTarget::OnCommandRange(UINT first, UINT last, Handler handler) {
  entries_.push_back({first, last, std::move(handler), {}});
}

void CCmdTarget::OnUpdate(UINT id, UpdateHandler handler) { OnUpdateRange(id, id, std::move(handler)); }

void CCmdTarget::OnUpdateRange(UINT first, UINT last, UpdateHandler handler) {
  entries_.push_back({first, last, {}, std::move(handler)});
}

// Collects targets in ancestry order up to the main frame, which is not added itself.
std::vector<CCmdTarget*> FocusRoute(const std::vector<RouteWindow>& ancestry) {
  std::vector<CCmdTarget*> route;
  for (const RouteWindow& window : ancestry) {
    if (window.isMainFrame) return route;
    if (window.target) route.push_back(window.target);
    if (window.isControlBar) {
      // The bar is the last one asked; the main frame must still be above it.
      for (const RouteWindow& above : ancestry) {
        if (above.isMainFrame) return route;
      }
      return {};
    }
  }
  return {};  // the focus lies in another top-level window
}

BOOL CCommandRouter::Route(UINT id, CmdMode mode, CCmdUI* update, const std::vector<CCmdTarget*>& focusRoute,
                           const std::vector<CCmdTarget*>& standardRoute) {
  // A handler that routes again from inside a route reaches the standard route only, so a focus
  // target that sends the command back here is not asked a second time.
  const bool reentered = routing_;
  routing_ = true;
  BOOL handled = FALSE;
  if (!reentered) {
    for (CCmdTarget* target : focusRoute) {
      if ((handled = target->OnCmdMsg(id, mode, update))) break;
    }
  }
  if (!handled) {
    for (CCmdTarget* target : standardRoute) {
      if ((handled = target->OnCmdMsg(id, mode, update))) break;
    }
  }
  // Restoring the earlier value, not false, keeps the flag set for the outer call.
  routing_ = reentered;
  return handled;
}

namespace {

// Records what an update decided, for a command that has no menu item at hand.
class EnableProbe final : public CCmdUI {
 public:
  explicit EnableProbe(UINT id) : id_(id) {}
  UINT GetId() const override { return id_; }
  IMenuItems* GetSubMenu() override { return nullptr; }
  void Enable(bool enable) override { enabled_ = enable; }
  void SetCheck(bool) override {}
  void SetText(const std::string&) override {}
  bool enabled() const { return enabled_; }

 private:
  UINT id_;
  // Starts true, so an update handler that sets only a check mark or a text leaves the command
  // enabled.
  bool enabled_ = true;
};

}  // namespace

void CCommandRouter::Update(CCmdUI& update, const std::vector<CCmdTarget*>& focusRoute,
                            const std::vector<CCmdTarget*>& standardRoute) {
  const UINT id = update.GetId();
  if (IsCommandWithoutHandler(id)) {
    update.Enable(false);
    return;
  }
  if (Route(id, CmdMode::Update, &update, focusRoute, standardRoute)) return;
  // No update handler took the command, so it is enabled exactly when some target could run it.
  update.Enable(Route(id, CmdMode::Query, nullptr, focusRoute, standardRoute) != FALSE);
}

bool CCommandRouter::IsEnabled(UINT id, const std::vector<CCmdTarget*>& focusRoute,
                               const std::vector<CCmdTarget*>& standardRoute) {
  EnableProbe probe(id);
  Update(probe, focusRoute, standardRoute);
  return probe.enabled();
}

BOOL CCommandRouter::Execute(UINT id, const std::vector<CCmdTarget*>& focusRoute,
                             const std::vector<CCmdTarget*>& standardRoute) {
  if (id == 0 || !IsEnabled(id, focusRoute, standardRoute)) return FALSE;
  return Route(id, CmdMode::Run, nullptr, focusRoute, standardRoute);
}

void SetMenuTextWithName(CCmdUI& update, const std::string* name) {
  IMenuItems* popup = update.GetSubMenu();
  if (!popup) return;
  // Keeps the first text seen for each id, because SetText replaces the '[' that later calls still
  // need.
  static std::map<UINT, std::string> firstTexts;
  auto [it, added] = firstTexts.try_emplace(update.GetId());
  if (added) it->second = popup->GetItemText(update.GetId());
  update.SetText(MenuTextWithName(it->second, name));
}

}  // namespace shell
