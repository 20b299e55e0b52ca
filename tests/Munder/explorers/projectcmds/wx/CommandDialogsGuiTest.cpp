// The project commands' dialogs in windows under the virtual display: what they show, what they keep, screenshots.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "WxTestSupport.h"
#include "explorers/wx/ConfirmDeleteDlg.h"
#include "explorers/wx/ConvertImageDlg.h"
#include "explorers/wx/DeviceDialogs.h"
#include "explorers/wx/DeviceNodePages.h"
#include "explorers/wx/WxCommandDialogs.h"
#include "model/catalogue/Catalogue.h"
#include "model/catalogue/CatalogNode.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/testing/ScopedShellServices.h"

namespace {

using namespace tellmar;
using tellmar::test::Pump;
using tellmar::test::SaveScreenshot;

// Opens the project commands' dialogs as real wx windows and checks their labels, default buttons,
// return codes and the settings they store. Some tests show a dialog without a modal loop and call
// its methods directly; those about answering a question run it modally, with a callback handed to
// WhenModal beforehand to act on it. FakeShell supplies the profile and the prompter the checks
// read, and the loaded catalogue fills the device dialogs. The dialogs are locals of the test
// bodies, so they are gone before TearDown destroys their parent frame.
class CommandDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "Tellmar", wxPoint(0, 0), wxSize(200, 100));
    frame_->Show();
    // A failed load ends SetUp and skips the test body, but TearDown still runs; the frame is
    // created above so that it has something to destroy.
    ASSERT_TRUE(catalogue.LoadPlatforms());
    ASSERT_TRUE(catalogue.LoadSimulators());
    ASSERT_TRUE(catalogue.LoadDeviceNodeTemplates(nullptr));
  }
  void TearDown() override {
    frame_->Destroy();
    // Destroy on a frame just queues the deletion, and the pump lets the event loop carry it out
    // before the next test.
    Pump();
  }
  /// Shows `dialog` at the screen's corner, lets it draw and photographs it.
  void Shoot(wxDialog& dialog, const std::string& name) {
    dialog.Move(10, 10);
    dialog.Show();
    // Painting happens while events are handled, so without this pump the screenshot could show an
    // undrawn dialog.
    Pump();
    SaveScreenshot(name);
  }
  std::vector<std::string> Lines(wxListCtrl& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.GetItemCount(); ++i) lines.push_back(list.GetItemText(i).utf8_string());
    return lines;
  }

  FakeShell shell;
  CCatalogue catalogue;
  wxFrame* frame_ = nullptr;
};

TEST_F(CommandDialogs, TheImageQuestionKeepsItsAlwaysBoxWhateverTheAnswer) {
  {
    CConvertImageDlg dialog(frame_, {"WAP 1.1 phones", "/p/logo.bmp", ".wbmp", "2"});
    EXPECT_FALSE(dialog.AlwaysBox()->GetValue());
    Shoot(dialog, "convert-image");
    dialog.AlwaysBox()->SetValue(true);
    // There is no modal loop here to click in, so the No button's event is made by hand and sent
    // to the dialog.
    wxCommandEvent no(wxEVT_BUTTON, wxID_CANCEL);
    dialog.ProcessWindowEvent(no);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
  }
  // Answering No still stores the ticked box, unlike Confirm Delete, which drops it on No.
  EXPECT_EQ(shell.app.profile.GetProfileString("Settings", "AlwaysTranslateImages", ""), "yes");
}

// Confirm Delete and the image question: No, then Yes last, as the desktop
// orders its own questions; Yes is the default, so Return answers it.
TEST_F(CommandDialogs, TheQuestionsPutYesLastAndAnswerYesOnReturn) {
  // An ASSERT in here leaves just the lambda, so the second dialog is checked even if the first
  // one fails.
  const auto check = [&](wxDialog& dialog, const std::string& shot) {
    auto* yes = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK));
    auto* no = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL));
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(yes->GetLabel(), "&Yes");
    EXPECT_EQ(no->GetLabel(), "&No");
    EXPECT_EQ(dialog.GetDefaultItem(), yes);
    // Handed over before ShowModal, because that call blocks until the dialog has been answered.
    tellmar::test::WhenModal([&] {
      EXPECT_LT(no->GetScreenPosition().x, yes->GetScreenPosition().x);
      // No window manager here: the keys go to the window under the pointer.
      wxUIActionSimulator pointer;
      pointer.MouseMove(dialog.GetScreenPosition() + wxPoint(4, 4));
      EXPECT_TRUE(tellmar::test::PumpUntil([&] { return dialog.IsActive(); })) << "the dialog is not active";
      SaveScreenshot(shot);
      EXPECT_TRUE(tellmar::test::XKeys("Return"));
      // A lost key press would leave ShowModal waiting for ever, so the dialog is ended with
      // wxID_ABORT, which also fails the wxID_OK check below.
      if (!tellmar::test::PumpUntil([&] { return !dialog.IsModal(); })) {
        ADD_FAILURE() << "Return did not answer the question";
        dialog.EndModal(wxID_ABORT);
      }
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
  };
  {
    CConfirmDeleteDlg dialog(frame_, kTypePageEntry, "index.wml");
    check(dialog, "confirm-delete-buttons");
  }
  {
    CConvertImageDlg dialog(frame_, {"WAP 1.1 phones", "/p/logo.bmp", ".wbmp", "2"});
    check(dialog, "convert-image-buttons");
  }
}

