// The New Device Node wizard's steps: platform family, device, specific device and name, over pages the caller shows.
#include "explorers/DeviceNodeWizard.h"

#include "model/catalogue/DeviceNodeTemplates.h"
#include "model/catalogue/PlatformMap.h"
#include "model/catalogue/SimulatorMap.h"
#include "model/services/Prompter.h"

namespace tellmar {
namespace {

// Replaces the first "%s" only: "Select which %s device" with "WAP" gives "Select which WAP
// device". The format must contain "%s", because otherwise find returns npos and replace throws
// std::out_of_range.
std::string Format(const char* format, const std::string& value) {
  std::string text = format;
  text.replace(text.find("%s"), 2, value);
  return text;
}

}  // namespace

std::string PlatformLineText(const CCatalogNode& entry, bool showSpecificNames) {
  const std::string specific = entry.GetSpecificName();
  return showSpecificNames && !specific.empty() ? specific : entry.GetDisplayName();
}

// GetNextChild moves `position` on, and a position of 0 ends the walk. The result holds pointers
// to the catalogue's own nodes, so the maps must outlive the wizard's use of them.
std::vector<const CCatalogNode*> CDeviceNodeWizard::Children(const CCatalogNode& node) const {
  std::vector<const CCatalogNode*> entries;
  for (CatalogPosition position = node.GetFirstChildPosition(); position != 0;) {
    const CCatalogNode* child = nullptr;
    node.GetNextChild(position, nullptr, &child);
    if (child != nullptr && !child->IsHidden()) entries.push_back(child);
  }
  return entries;
}

// The text must equal a line of the step 2 page, which shows specific names. A record with a
// specific device therefore preselects the simulator list's line, built with the same `true` flag;
// the device itself is preselected in step 3.
std::string CDeviceNodeWizard::DevicePreselect() const {
  if (!existing_ || record_ == nullptr) return {};
  if (record_->GetSpecificDevice().empty()) return record_->GetPlatformDisplayName(platforms_);
  const CSimulatorList* list = simulators_.Find(record_->GetPlatformId(), FALSE);
  return list != nullptr && list->GetChildCount() > 0 ? PlatformLineText(*list, true) : std::string();
}

// A loop over steps 1 to 4, in which each page either moves `step` or returns. Choices gather in
// the locals and reach the record only after the name page answers IDOK, so leaving earlier keeps
// the record as it was.
int CDeviceNodeWizard::Run() {
  if (record_ == nullptr) return IDCANCEL;
  const CCatalogNode* family = nullptr;
  const CCatalogNode* simulatorEntry = nullptr;
  std::string familyName;
  std::string platformId;
  std::string specificDevice;
  std::string nodeName;
  int step = 1;
  int backDistance = 1;
  for (;;) {
    const CCatalogNode* chosen = nullptr;
    if (step == 1) {
      const std::string preselect = existing_ ? record_->GetFamilyDisplayName(platforms_) : std::string();
      const int answer = pages_.RunPlatformPage(
          Children(platforms_), chosen, "Select the platform of the device(s) that you wish to target:", preselect,
          false, false);
      // IDOK without an entry counts as a cancel, so the caller never takes IDOK for a filled
      // record.
      if (answer != IDOK || chosen == nullptr) return answer == IDOK ? IDCANCEL : answer;
      if (chosen->GetChildCount() == 0) continue;  // a family without devices cannot be chosen
      family = chosen;
      familyName = chosen->GetDisplayName();
      platformId = chosen->GetId();
      step = 2;
    } else if (step == 2) {
      std::vector<const CCatalogNode*> entries = Children(*family);
      // The family's simulators appear as one extra line after its devices, and only when there
      // are some to choose from.
      if (const CSimulatorList* list = simulators_.Find(family->GetId(), FALSE);
          list != nullptr && list->GetChildCount() > 0) {
        entries.push_back(list);
      }
      const int answer =
          pages_.RunPlatformPage(entries, chosen, Format("Select which %s device you wish to target:", familyName),
                                 DevicePreselect(), true, true);
      if (answer == kWizardBack) {
        step = 1;
        continue;
      }
      if (answer != IDOK || chosen == nullptr) return answer == IDOK ? IDCANCEL : answer;
      platformId = chosen->GetId();
      // An entry with specific devices leads through step 3; another one skips it. `backDistance`
      // remembers which way was taken.
      if (chosen->HasSpecificDevices()) {
        simulatorEntry = chosen;
        step = 3;
        backDistance = 1;
      } else {
        nodeName = chosen->GetDisplayName();
        // The user may have picked a specific device earlier and then gone back, so the old choice
        // must not reach the record.
        specificDevice.clear();
        step = 4;
        backDistance = 2;
      }
    } else if (step == 3) {
      const std::string preselect = existing_ ? record_->GetSpecificDevice() : std::string();
      const int answer = pages_.RunPlatformPage(
          Children(*simulatorEntry), chosen, Format("Select which specific %s device you wish to target:", familyName),
          preselect, true, false);
      if (answer == kWizardBack) {
        step = 2;
        continue;
      }
      if (answer != IDOK || chosen == nullptr) return answer == IDOK ? IDCANCEL : answer;
      specificDevice = chosen->GetDisplayName();
      nodeName = specificDevice;
      step = 4;
    } else {
      std::string name = existing_ ? record_->GetDisplayName() : nodeName;
      const int answer = pages_.RunNamePage(name);
      if (answer == kWizardBack) {
        // Returns to the page that was really shown before: 4 - 1 = 3 after a specific device, 4 -
        // 2 = 2 when step 3 was skipped.
        step -= backDistance;
        continue;
      }
      if (answer != IDOK) return answer;
      if (existing_) {
        record_->Change(name, platformId, specificDevice);
      } else {
        record_->Set(name, "", platformId, specificDevice, false, false);
      }
      return IDOK;
    }
  }
}

}  // namespace tellmar
