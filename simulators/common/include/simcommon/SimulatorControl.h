// What every simulator control is: ISimulator over a browser engine and a device frame, drawn into the host's surface.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "canvas/Canvas.h"
#include "com/ComObject.h"
#include "com/ControlHosting.h"
#include "interfaces/MunderLib.h"
#include "simcommon/SimulatorBrowser.h"
#include "simcommon/DeviceFrame.h"
#include "xml/Node.h"

/// A parsed skin description handed to InitFromXML: the node InitFromXML reads its sections
/// from. Objects of another kind are refused.
struct ISkinNode : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{5D0C8E41-7A2B-4C55-9E61-3F2A8B7C1D03}");
  /// Slot 3.
  virtual HRESULT GetNode(tellmar::xml::Node* node) = 0;

 protected:
  ~ISkinNode() = default;
};

/// A new ISkinNode holding `node`. E_POINTER for a null `out`.
HRESULT CreateSkinNode(const tellmar::xml::Node& node, ISkinNode** out);

/// The body of a simulator control, shared by both simulators. It reads the
/// skin description (display, parser, name, user interface, in that order),
/// loads decks through its engine, draws itself by the device frame's draw
/// mode, and turns the window messages the host forwards into browser keys:
/// the key-down of Backspace and the arrows is taken and its key-up acts;
/// every other key acts through its character message, so each key acts once.
class CSimulatorControlCore {
 public:
  /// `uninitialisedText` is what the control shows before its skin is read.
  CSimulatorControlCore(std::unique_ptr<CSimulatorBrowser> engine, std::string uninitialisedText);
  CSimulatorControlCore(const CSimulatorControlCore&) = delete;
  CSimulatorControlCore& operator=(const CSimulatorControlCore&) = delete;
  virtual ~CSimulatorControlCore();

  // ISimulator
  HRESULT InitFromStream(IStream* pstm);
  HRESULT InitFromFile(BSTR strFilename);
  HRESULT InitFromXML(IUnknown* punk);
  HRESULT SetHost(ISimulatorHost* psimhost);
  HRESULT GetDrawArea(int* pcx, int* pcy);
  HRESULT SelectDrawMode(int nDrawMode);
  virtual HRESULT ClearDisplay();
  HRESULT LoadStream(IStream* pstm, BSTR strUrl);
  HRESULT FetchURL(BSTR strUrl);

  // IWindowlessControl
  HRESULT SetSite(IControlSite* site);
  HRESULT Draw(const ControlSurface* target, const ControlRect* bounds);
  HRESULT OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  // IBackgroundWork
  HRESULT DeliverFinishedWork();

  /// Draws the control into `dc` within `bounds`, as Draw does into a surface.
  void DrawOn(tellmar::canvas::Canvas& dc, const tellmar::canvas::Rect& bounds);

  bool IsInitialised() const { return initialised_; }
  CSimulatorBrowser& Engine() { return *engine_; }
  CDeviceFrame& Frame() { return frame_; }

 protected:
  /// The text of the description's name section; nothing by default.
  virtual void ReadName(const std::string& name);
  /// Reads the sections of a description: display, parser, name and user
  /// interface, in that order. A failure leaves the control uninitialised.
  virtual HRESULT ReadSections(const tellmar::xml::Node& description);
  /// The first node `xpath` selects in the description (null for none).
  static tellmar::xml::Node Section(const tellmar::xml::Node& description, const char* xpath);
  /// Makes the device frame read the user-interface section.
  void LoadFrame(const tellmar::xml::Node& description);

 private:
  HRESULT InitFromNode(const tellmar::xml::Node& description);
  void Invalidate(const tellmar::canvas::Rect* rect);

  std::unique_ptr<CSimulatorBrowser> engine_;
  CDeviceFrame frame_;
  std::string uninitialisedText_;
  bool initialised_ = false;
  tellmar::com::ComPtr<IControlSite> site_;
};

/// A simulator control class: the COM object around the core. `OwnInterface` is the
/// control's own (empty) default interface, answered first.
template <class OwnInterface>
class CSimulatorControl : public tellmar::com::ComObject<OwnInterface, ISimulator, IWindowlessControl, IBackgroundWork>,
                          public CSimulatorControlCore {
 public:
  using CSimulatorControlCore::CSimulatorControlCore;

  HRESULT InitFromStream(IStream* pstm) override { return CSimulatorControlCore::InitFromStream(pstm); }
  HRESULT InitFromFile(BSTR strFilename) override { return CSimulatorControlCore::InitFromFile(strFilename); }
  HRESULT InitFromXML(IUnknown* punk) override { return CSimulatorControlCore::InitFromXML(punk); }
  HRESULT SetHost(ISimulatorHost* psimhost) override { return CSimulatorControlCore::SetHost(psimhost); }
  HRESULT GetPlatformId(BSTR* pstr) override { return pstr ? E_NOTIMPL : E_POINTER; }
  HRESULT GetCaps(BSTR, BSTR* pstrValue) override { return pstrValue ? E_NOTIMPL : E_POINTER; }
  HRESULT GetStatus(BSTR, BSTR* pstr) override { return pstr ? E_NOTIMPL : E_POINTER; }
  HRESULT GetComponent(BSTR, IUnknown** ppunk) override { return ppunk ? E_NOTIMPL : E_POINTER; }
  HRESULT GetDrawArea(int* pcx, int* pcy) override { return CSimulatorControlCore::GetDrawArea(pcx, pcy); }
  HRESULT SetActive(LONG) override { return E_NOTIMPL; }
  HRESULT SelectDrawMode(int nDrawMode) override { return CSimulatorControlCore::SelectDrawMode(nDrawMode); }
  HRESULT ClearDisplay() override { return CSimulatorControlCore::ClearDisplay(); }
  HRESULT LoadStream(IStream* pstm, BSTR strUrl) override { return CSimulatorControlCore::LoadStream(pstm, strUrl); }
  HRESULT LoadSource(BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT FetchURL(BSTR strUrl) override { return CSimulatorControlCore::FetchURL(strUrl); }
  HRESULT ButtonDown(LONG) override { return E_NOTIMPL; }
  HRESULT ButtonUp(LONG) override { return E_NOTIMPL; }
  HRESULT Reset(int) override { return E_NOTIMPL; }

  HRESULT SetSite(IControlSite* site) override { return CSimulatorControlCore::SetSite(site); }
  HRESULT Draw(const ControlSurface* target, const ControlRect* bounds) override {
    return CSimulatorControlCore::Draw(target, bounds);
  }
  HRESULT OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    return CSimulatorControlCore::OnWindowMessage(message, wParam, lParam, result);
  }

  HRESULT DeliverFinishedWork() override { return CSimulatorControlCore::DeliverFinishedWork(); }
};
