// The device check list of the New Project and Select Devices dialogs: lines, check states, the all-devices rule and the result.
#pragma once

#include <string>
#include <vector>

class CSpecificDeviceInfo;

namespace tellmar {

/// A line's check state.
enum class DeviceCheck { Unchecked = 0, Checked = 1, Indeterminate = 2 };

struct DeviceLine {
  const CSpecificDeviceInfo* record = nullptr;
  std::string text;
  DeviceCheck check = DeviceCheck::Unchecked;
  bool enabled = true;
};

/// The device list's rules without the window: the dialogs show `Lines()`
/// and report the user's changes here.
class DeviceChoice {
 public:
  /// One line per template, in order. With `existingNames` (the Select
  /// Devices form) a line named like an existing device node shows
  /// indeterminate and disabled, and an existing all-devices node turns the
  /// all-devices rule off.
  DeviceChoice(const std::vector<const CSpecificDeviceInfo*>& templates, const std::vector<std::string>* existingNames);

  const std::vector<DeviceLine>& Lines() const { return lines_; }
  /// The line of the all-devices template (the last one), or -1.
  int AllDevicesLine() const { return allDevicesLine_; }

  /// The user set line `index` to `check`; the all-devices rule follows.
  void SetCheck(int index, DeviceCheck check);
  /// OK is enabled when at least one line is checked.
  bool CanFinish() const { return checked_ > 0; }
  /// Delete: a selected line holds a template of the user's own; Change:
  /// exactly one selected line, and it does.
  bool CanDelete(const std::vector<int>& selection) const;
  bool CanChange(const std::vector<int>& selection) const;

  /// A template added by the user: an unchecked line at the end.
  void AddLine(const CSpecificDeviceInfo* record);
  /// The line of a changed template takes its new name.
  void UpdateLine(int index);
  void RemoveLine(int index);

  /// The chosen templates: every checked or indeterminate line in order,
  /// without the existing device nodes.
  std::vector<const CSpecificDeviceInfo*> Result() const;

 private:
  void FindAllDevicesLine();
  void ApplyRule();
  bool IsOwn(int index) const;

  std::vector<DeviceLine> lines_;
  std::vector<std::string> existing_;
  bool selectForm_ = false;
  bool projectHasAllDevices_ = false;
  int allDevicesLine_ = -1;
  int checked_ = 0;
};

}  // namespace tellmar
