// The simulator host bar without its window: the control it holds, the page it feeds it, keys and draw modes.
#include "simhost/SimulatorBar.h"

#include "com/ComObject.h"
#include "com/Stream.h"
#include "model/catalogue/Catalogue.h"
#include "model/catalogue/SimulatorMap.h"
#include "model/catalogue/TransformerMap.h"
#include "model/page/MunderDoc.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectItem.h"
#include "model/services/Application.h"
#include "model/services/ShellServices.h"

using tellmar::com::ComPtr;

// Tells the window what the control wants drawn again.
class CSimulatorBar::Site final : public tellmar::com::ComEmbeddedObject<IControlSite> {
 public:
  explicit Site(CSimulatorBar& bar) : bar_(bar) {}
  // LoadSimulator sets window_ before it gives this site to the control, so a request made during
  // creation already reaches the window. With no window the request is dropped and still answered
  // S_OK.
  HRESULT InvalidateRect(const ControlRect* rect) override {
    if (bar_.window_) bar_.window_->InvalidateControl(rect);
    return S_OK;
  }

 private:
  CSimulatorBar& bar_;
};

namespace {

// The creation result is dropped here, so callers go by the pointer, as ShowDocument does before
// loading.
ComPtr<IStream> StreamOver(const std::string& text) {
  ComPtr<IStream> stream;
  (void)tellmar::com::CreateMemoryStream(text.data(), text.size(), stream.GetAddressOf());
  return stream;
}

// The page's DOM as the simulator reads it: its XML text in a stream, with
// the page's own DOCTYPE in place of the one it is edited with, which names
// the install folder's DTD.
ComPtr<IStream> DomStream(CMunderDoc& page) {
  std::string xml;
  if (FAILED(page.GetXmlDocument().GetXml(xml))) return {};
  page.SwitchDocType(xml, FALSE);
  return StreamOver(xml);
}

// The tests stop at the first that fails, so a document that was not created is asked nothing
// more.
bool IsParsed(CXmlDocument& xml) { return xml.IsCreated() && xml.IsRootLoaded() && xml.IsParsed() && xml.IsValid(); }

}  // namespace

// The text is kept after the first call, so bars sharing this feed cost one serialisation, and
// later edits of the page do not show in it. Each call makes a new stream, so one reader's
// position does not affect the next. A failure is not kept: the next call tries again.
ComPtr<IStream> CPageFeed::Stream() {
  if (!xml_) {
    std::string xml;
    // Written again only where the last commits changed it.
    if (FAILED(document_.GetXmlDocument().GetXmlReusing(xml))) return {};
    document_.SwitchDocType(xml, FALSE);
    xml_ = std::move(xml);
  }
  return StreamOver(*xml_);
}

// One deck is kept, for the last pair of publisher and folder. Asking for A, A, B, A therefore
// runs three transforms, and a repeated pair leaves `output` untouched.
HRESULT CPageFeed::Published(CTransformerInfo& publisher, const std::string& folder, CXmlDocument& output,
                             ComPtr<IStream>& stream) {
  stream.Reset();
  if (!published_ || published_->publisher != &publisher || published_->folder != folder) {
    // Dropped before the transform, so after a failure nothing is kept that a later call could
    // match.
    published_.reset();
    ++transforms_;
    const HRESULT hr = publisher.GetTransform().Transform(document_.GetXmlDocument(), output, folder);
    // A success code other than S_OK, such as S_FALSE, becomes E_FAIL, so a caller testing with
    // FAILED sees it too.
    if (hr != S_OK) return FAILED(hr) ? hr : E_FAIL;
    std::string xml;
    // S_OK with a null stream: the transform worked but its text could not be had. ShowDocument
    // then loads nothing.
    if (FAILED(output.GetXml(xml))) return S_OK;
    published_ = PublishedDeck{&publisher, folder, std::move(xml)};
  }
  stream = StreamOver(published_->xml);
  return S_OK;
}

CSimulatorBar::CSimulatorBar(const CSimulatorInfo* description, int commandId)
    : description_(description), commandId_(commandId), site_(std::make_unique<Site>(*this)) {}

// Defined here because destroying site_ needs the complete Site class.
CSimulatorBar::~CSimulatorBar() = default;

