// The main frame's side of the simulator bars: the Simulators menu, showing and hiding bars, feeding them pages, per-project layout.
#include "simhost/SimulatorBars.h"

#include <algorithm>
#include <strings.h>

#include "model/catalogue/Catalogue.h"
#include "model/catalogue/PlatformMap.h"
#include "model/catalogue/SimulatorMap.h"
#include "model/project/ProjectSettings.h"

CSimulatorBars::~CSimulatorBars() = default;

// Command ids run on across the platforms, while the number in an item's text restarts in each. If
// the first group has three items, the second begins with id kFirstCommand + 3 and the text "&1 ".
// Build the menu before making bars, because bars_ is keyed by these ids. The catalogue is kept by
// pointer and must outlive its use here.
const std::vector<SimulatorMenuGroup>& CSimulatorBars::BuildSimulatorsMenu(const CCatalogue& catalogue) {
  catalogue_ = &catalogue;
  menu_.clear();
  int next = kFirstCommand;
  const CPlatformMap& platforms = catalogue.GetPlatforms();
  CatalogPosition position = platforms.GetFirstChildPosition();
  while (position != 0 && next <= kLastCommand) {
    std::string key;
    const CCatalogNode* platform = nullptr;
    // Moves `position` on, so the `continue` statements below cannot repeat a platform.
    platforms.GetNextChild(position, &key, &platform);
    if (!platform) continue;
    const CSimulatorList* list = catalogue.GetSimulators().Find(platform->GetId(), FALSE);
    if (!list || list->GetSimulators().empty()) continue;
    std::vector<const CSimulatorInfo*> sorted;
    for (const auto& simulator : list->GetSimulators()) sorted.push_back(simulator.get());
    // Sorts pointers and leaves the catalogue's own order alone. The comparison is case-sensitive
    // ("Zeta" before "alpha"), and equal names keep their catalogue order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const CSimulatorInfo* a, const CSimulatorInfo* b) {
      return a->GetDisplayName() < b->GetDisplayName();
    });
    SimulatorMenuGroup group{platform->GetDisplayName(), {}};
    for (std::size_t i = 0; i < sorted.size() && next <= kLastCommand; ++i) {
      group.items.push_back({next++, "&" + std::to_string(i + 1) + " " + sorted[i]->GetDisplayName(), sorted[i]});
    }
    if (!group.items.empty()) menu_.push_back(std::move(group));
  }
  return menu_;
}

// The pointer leads into menu_ and is good only until the menu is built again.
const SimulatorMenuItem* CSimulatorBars::FindCommand(int commandId) const {
  for (const SimulatorMenuGroup& group : menu_) {
    for (const SimulatorMenuItem& item : group.items) {
      if (item.commandId == commandId) return &item;
    }
  }
  return nullptr;
}

// Matches by address, not by name. 0 means the menu has no such simulator, and ShowSimulator then
// gives up.
int CSimulatorBars::CommandOf(const CSimulatorInfo* simulator) const {
  for (const SimulatorMenuGroup& group : menu_) {
    for (const SimulatorMenuItem& item : group.items) {
      if (item.simulator == simulator) return item.commandId;
    }
  }
  return 0;
}

CSimulatorBar* CSimulatorBars::Bar(int commandId) const {
  const auto it = bars_.find(commandId);
  return it == bars_.end() ? nullptr : it->second.get();
}

// Goes by what the dock shows, not by the wanted flag, which stays set while OnViewSimulators
// hides a bar.
bool CSimulatorBars::IsSimulatorChecked(int commandId) {
  CSimulatorBar* bar = Bar(commandId);
  return bar && dock_.IsBarVisible(*bar);
}

void CSimulatorBars::OnSimulatorCommand(int commandId) {
  const SimulatorMenuItem* item = FindCommand(commandId);
  if (!item) return;
  (void)ShowSimulator(item->simulator, !IsSimulatorChecked(commandId));
}

// A bar is made on first use, even when `show` is false, and hiding it does not destroy it. Null
// means the simulator is not in the menu or its window could not be created.
CSimulatorBar* CSimulatorBars::ShowSimulator(const CSimulatorInfo* simulator, bool show) {
  const int commandId = CommandOf(simulator);
  if (commandId == 0) return nullptr;
  CSimulatorBar* bar = Bar(commandId);
  if (!bar) {
    auto made = std::make_unique<CSimulatorBar>(simulator, commandId);
    // The bar enters bars_ only once its window exists, so after a failure the next command starts
    // afresh.
    if (!dock_.CreateBarWindow(*made)) return nullptr;
    bar = made.get();
    bars_[commandId] = std::move(made);
  }
  // Showing one simulator while all are hidden brings back only that one.
  if (show && !simulatorsShown_) ClearSimulatorWanted();
  // Has to follow ClearSimulatorWanted, which resets this bar's flag too.
  bar->SetWanted(show);
  ShowSimulatorBar(*bar, show);
  return bar;
}

