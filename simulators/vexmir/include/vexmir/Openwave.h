// The first simulator's control: a simulator control that behaves like the Openwave phone browser.
#pragma once

#include <string>

#include "simcommon/BrowserEngine.h"
#include "simcommon/SimulatorControl.h"

/// The control's own default interface; it adds nothing to IUnknown.
struct IOpenwave : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{50D51ED0-7504-4D39-9ACC-15898AE967A1}");

 protected:
  ~IOpenwave() = default;
};

inline constexpr GUID LIBID_VEXMIRLib = tellmar::com::GuidLiteral("{2E0DC7B2-1B16-48CD-9AB2-42DDACAAAF57}");
inline constexpr IID IID_IOpenwave = IOpenwave::kIid;

/// `COpenwave`: the skin's name section switches on the second browser's
/// rules when it holds "Nokia" (in that spelling) anywhere.
class COpenwave final : public CSimulatorControl<IOpenwave> {
 public:
  static constexpr CLSID kClsid = tellmar::com::GuidLiteral("{A1F39CE2-4222-4412-9FBA-CBF37D6CCFD9}");

  COpenwave();

  /// The first simulator's own engine behind the control.
  CBrowserEngine& Browser() { return static_cast<CBrowserEngine&>(Engine()); }

 protected:
  void ReadName(const std::string& name) override;
};

namespace tellmar::com {
struct LibraryInfo;
}

namespace tellmar::vexmir {
/// VEXMIRLib's descriptor: its four classes' empty default interfaces.
const tellmar::com::LibraryInfo& Library();
}  // namespace tellmar::vexmir
