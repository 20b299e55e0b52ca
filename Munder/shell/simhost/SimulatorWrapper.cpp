// The simulator control as the host bar holds it: ISimulator and its drawing side, each call forwarded.
#include "simhost/SimulatorWrapper.h"

#include "com/Activation.h"
#include "com/Bstr.h"
#include "com/Stream.h"

using tellmar::com::Bstr;

CSimulatorWrapper::~CSimulatorWrapper() {
  // Runs before the ComPtr members release the control, so one that is still referenced elsewhere
  // no longer holds this site.
  if (control_) (void)control_->SetSite(nullptr);
}

HRESULT CSimulatorWrapper::Create(const std::string& progId, IControlSite* site) {
  HRESULT hr = CLSIDFromString(progId.c_str(), &clsid_);
  if (FAILED(hr)) return hr;
  hr = CoCreateInstance(clsid_, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                        reinterpret_cast<void**>(unknown_.GetAddressOf()));
  if (FAILED(hr)) return hr;
  hr = unknown_->QueryInterface(IID_IWindowlessControl, reinterpret_cast<void**>(control_.GetAddressOf()));
  if (FAILED(hr)) return hr;
  // Work in the background is optional: a control without it never has any.
  (void)unknown_->QueryInterface(IID_IBackgroundWork, reinterpret_cast<void**>(background_.GetAddressOf()));
  // Comes last, and its result is Create's; when it fails control_ stays set, so the destructor
  // still takes the site back.
  return control_->SetSite(site);
}

// Only S_OK means more is on its way; S_FALSE, though a success code, ends the polling.
bool CSimulatorWrapper::DeliverFinishedWork() { return background_ && background_->DeliverFinishedWork() == S_OK; }

HRESULT CSimulatorWrapper::InitFromFile(const std::string& path) {
  // Dropped first, so a failed query leaves it null and the forwarding calls do nothing. If only
  // the control's own InitFromFile fails, it stays set.
  simulator_.Reset();
  if (!unknown_) return E_POINTER;
  const HRESULT hr = unknown_->QueryInterface(IID_ISimulator, reinterpret_cast<void**>(simulator_.GetAddressOf()));
  if (FAILED(hr)) return hr;
  return simulator_->InitFromFile(Bstr(path).Get());
}

void CSimulatorWrapper::SetHost(IUnknown* host) {
  if (!simulator_ || !host) return;
  tellmar::com::ComPtr<ISimulatorHost> simulatorHost;
  // Needs InitFromFile to have run. An object without ISimulatorHost leaves the control's present
  // host in place.
  if (SUCCEEDED(host->QueryInterface(IID_ISimulatorHost, reinterpret_cast<void**>(simulatorHost.GetAddressOf())))) {
    (void)simulator_->SetHost(simulatorHost.Get());
  }
}

bool CSimulatorWrapper::DrawArea(int& cx, int& cy) {
  return simulator_ && SUCCEEDED(simulator_->GetDrawArea(&cx, &cy));
}

int CSimulatorWrapper::GetDrawAreaWidth() {
  int cx = 0, cy = 0;
  // A failed call gives 0 even if the control wrote to cx before failing.
  return DrawArea(cx, cy) ? cx : 0;
}

int CSimulatorWrapper::GetDrawAreaHeight() {
  int cx = 0, cy = 0;
  return DrawArea(cx, cy) ? cy : 0;
}

void CSimulatorWrapper::SetActive(BOOL active) {
  if (simulator_) (void)simulator_->SetActive(active);
}

void CSimulatorWrapper::SelectDrawMode(int mode) {
  if (simulator_) (void)simulator_->SelectDrawMode(mode);
}

void CSimulatorWrapper::LoadStream(IUnknown* source, const std::string& url) {
  if (!simulator_ || !source) return;
  tellmar::com::ComPtr<IStream> stream;
  // A source without IStream ends here, before the control is asked to load anything.
  if (FAILED(source->QueryInterface(IStream::kIid, reinterpret_cast<void**>(stream.GetAddressOf())))) return;
  (void)simulator_->LoadStream(stream.Get(), Bstr(url).Get());
}

// Unlike the void calls, a missing ISimulator is reported here, as E_POINTER.
HRESULT CSimulatorWrapper::ClearDisplay() { return simulator_ ? simulator_->ClearDisplay() : E_POINTER; }
