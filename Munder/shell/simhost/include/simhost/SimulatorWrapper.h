// The simulator control as the host bar holds it: ISimulator and its drawing side, each call forwarded.
#pragma once

#include <string>

#include "com/ControlHosting.h"
#include "com/Unknown.h"
#include "interfaces/MunderLib.h"

/// Creates a simulator control by its ProgID and forwards to it. Every
/// forwarding call does nothing (0, or nothing) until InitFromFile has
/// acquired ISimulator.
class CSimulatorWrapper {
 public:
  CSimulatorWrapper() = default;
  CSimulatorWrapper(const CSimulatorWrapper&) = delete;
  CSimulatorWrapper& operator=(const CSimulatorWrapper&) = delete;
  ~CSimulatorWrapper();

  /// Creates the control registered under `progId` and hands it `site` to
  /// report what it draws again. REGDB_E_CLASSNOTREG or CO_E_CLASSSTRING for
  /// a class that is not registered; E_NOINTERFACE for an object that cannot
  /// be drawn into a surface.
  HRESULT Create(const std::string& progId, IControlSite* site);
  /// (Re)acquires ISimulator from the control, then initialises it from the
  /// skin description at `path`.
  HRESULT InitFromFile(const std::string& path);
  /// Gives the control `host` as its ISimulatorHost.
  void SetHost(IUnknown* host);
  int GetDrawAreaWidth();
  int GetDrawAreaHeight();
  void SetActive(BOOL active);
  void SelectDrawMode(int mode);
  /// Loads `source` (anything answering IStream) under `url`.
  void LoadStream(IUnknown* source, const std::string& url);
  /// The control's own answer (E_NOTIMPL from a simulator that keeps its deck).
  HRESULT ClearDisplay();
  /// Lets the control take in what it fetched in the background. True while
  /// more is on its way (a control without such work: false).
  bool DeliverFinishedWork();

  /// The control's drawing and message side; null before Create.
  IWindowlessControl* Control() const { return control_.Get(); }
  ISimulator* Simulator() const { return simulator_.Get(); }
  const CLSID& ClassId() const { return clsid_; }

 private:
  bool DrawArea(int& cx, int& cy);

  CLSID clsid_{};
  tellmar::com::ComPtr<IUnknown> unknown_;
  tellmar::com::ComPtr<IWindowlessControl> control_;
  tellmar::com::ComPtr<ISimulator> simulator_;
  tellmar::com::ComPtr<IBackgroundWork> background_;
};
