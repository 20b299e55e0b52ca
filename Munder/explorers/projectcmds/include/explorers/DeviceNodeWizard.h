// The New Device Node wizard's steps: platform family, device, specific device and name, over pages the caller shows.
#pragma once

#include <string>
#include <vector>

class CCatalogNode;
class CPlatformMap;
class CSimulatorMap;
class CSpecificDeviceInfo;

namespace tellmar {

/// The answer of a wizard page that went back a step.
inline constexpr int kWizardBack = 1016;

/// The two pages of the wizard; the wx pages, or a script in tests.
class IDeviceNodeWizardPages {
 public:
  virtual ~IDeviceNodeWizardPages() = default;
  /// The list page: one line per entry (PlatformLineText), the line equal to
  /// `preselect` (case ignored) selected. IDOK with `chosen` set, IDCANCEL or
  /// kWizardBack.
  virtual int RunPlatformPage(const std::vector<const CCatalogNode*>& entries, const CCatalogNode*& chosen,
                              const std::string& prompt, const std::string& preselect, bool backEnabled,
                              bool showSpecificNames) = 0;
  /// The name page; on IDOK `name` is the text typed (at least one character).
  virtual int RunNamePage(std::string& name) = 0;
};

/// A list page's line for `entry`: its SpecificName when asked for and not
/// empty, else its DisplayName.
std::string PlatformLineText(const CCatalogNode& entry, bool showSpecificNames);

/// Fills a device-node template in up to four steps. Nothing is written to
/// the record unless the wizard ends with Finish.
class CDeviceNodeWizard {
 public:
  CDeviceNodeWizard(const CPlatformMap& platforms, const CSimulatorMap& simulators, IDeviceNodeWizardPages& pages)
      : platforms_(platforms), simulators_(simulators), pages_(pages) {}

  /// The record to fill; `existing` when an existing template is edited (its
  /// choices are preselected and its name proposed).
  void SetDevice(CSpecificDeviceInfo* record, bool existing) {
    record_ = record;
    existing_ = existing;
  }
  /// IDOK when the record was filled; else the answer that ended the wizard
  /// (IDCANCEL, or kWizardBack on the first page).
  int Run();

 private:
  std::vector<const CCatalogNode*> Children(const CCatalogNode& node) const;
  std::string DevicePreselect() const;

  const CPlatformMap& platforms_;
  const CSimulatorMap& simulators_;
  IDeviceNodeWizardPages& pages_;
  CSpecificDeviceInfo* record_ = nullptr;
  bool existing_ = false;
};

}  // namespace tellmar
