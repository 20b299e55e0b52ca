// A page document shown by a source view in a frame of its own: the base of the source view's window tests.
#pragma once

#include <wx/frame.h>
#include <wx/sizer.h>

#include <memory>
#include <utility>

#include "PageDocFixture.h"
#include "ViewTestSupport.h"
#include "WxTestSupport.h"
#include "model/page/MunderDoc.h"
#include "model/testing/FakeClock.h"
#include "views/SourceView.h"
#include "views/wx/SourceViewCtrl.h"

namespace tellmar::test {

// Puts a source view in a real window of its own for each test, bound to a fresh page document and
// a fake clock. The control takes ownership of the view, so view_ only borrows it and is valid no
// longer than the window. TearDown destroys the frame and pumps before it frees the document,
// because wxWidgets deletes a top-level window late and its view may still refer to the page.
class SourceViewWindowTest : public PageDocTest {
 protected:
  void SetUp() override {
    PageDocTest::SetUp();
    doc = std::make_unique<CMunderDoc>();
    frame_ = new wxFrame(nullptr, wxID_ANY, "source", wxPoint(0, 0), wxSize(640, 360));
    auto view = std::make_unique<CSourceView>();
    view_ = view.get();
    ctrl_ = new CSourceViewCtrl(frame_, std::move(view));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(ctrl_, 1, wxEXPAND);
    frame_->SetSizer(sizer);
    frame_->Show();
    frame_->Layout();
    doc->SetClock(clock);
    doc->SetFrame(&pageFrame);
    pageFrame.document = doc.get();
    pageFrame.views = {view_};
    pageFrame.activeView = view_;
  }
  void TearDown() override {
    frame_->Destroy();
    Pump();
    doc.reset();
    PageDocTest::TearDown();
  }

  TestPageFrame pageFrame;
  FakeClock clock;
  std::unique_ptr<CMunderDoc> doc;
  wxFrame* frame_ = nullptr;
  CSourceViewCtrl* ctrl_ = nullptr;
  CSourceView* view_ = nullptr;
};

}  // namespace tellmar::test
