// A page open in the program's own page-window views under a display, for the design view's benchmarks.
#include "DesignViewWindow.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "views/MunderView.h"
#include "views/SourceView.h"
#include "views/wx/MunderViewCtrl.h"
#include "views/wx/SourceViewCtrl.h"

namespace bench {

bool StartToolkit(int& argc, char** argv) {
  static const bool started = [&] {
    wxApp::SetInstance(new wxApp());
    return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
  }();
  return started;
}

DesignViewWindow::DesignViewWindow(const std::string& path) : entry_(path, "~alldevices:1.0", true) {
  // The page area of the main frame on a 1280 x 1024 screen, its two rows equal.
  frame_ = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(0, 0), wxSize(1000, 800));
  design_ = new CMunderViewCtrl(frame_);
  source_ = new CSourceViewCtrl(frame_, std::make_unique<CSourceView>());
  auto* rows = new wxBoxSizer(wxVERTICAL);
  rows->Add(design_, 1, wxEXPAND);
  rows->Add(source_, 1, wxEXPAND);
  frame_->SetSizer(rows);
  // Counted after the windows' own handlers have painted.
  design_->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
    ++designPaints_;
    event.Skip();
  });
  source_->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
    ++sourcePaints_;
    event.Skip();
  });
  frame_->Show();
  frame_->Layout();
}

DesignViewWindow::~DesignViewWindow() {
  ThePageWorld().shell->mainFrame.activeView = nullptr;
  doc_.SetFrame(nullptr);
  // The frame goes with its children at the next idle time: no window to update after it.
  frame_->Destroy();
  design_ = nullptr;
  source_ = nullptr;
  Settle();
}

CMunderView& DesignViewWindow::Design() { return design_->GetDesignView(); }
CSourceView& DesignViewWindow::Source() { return source_->GetView(); }
tellmar::htmledit::HtmlEditor& DesignViewWindow::Editor() { return design_->Editor(); }
tellmar::htmledit::HtmlLayout& DesignViewWindow::Layout() { return design_->View(); }
long DesignViewWindow::SourceLength() const { return source_->GetLength(); }

bool DesignViewWindow::Load() {
  if (!doc_.OpenEntry(&entry_, entry_.GetFullPath())) return false;
  doc_.SetClock(clock_);
  doc_.SetFrame(this);
  // The page window is the active one: the first load places the caret.
  ThePageWorld().shell->mainFrame.activeView = &Design();
  static_cast<CZorvekEditView&>(Design()).OnInitialUpdate(&doc_);
  Source().OnInitialUpdate(&doc_);
  Design().OnUpdate();
  design_->SetFocus();
  const int designBefore = designPaints_, sourceBefore = sourcePaints_;
  for (int round = 0; round < 200 && !(Design().GetState().IsCaretPlaced() && designPaints_ > designBefore &&
                                       sourcePaints_ > sourceBefore);
       ++round) {
    Settle();
    wxMilliSleep(1);
  }
  return Design().GetState().IsShowingDesign() && Design().IsDocumentComplete() &&
         Design().GetState().IsCaretPlaced() && designPaints_ > designBefore && sourcePaints_ > sourceBefore;
}

void DesignViewWindow::Type(char32_t character) {
  const auto send = [this](wxEventType type, int code, char32_t unicode) {
    wxKeyEvent key(type);
    key.m_keyCode = code;
    key.m_uniChar = static_cast<wxChar>(unicode);
    key.SetEventObject(design_);
    key.SetId(design_->GetId());
    return design_->GetEventHandler()->ProcessEvent(key);
  };
  const int code = character < 0x80 ? std::toupper(static_cast<int>(character)) : WXK_NONE;
  // A key down the window does not take comes back as a character, as the toolkit sends it.
  if (!send(wxEVT_KEY_DOWN, code, character)) send(wxEVT_CHAR, static_cast<int>(character), character);
  send(wxEVT_KEY_UP, code, character);
  Settle();
}

void DesignViewWindow::IdleSync() {
  for (int step = 0; step < 2; ++step) {
    clock_.Advance(CIdleSync::kDelayMilliseconds + 1);
    doc_.OnIdleSync();
    Settle();
  }
}

void DesignViewWindow::Settle() {
  // Bounded: the caret's blinking alone would keep a loop that waits for silence going.
  for (int round = 0; round < 10000; ++round) {
    wxTheApp->ProcessPendingEvents();
    const bool more = wxTheApp->ProcessIdle();
    if (design_ != nullptr) {
      design_->Update();
      source_->Update();
    }
    // The toolkit's own events (map, expose, the frame clock's paints): no event loop runs here.
    wxYield();
    if (!more && !wxTheApp->HasPendingEvents()) break;
  }
}

void DesignViewWindow::UpdateAllViews(IMunderView* sender, std::intptr_t, void*) {
  if (sender != &Design()) Design().OnUpdate();
  if (sender != &Source()) Source().OnUpdate();
}

IMunderView* DesignViewWindow::GetActiveView() { return &Design(); }

}  // namespace bench