TEST_F(CommandDialogs, ConfirmDeleteNamesTheItemAndStartsFromTheSetting) {
  shell.app.profile.WriteProfileString("Settings", "DeleteOnFileSystem", "Yes");
  CConfirmDeleteDlg dialog(frame_, kTypeFolderEntry, "images");
  EXPECT_TRUE(dialog.GetDeleteOnFileSystem());
  EXPECT_EQ(dialog.DiskBox()->GetLabel(), "Also delete folder and its contents from file system.");
  Shoot(dialog, "confirm-delete");
}

TEST_F(CommandDialogs, ConfirmDeleteRemembersTheBoxOnlyOnYes) {
  WxCommandDialogs dialogs(frame_, catalogue);
  // Runs one ConfirmDelete with the box ticked and closes it with the given button. The dialog is
  // created inside that call, so the callback finds it by looking for the modal one among the
  // top-level windows.
  const auto answer = [&](int button) {
    tellmar::test::WhenModal([&] {
      wxDialog* dialog = nullptr;
      for (wxWindow* window : wxTopLevelWindows) {
        if (auto* shown = dynamic_cast<wxDialog*>(window); shown && shown->IsModal()) dialog = shown;
      }
      ASSERT_NE(dialog, nullptr);
      static_cast<wxCheckBox*>(dialog->FindWindow(1106))->SetValue(true);
      dialog->EndModal(button);
    });
    return dialogs.ConfirmDelete(kTypePageEntry, "index.wml");
  };
  // No goes first, while the setting is still unset, so the empty string below proves that nothing
  // was written.
  const ConfirmDeleteAnswer no = answer(wxID_CANCEL);
  EXPECT_FALSE(no.ok);
  EXPECT_EQ(shell.app.profile.GetProfileString("Settings", "DeleteOnFileSystem", ""), "");
  const ConfirmDeleteAnswer yes = answer(wxID_OK);
  EXPECT_TRUE(yes.ok);
  EXPECT_TRUE(yes.deleteFromDisk);
  // What gets stored is the word true, not the Yes that the test before this one starts from.
  EXPECT_EQ(shell.app.profile.GetProfileString("Settings", "DeleteOnFileSystem", ""), "true");
}