// Leaves the wanted flag alone, so OnViewSimulators can hide bars and still know which to bring
// back. A bar being shown is fed at once, because UpdateSimulators passes over hidden ones.
void CSimulatorBars::ShowSimulatorBar(CSimulatorBar& bar, bool show) {
  dock_.ShowBarWindow(bar, show);
  dock_.CheckMenuItemBoth(bar.CommandId(), show);
  if (show) {
    if (CMunderDoc* document = dock_.GetActiveDocument()) bar.ShowDocument(document);
  }
}

void CSimulatorBars::OnBarClosed(CSimulatorBar& bar) {
  dock_.CheckMenuItemBoth(bar.CommandId(), false);
  // Without this the next OnViewSimulators would count the closed bar among those to show again.
  bar.SetWanted(false);
}

void CSimulatorBars::ClearSimulatorWanted() {
  for (auto& [id, bar] : bars_) bar->SetWanted(false);
  simulatorsShown_ = true;
}

// Switches all wanted bars together. With two of three bars wanted and shown, one call hides those
// two and the next shows the same two. With none wanted, no bar changes and the flag returns to
// shown.
void CSimulatorBars::OnViewSimulators() {
  const bool anyWanted =
      std::any_of(bars_.begin(), bars_.end(), [](const auto& entry) { return entry.second->IsWanted(); });
  if (!anyWanted) {
    simulatorsShown_ = true;
    return;
  }
  simulatorsShown_ = !simulatorsShown_;
  for (auto& [id, bar] : bars_) {
    if (bar->IsWanted()) ShowSimulatorBar(*bar, simulatorsShown_);
  }
}

void CSimulatorBars::UpdateSimulators(CMunderDoc* document) {
  // One feed serves the whole round, so the page is serialised once and successive bars with the
  // same publisher and folder share one transform. It ends with the round, so the next update
  // reads the page anew.
  std::optional<CPageFeed> feed;
  if (document) feed.emplace(*document);
  for (auto& [id, bar] : bars_) {
    if (dock_.IsBarVisible(*bar)) bar->ShowDocument(document, feed ? &*feed : nullptr);
  }
}

void CSimulatorBars::ClearSimulatorDisplays() {
  for (auto& [id, bar] : bars_) {
    if (bar->HasControl()) bar->ClearDisplay();
  }
}

void CSimulatorBars::ClearClosedProject() {
  // Hidden bars are cleared too, so none brings back a page of the closed project; bars that never
  // loaded skip themselves.
  for (auto& [id, bar] : bars_) bar->ClearClosedProject();
}

// Records only bars visible at the time of the call, so it has to run before they are hidden for
// closing.
void CSimulatorBars::SaveSimulatorLayout(IProjectSettings& project) {
  CSimulatorLayoutList layout;
  for (auto& [id, bar] : bars_) {
    if (!dock_.IsBarVisible(*bar)) continue;
    SimulatorBarLayout record;
    if (!dock_.GetBarPlacement(*bar, record)) continue;
    record.displayName = bar->Description()->GetDisplayName();
    // The mode is reduced to one flag: anything but kDrawScreen is restored as kDrawDevice.
    record.maxMode = bar->GetDrawMode() != CSimulatorBar::kDrawScreen;
    record.barID = id;
    layout.push_back(std::move(record));
  }
  // The layout the project holds already (none where it has none) is not
  // written again: closing a project nobody changed keeps its file's bytes.
  if (layout == project.ReadSimulatorLayout()) return;
  (void)project.WriteSimulatorLayout(layout);
}

// Records are matched by display name; the stored barID is not used. Bars without a record are
// left as they are.
void CSimulatorBars::RestoreSimulatorLayout(IProjectSettings& project) {
  const CSimulatorLayoutList layout = project.ReadSimulatorLayout();
  for (const SimulatorBarLayout& record : layout) {
    CSimulatorBar* bar = FindSimulatorByName(record.displayName, true);
    if (!bar) continue;
    bar->SetDrawMode(record.maxMode ? CSimulatorBar::kDrawDevice : CSimulatorBar::kDrawScreen);
    // Applied after the draw mode, whose change reports a new draw area to the window.
    dock_.ApplyBarPlacement(*bar, record);
  }
}

// Looks only in kLayoutPlatform's list, ignoring case, and passes the first match to
// ShowSimulator, so finding a bar also shows or hides it. Null before BuildSimulatorsMenu has
// supplied a catalogue.
CSimulatorBar* CSimulatorBars::FindSimulatorByName(const std::string& name, bool show) {
  if (!catalogue_) return nullptr;
  const CSimulatorList* list = catalogue_->GetSimulators().Find(kLayoutPlatform, FALSE);
  if (!list) return nullptr;
  for (const auto& simulator : list->GetSimulators()) {
    if (strcasecmp(simulator->GetDisplayName().c_str(), name.c_str()) == 0) return ShowSimulator(simulator.get(), show);
  }
  return nullptr;
}
