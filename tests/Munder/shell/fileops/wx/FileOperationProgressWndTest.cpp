// The progress window of a long file operation, under the virtual display.
#include "shell/wx/FileOperationProgressWnd.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>

#include "WxTestSupport.h"

namespace {

using tellmar::FileOperationProgress;
using tellmar::test::Pump;

// Drives the progress window through one operation: a first step brings up the dialog and disables
// the frame, a Cancel click makes the next step return false, and End removes the dialog and
// enables the frame again. Pump runs between these stages so that pending window events are
// handled before the checks.
TEST(FileOperationProgressWnd, ShowsTheFileAndCancelStopsAtTheNextOne) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Project", wxPoint(0, 0), wxSize(400, 300));
  frame->Show();
  tellmar::CFileOperationProgressWnd window([&] { return static_cast<wxWindow*>(frame); });
  std::chrono::steady_clock::time_point now{};
  // Every reading moves the clock on by the full delay, so the first Step already shows the window
  // without real waiting.
  FileOperationProgress progress(window, [&] { return now += FileOperationProgress::kShowDelay; });

  FileOperationRequest request;
  request.kind = FileOperationKind::Copy;
  progress.Begin(request);
  EXPECT_TRUE(progress.Step("/home/ann/Site/images/logo.wbmp"));
  Pump();
  wxGenericProgressDialog* dialog = window.Window();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(dialog->GetTitle(), "Copying...");
  EXPECT_EQ(dialog->GetMessage(), "logo.wbmp\nin /home/ann/Site/images");
  EXPECT_FALSE(frame->IsEnabled()) << "the project stays still while files move";
  tellmar::test::SaveScreenshot("file-operation-progress");

  auto* cancel = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_CANCEL));
  ASSERT_NE(cancel, nullptr);
  // The click is sent straight to the button's handlers, so no pointer position or focus matters.
  wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
  click.SetEventObject(cancel);
  cancel->ProcessWindowEvent(click);
  EXPECT_FALSE(progress.Step("/home/ann/Site/images/next.wbmp"));

  progress.End();
  Pump();
  EXPECT_EQ(window.Window(), nullptr);
  EXPECT_TRUE(frame->IsEnabled());
  frame->Destroy();
  // Destroy on a top-level window defers the deletion, so events are pumped once more to let it
  // happen.
  Pump();
}

}  // namespace