TEST_F(CommandDialogs, TheListPageSortsSelectsAndTheNamePageWantsAName) {
  std::vector<const CCatalogNode*> entries;
  const CCatalogNode& platforms = catalogue.GetPlatforms();
  const CCatalogNode* wap = nullptr;
  for (CatalogPosition p = platforms.GetFirstChildPosition(); p != 0;) {
    const CCatalogNode* child = nullptr;
    // The call hands out the child and moves p on; a position of 0 ends the loop.
    platforms.GetNextChild(p, nullptr, &child);
    if (child->GetId() == "wap:1.1") wap = child;
  }
  ASSERT_NE(wap, nullptr);
  for (CatalogPosition p = wap->GetFirstChildPosition(); p != 0;) {
    const CCatalogNode* child = nullptr;
    wap->GetNextChild(p, nullptr, &child);
    entries.push_back(child);
  }
  CDeviceNodePlatformPage page(frame_, entries, "Select which WAP 1.1 device you wish to target:", "nokia phones", true,
                               true);
  ASSERT_EQ(page.List()->GetCount(), 3u);
  EXPECT_EQ(page.List()->GetString(0), "Nokia phones");
  // The page was given "nokia phones" in lower case, so the preselection matches without regard to
  // case.
  EXPECT_EQ(page.List()->GetStringSelection(), "Nokia phones");
  EXPECT_TRUE(page.NextButton()->IsEnabled());
  // The choice is a catalogue node and not a line number, so it must stay tied to its line when
  // the list is sorted.
  EXPECT_EQ(page.GetChosen()->GetId(), "wap:1.1|nokia:1.0");
  Shoot(page, "device-node-list-page");

  // Without a line to preselect, the shown page has no choice yet and Next waits for one.
  CDeviceNodePlatformPage fresh(frame_, entries, "Select which WAP 1.1 device you wish to target:", "", true, true);
  // The list has the keyboard, as in a page the window manager gave the focus to.
  Shoot(fresh, "device-node-list-page-fresh");
  fresh.List()->SetFocus();
  // Focus alone must not choose a line, so the checks wait until the focus change has been
  // handled.
  Pump();
  EXPECT_EQ(fresh.List()->GetSelection(), wxNOT_FOUND);
  EXPECT_FALSE(fresh.NextButton()->IsEnabled());
  EXPECT_EQ(fresh.GetChosen(), nullptr);
  // A click on the first line chooses it.
  wxUIActionSimulator mouse;
  mouse.MouseMove(fresh.List()->GetScreenPosition() + wxPoint(30, 8));
  Pump();
  mouse.MouseClick();
  // The simulated click comes back through the display, so the test waits for its effect instead
  // of expecting it after one pump.
  ASSERT_TRUE(tellmar::test::PumpUntil([&] { return fresh.NextButton()->IsEnabled(); }));
  EXPECT_EQ(fresh.List()->GetSelection(), 0);
  EXPECT_NE(fresh.GetChosen(), nullptr);

  CDeviceNodeNamePage name(frame_, "");
  // An empty name brings a message and the page stays usable: the same object finishes once it has
  // a name.
  name.OnFinish();
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  EXPECT_EQ(shell.prompter.messages[0].text, "Please enter at least 1 character(s).");
  // ChangeValue sends no text event, so OnFinish has to take the name from the field itself.
  name.Field()->ChangeValue("Phones");
  Shoot(name, "device-node-name-page");
  name.OnFinish();
  EXPECT_EQ(name.GetReturnCode(), wxID_OK);
  EXPECT_EQ(name.GetNodeName(), "Phones");
}

TEST_F(CommandDialogs, SelectDevicesGreysTheProjectsNodesAndForcesAllDevices) {
  CSelectDevicesDlg dialog(frame_, catalogue, "New Device Node", "Select the device nodes you wish to add.", {"Nokia"});
  const std::vector<std::string> lines = Lines(*dialog.List());
  // Four is the least this test can work with: Nokia, the all-devices line and two others to
  // toggle.
  ASSERT_GE(lines.size(), 4u);
  const int all = dialog.Choice().AllDevicesLine();
  ASSERT_GE(all, 0);
  int nokia = -1;
  std::vector<int> others;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    if (lines[i] == "Nokia") nokia = i;
    else if (i != all) others.push_back(i);
  }
  ASSERT_GE(nokia, 0);
  EXPECT_FALSE(dialog.Choice().Lines()[nokia].enabled);
  dialog.ToggleLine(others[0]);
  dialog.ToggleLine(others[1]);
  // Some but not all devices are ticked, so the all-devices line shows the third state. It still
  // counts as chosen, which makes 2 + 1 = 3 below.
  EXPECT_EQ(dialog.Choice().Lines()[all].check, DeviceCheck::Indeterminate);
  Shoot(dialog, "select-devices");
  EXPECT_EQ(dialog.GetChosen().size(), 3u) << "the two devices and the forced all-devices node";
}

TEST_F(CommandDialogs, NewProjectFillsTheFolderFromTheName) {
  CNewProjectDlg dialog(frame_, catalogue, "/home/user/Tellmar Projects");
  // SetValue sends the text event that typing would, unlike ChangeValue.
  dialog.NameField()->SetValue("Shop");
  EXPECT_EQ(dialog.FolderField()->GetValue(), "/home/user/Tellmar Projects/Shop");
  dialog.ToggleLine(0);
  Shoot(dialog, "new-project");
  // The name is used twice, for the folder Shop and for the file Shop.zpj inside it.
  EXPECT_EQ(dialog.Paths().ProjectFile(), "/home/user/Tellmar Projects/Shop/Shop.zpj");
}

}  // namespace
