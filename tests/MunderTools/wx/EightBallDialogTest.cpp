// The demonstration tool's dialog under a virtual display: the tool made from the registered
// module, its dialog shaken, cancelled and accepted as a user would, and photographed.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "TempDir.h"
#include "ToolsModule.h"
#include "XWindowProbe.h"
#include "com/Activation.h"
#include "com/Bstr.h"
#include "interfaces/MunderLib.h"
#include "registry/RegistryHives.h"

namespace {

using tellmar::com::Bstr;
using tellmar::com::ComPtr;

// Plays the user of a modal wxWidgets dialog from inside the dialog's own event loop. The
// environment starts the toolkit once before the tests and cleans it up after them. Each test
// makes the tool from the registered module and calls Activate, which queues its callbacks before
// ActivateTool blocks; they find the dialog, click its buttons and note the answer shown. The
// result code and the mark-up read afterwards tell whether that answer was kept.
class WxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static char name[] = "mundertools_gui_tests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    // Set before wxEntryStart, so the toolkit uses this object as the application. wxEntryCleanup
    // deletes it.
    wxApp::SetInstance(new wxApp());
    ASSERT_TRUE(wxEntryStart(argc, argv));
    ASSERT_TRUE(wxTheApp->CallOnInit());
  }
  void TearDown() override { wxEntryCleanup(); }
};

// Registered during static initialisation, before the tests run. Googletest owns the object and
// deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// These ids must equal those the module gives its dialog's controls, since FindWindow searches by
// them.
constexpr int kShakeButton = 201;
constexpr int kAnswerField = 202;

wxDialog* ShownDialog() {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(window);
    // The shown state is checked too, because a closed dialog can stay in the list until it is
    // destroyed.
    if (dialog && dialog->IsShown() && dialog->GetTitle() == "EightBall") return dialog;
  }
  return nullptr;
}

std::string AnswerShown(wxDialog* dialog) {
  auto* field = dynamic_cast<wxStaticText*>(dialog->FindWindow(kAnswerField));
  return field ? field->GetLabel().utf8_string() : "<no field>";
}

// The event is handled before this returns, so a changed label can be read straight after the
// call.
void Click(wxDialog* dialog, int id) {
  wxWindow* button = dialog->FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  wxCommandEvent event(wxEVT_BUTTON, id);
  event.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(event);
}

class EightBallDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TELLMAR_CONFIG_DIR", config_.Str().c_str(), 1);
    tellmar::test::MakeFromToolsModule("MunderTools.EightBall.1", IID_IMunderTool,
                                       reinterpret_cast<void**>(tool_.ReleaseAndGetAddressOf()));
  }
  void TearDown() override { tellmar::RegistryReset(); }

  std::string Markup() {
    Bstr markup;
    EXPECT_EQ(tool_->GetMarkup(nullptr, nullptr, markup.Out()), S_OK);
    return markup.Str();
  }

  // Activates the tool; `user` runs once the dialog is up, `late` a little later, after it
  // has painted. A dialog still open after that is cancelled, so the test cannot hang.
  HRESULT Activate(std::function<void(wxDialog*)> user, std::function<void(wxDialog*)> late) {
    // Destroying the timer stops it, so it cannot fire into this frame after Activate returns.
    wxTimer later;
    later.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (wxDialog* dialog = ShownDialog()) {
        late(dialog);
        // The late callback may have closed the dialog already, and EndModal is valid only while
        // it runs modally.
        if (ShownDialog() == dialog) dialog->EndModal(wxID_CANCEL);
      }
    });
    // Queued before ActivateTool, which does not return until the dialog closes; the modal loop
    // then runs it.
    wxTheApp->CallAfter([&] {
      wxDialog* dialog = ShownDialog();
      EXPECT_NE(dialog, nullptr) << "the dialog did not open";
      if (dialog) user(dialog);
      later.StartOnce(400);
    });
    VARIANT_BOOL detach = VARIANT_FALSE;
    HRESULT hr = tool_->ActivateTool(nullptr, &detach);
    EXPECT_EQ(detach, VARIANT_FALSE);
    return hr;
  }

  tellmar::testing::TempDir config_{"eightball-gui"};
  ComPtr<IMunderTool> tool_;
};

TEST_F(EightBallDialog, ShakingThriceAndCancellingKeepsTheFormerAnswer) {
  const std::string before = Markup();
  std::vector<std::string> shown;
  std::string shot = (std::filesystem::path(TELLMAR_BINARY_DIR) / "screenshots" / "eightball-dialog.png").string();
  bool photographed = false;
  HRESULT hr = Activate(
      [&](wxDialog* dialog) {
        // One entry before the shakes and one after each of the three make the four expected
        // below.
        shown.push_back(AnswerShown(dialog));
        for (int i = 0; i < 3; ++i) {
          Click(dialog, kShakeButton);
          shown.push_back(AnswerShown(dialog));
        }
      },
      [&](wxDialog* dialog) {
        std::filesystem::create_directories(std::filesystem::path(shot).parent_path());
        tellmar::test::XWindowProbe probe;
        // Without a connection the wait is skipped. The dialog is cancelled whether or not the
        // picture succeeds.
        unsigned long window = probe.Connected() ? probe.WaitForWindow("EightBall", std::chrono::seconds(30)) : 0;
        photographed = window != 0 && probe.SavePng(window, shot);
        Click(dialog, wxID_CANCEL);
      });
  EXPECT_EQ(hr, S_FALSE);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown.front(), before);
  EXPECT_EQ(Markup(), before);
  EXPECT_TRUE(photographed) << shot;
}

TEST_F(EightBallDialog, OkInsertsTheAnswerOnScreen) {
  std::string shown;
  HRESULT hr = Activate([&](wxDialog* dialog) { Click(dialog, kShakeButton); },
                        [&](wxDialog* dialog) {
                          // Read before the click, which closes the dialog.
                          shown = AnswerShown(dialog);
                          Click(dialog, wxID_OK);
                        });
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(Markup(), shown);
}

}  // namespace
