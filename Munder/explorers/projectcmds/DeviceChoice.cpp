// The device check list of the New Project and Select Devices dialogs: lines, check states, the all-devices rule and the result.
#include "explorers/DeviceChoice.h"

#include <algorithm>

#include "model/catalogue/DeviceNodeTemplates.h"

namespace tellmar {

// Holds the state behind a check list of devices and works out which ones were chosen. The
// constructor makes one line per template and locks those whose names the project already has.
// Changes by SetCheck and RemoveLine then run ApplyRule, which recounts the choice and forces the
// all-devices line once two others are checked. The position of that line is cached, so it is
// searched again whenever lines are added, renamed or removed. Result finally returns the chosen
// records that are not in the project yet.
DeviceChoice::DeviceChoice(const std::vector<const CSpecificDeviceInfo*>& templates,
                           const std::vector<std::string>* existingNames) {
  // The pointer and not the content decides the form: an empty list still selects it.
  if (existingNames != nullptr) {
    existing_ = *existingNames;
    selectForm_ = true;
  }
  for (const CSpecificDeviceInfo* record : templates) {
    DeviceLine line{record, record->GetDisplayName(), DeviceCheck::Unchecked, true};
    // Lines are matched by display name. A match is shown as indeterminate and cannot be changed.
    if (std::find(existing_.begin(), existing_.end(), line.text) != existing_.end()) {
      line.check = DeviceCheck::Indeterminate;
      line.enabled = false;
      if (record->IsAllDevices()) projectHasAllDevices_ = true;
    }
    lines_.push_back(line);
  }
  FindAllDevicesLine();
}

void DeviceChoice::FindAllDevicesLine() {
  allDevicesLine_ = -1;
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
    // With several such lines the last one wins; with none the index stays -1, which ApplyRule
    // tests for.
    if (lines_[i].record->IsAllDevices()) allDevicesLine_ = i;
  }
}

void DeviceChoice::SetCheck(int index, DeviceCheck check) {
  if (index < 0 || index >= static_cast<int>(lines_.size()) || !lines_[index].enabled) return;
  lines_[index].check = check;
  ApplyRule();
}

void DeviceChoice::ApplyRule() {
  int others = 0;
  checked_ = 0;
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
    // Disabled lines are left out, so neither devices already in the project nor a forced
    // all-devices line are counted here.
    if (lines_[i].check != DeviceCheck::Checked || !lines_[i].enabled) continue;
    ++checked_;
    if (i != allDevicesLine_) ++others;
  }
  // With the all-devices node already in the project its line is locked, and the rule must not
  // unlock it.
  if (allDevicesLine_ < 0 || (selectForm_ && projectHasAllDevices_)) return;
  DeviceLine& all = lines_[allDevicesLine_];
  // Pages of two or more devices are best kept once, in the all-devices node.
  if (others < 2) {
    all.enabled = true;
    // A line that was forced stays chosen when the force ends. With A and B checked the count is 2
    // plus the forced line, 3; unchecking B leaves A and the all-devices line, 2.
    if (all.check == DeviceCheck::Indeterminate) {
      all.check = DeviceCheck::Checked;
      ++checked_;
    }
  } else {
    // A line the user had checked was already counted in the loop above, so it is not added twice.
    if (all.check != DeviceCheck::Checked) ++checked_;  // the forced line counts as chosen
    all.check = DeviceCheck::Indeterminate;
    all.enabled = false;
  }
}

bool DeviceChoice::IsOwn(int index) const {
  return index >= 0 && index < static_cast<int>(lines_.size()) && !lines_[index].record->IsBuiltIn();
}

bool DeviceChoice::CanDelete(const std::vector<int>& selection) const {
  // One line of the user's own is enough here, while CanChange wants exactly one line selected.
  return std::any_of(selection.begin(), selection.end(), [&](int i) { return IsOwn(i); });
}

bool DeviceChoice::CanChange(const std::vector<int>& selection) const {
  return selection.size() == 1 && IsOwn(selection[0]);
}

void DeviceChoice::AddLine(const CSpecificDeviceInfo* record) {
  // The new line starts unchecked and so adds nothing to the count.
  lines_.push_back(DeviceLine{record, record->GetDisplayName(), DeviceCheck::Unchecked, true});
  FindAllDevicesLine();
}

void DeviceChoice::UpdateLine(int index) {
  if (index < 0 || index >= static_cast<int>(lines_.size())) return;
  lines_[index].text = lines_[index].record->GetDisplayName();
  FindAllDevicesLine();
}

void DeviceChoice::RemoveLine(int index) {
  if (!IsOwn(index)) return;
  lines_.erase(lines_.begin() + index);
  // Erasing shifts the lines behind it, so the cached index must be renewed before ApplyRule uses
  // it.
  FindAllDevicesLine();
  ApplyRule();
}

std::vector<const CSpecificDeviceInfo*> DeviceChoice::Result() const {
  std::vector<const CSpecificDeviceInfo*> chosen;
  for (const DeviceLine& line : lines_) {
    // Indeterminate lines pass this test on purpose: a forced all-devices line belongs in the
    // result. Those that are indeterminate because the project has them are dropped by name in the
    // next step.
    if (line.check == DeviceCheck::Unchecked) continue;
    if (std::find(existing_.begin(), existing_.end(), line.text) != existing_.end()) continue;
    chosen.push_back(line.record);
  }
  return chosen;
}

}  // namespace tellmar