// Succeeds at most once: a loaded bar answers FALSE and stays as it is. loaded_ is set only after
// the control exists and has read its parameter file, and the other methods use it as their guard.
BOOL CSimulatorBar::LoadSimulator(ISimulatorBarWindow* window) {
  const std::string parameterFile = description_ ? description_->GetParameterFile() : std::string();
  if (parameterFile.empty()) {
    (void)GetPrompter().MessageBox("Couldn't find simulator config file: " + parameterFile, "", MB_OK, 0);
    return FALSE;
  }
  if (loaded_) return FALSE;
  window_ = window;
  if (FAILED(wrapper_.Create(description_->GetObjectName(), site_.get()))) return FALSE;
  if (wrapper_.InitFromFile(parameterFile) != S_OK) return FALSE;
  wrapper_.SetHost(&host_);
  loaded_ = true;
  // Comes after the control's set-up because it also asks the control for its draw area and passes
  // the size to the window.
  SetDrawMode(kDrawDevice);
  (void)transformOutput_.Create();
  return TRUE;
}

// Without a loaded, valid page the control is made inactive. Otherwise it is activated first, and
// an item that is no page then gets nothing loaded. `feed` may be null, in which case the bar
// reads the page for itself.
void CSimulatorBar::ShowDocument(CMunderDoc* document, CPageFeed* feed) {
  if (!loaded_) return;
  if (!document || !document->IsLoaded() || !IsParsed(document->GetXmlDocument())) {
    wrapper_.SetActive(FALSE);
    return;
  }
  wrapper_.SetActive(TRUE);
  CProjectItem* item = document->GetItem();
  if (!item || !(item->GetType() & kTypePage)) return;

  ComPtr<IStream> stream;
  // Such a page is first transformed by its platform's publisher, and without one nothing is
  // loaded. Other pages go to the control as their own XML.
  if (item->IsInUnpublishedDeviceNode()) {
    IApplication* app = GetShellServices().application;
    CCatalogue* catalogue = app ? app->GetCatalogue() : nullptr;
    CTransformerInfo* publisher = catalogue ? catalogue->GetPublishers().Find(item->GetPlatformID()) : nullptr;
    if (!publisher) return;
    // Declared outside the expression below so that a feed made for this one call outlives the
    // reference to it.
    std::optional<CPageFeed> own;
    CPageFeed& source = feed ? *feed : own.emplace(*document);
    if (source.Published(*publisher, item->GetParentPathWithSlash(), transformOutput_, stream) != S_OK) return;
  } else {
    stream = feed ? feed->Stream() : DomStream(*document);
  }
  if (stream) wrapper_.LoadStream(stream.Get(), item->GetFullPath());
  WatchBackgroundWork();
}

bool CSimulatorBar::DeliverFinishedWork() { return loaded_ && wrapper_.DeliverFinishedWork(); }

void CSimulatorBar::WatchBackgroundWork() {
  // Without a window nothing is delivered here. A true answer from the delivery makes the window
  // go on watching.
  if (window_ && DeliverFinishedWork()) window_->WatchBackgroundWork();
}

void CSimulatorBar::ClearClosedProject() {
  // Only a control that does not implement clearing gets an empty stream instead; any other
  // result, failures included, ends here.
  if (!loaded_ || wrapper_.ClearDisplay() != E_NOTIMPL) return;
  ComPtr<IStream> empty;
  if (SUCCEEDED(tellmar::com::CreateMemoryStream(nullptr, 0, empty.GetAddressOf())))
    wrapper_.LoadStream(empty.Get(), "");
}

void CSimulatorBar::SetDrawMode(int mode) {
  drawMode_ = mode;
  wrapper_.SelectDrawMode(mode);
  // The size is read after the mode is selected, so the window gets the area belonging to the new
  // mode.
  if (window_) window_->DrawAreaChanged(wrapper_.GetDrawAreaWidth(), wrapper_.GetDrawAreaHeight());
}

bool CSimulatorBar::PreTranslateKey(UINT message, WPARAM wParam, LPARAM lParam) {
  IWindowlessControl* control = wrapper_.Control();
  if (!loaded_ || !control) return false;
  if (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_CHAR) return false;
  // Starts at 0, so a control that leaves it alone has not used the key, and the caller may go on
  // processing it.
  LRESULT result = 0;
  (void)control->OnWindowMessage(message, wParam, lParam, &result);
  WatchBackgroundWork();  // a key may have gone to another deck
  return result != 0;
}

void CSimulatorBar::MouseMessage(UINT message, WPARAM wParam, int x, int y) {
  if (IWindowlessControl* control = wrapper_.Control()) {
    LRESULT result = 0;
    (void)control->OnWindowMessage(message, wParam, MakeMouseLParam(x, y), &result);
    // Only a button release looks for background work; other mouse messages are just passed on.
    if (message == WM_LBUTTONUP) WatchBackgroundWork();
  }
}

void CSimulatorBar::Draw(const ControlSurface& surface, const ControlRect& bounds) {
  if (IWindowlessControl* control = wrapper_.Control()) (void)control->Draw(&surface, &bounds);
}
