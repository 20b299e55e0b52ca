// The project trees in a window: pictures and blue linked items, renaming in place, and the check tree.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "TreeFixture.h"
#include "WxTestSupport.h"
#include "explorers/RenameRules.h"
#include "explorers/wx/CheckTreeCtrl.h"
#include "explorers/wx/EditContentsDlg.h"
#include "explorers/wx/ProjectTreeCtrl.h"
#include "explorers/wx/SelectLinkDlg.h"

namespace {

using namespace tellmar;
using tellmar::test::Pump;
using tellmar::test::PumpUntil;

// Shows a real CProjectTreeCtrl in a frame over a project on disk, with a mirrored page at
// Nokia/f/p.wml, an image beside its folder and a plain page a.wml. Message boxes and file choices
// go to the shell's prompter, which the tests fill and read.
class TreeWindow : public tellmar::testing::TreeProject {
 protected:
  void SetUp() override {
    TreeProject::SetUp();
    const int node = AddMirrored();
    Add(node, kTypeImageEntry, "Nokia/logo.wbmp");
    Add(0, kTypePageEntry, "a.wml");

    frame_ = new wxFrame(nullptr, wxID_ANY, "Project", wxPoint(0, 0), wxSize(300, 320));
    RenameHooks hooks;
    hooks.settings = &project;
    hooks.publisherExtension = [](const std::string&) { return std::string(".wml"); };
    ctrl_ = new CProjectTreeCtrl(frame_, wxID_ANY, project, hooks);
    frame_->Show();
    // The entries are added before this call, which builds the tree from the project. A test that
    // adds an entry later has to call Reset and ExpandAll again.
    ctrl_->Items().Reset("Site", P(""));
    ExpandAll(ctrl_->Tree(), 0);
    Pump();
  }
  void TearDown() override {
    // Destroy on a frame only queues the deletion; Pump lets it happen while the project, which
    // the control was given by reference, still exists.
    frame_->Destroy();
    Pump();
    TreeProject::TearDown();
  }
  // Gives 0 when no item has that path.
  TreeItem WxItem(const std::string& path) const { return FindItem(ctrl_->Tree(), P(path), 0, true); }
  // Types `text` into the label editor of `path` and ends the edit as Enter does.
  void Rename(const std::string& path, const std::string& text) {
    // Taken before the edit, because afterwards the item may no longer be found under the old
    // path.
    const wxTreeItemId id = CBaseTreeCtrl::Id(WxItem(path));
    ctrl_->EditLabel(id);
    // The editor may open only once events are handled. A failed ASSERT here leaves this helper
    // alone, and the calling test goes on.
    ASSERT_TRUE(PumpUntil([&] { return ctrl_->GetEditControl() != nullptr; }));
    ctrl_->GetEditControl()->SetValue(wxString::FromUTF8(text));
    // The false means that the typed text is kept; true would discard it.
    ctrl_->EndEditLabel(id, false);
    Pump();
  }

  wxFrame* frame_ = nullptr;
  CProjectTreeCtrl* ctrl_ = nullptr;
};

TEST_F(TreeWindow, ShowsPicturesAndLinkedItemsInBlue) {
  tellmar::test::SaveScreenshot("project-tree");
  const TreeItem mirror = WxItem("Nokia/f/p.wml");
  ASSERT_NE(mirror, 0u);
  EXPECT_EQ(ctrl_->GetItemTextColour(CBaseTreeCtrl::Id(mirror)), *wxBLUE);
  EXPECT_NE(ctrl_->GetItemTextColour(CBaseTreeCtrl::Id(WxItem("a.wml"))), *wxBLUE);
  EXPECT_EQ(ctrl_->Tree().GetItemImage(WxItem("Nokia/logo.wbmp")), 3);
  EXPECT_EQ(ctrl_->GetImageList()->GetImageCount(), 13);
}

TEST_F(TreeWindow, MarksItemsOutsideTheProjectFolder) {
  // An entry as a project file made elsewhere holds it: a name that climbs out.
  tellmar::xml::Node entry;
  int id = 0;
  ASSERT_EQ(project.AddEntry(0, entry, id, kTypePageEntry, "stray.wml"), S_OK);
  // The name is overwritten after the entry is made, so that the entry holds a path no ordinary
  // adding was asked for.
  ASSERT_EQ(project.SetValueString(entry, "Name", "..\\stray.wml"), S_OK);
  ctrl_->Items().Reset("Site", P(""));
  ExpandAll(ctrl_->Tree(), 0);
  Pump();
  tellmar::test::SaveScreenshot("project-tree-outside");

  // The climbing name is resolved before the lookup: from the project folder, ..\stray.wml comes
  // out as stray.wml in the folder above.
  const TreeItem stray = FindItem(ctrl_->Tree(), dir / "stray.wml", 0, true);
  ASSERT_NE(stray, 0u);
  const wxTreeItemId strayId = CBaseTreeCtrl::Id(stray);
  EXPECT_EQ(ctrl_->GetItemTextColour(strayId), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
  EXPECT_EQ(ctrl_->GetItemFont(strayId).GetStyle(), wxFONTSTYLE_ITALIC);
  // Items inside keep their look: plain, or blue when linked.
  const wxTreeItemId inside = CBaseTreeCtrl::Id(WxItem("a.wml"));
  EXPECT_NE(ctrl_->GetItemTextColour(inside), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
  EXPECT_FALSE(ctrl_->GetItemFont(inside).IsOk()) << "the tree's own font";
  EXPECT_EQ(ctrl_->GetItemTextColour(CBaseTreeCtrl::Id(WxItem("Nokia/f/p.wml"))), *wxBLUE);
}

TEST_F(TreeWindow, RenamesInPlaceAndEditsAgainAfterARefusedName) {
  Rename("a.wml", "b");
  EXPECT_EQ(ctrl_->Tree().GetItemText(WxItem("b.wml")), "b.wml") << "the extension was added";
  EXPECT_TRUE(std::filesystem::exists(P("b.wml")));

  // A refused name gives one message and opens the editor again, so the edit must be ended below
  // or it would stay open.
  Rename("b.wml", "..");
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  EXPECT_EQ(shell.prompter.messages[0].text, kInvalidNameMessage);
  EXPECT_TRUE(PumpUntil([&] { return ctrl_->GetEditControl() != nullptr; })) << "editing starts again";
  tellmar::test::SaveScreenshot("project-tree-edit-again");
  // Discarding the second edit leaves the last accepted name, in the tree and on disk.
  ctrl_->EndEditLabel(CBaseTreeCtrl::Id(WxItem("b.wml")), true);
  Pump();
  EXPECT_EQ(ctrl_->Tree().GetItemText(WxItem("b.wml")), "b.wml");
  EXPECT_TRUE(std::filesystem::exists(P("b.wml")));

  // The all-devices node and linked items cannot be renamed.
  for (const char* path : {"All", "Nokia/f/p.wml"}) {
    ctrl_->EditLabel(CBaseTreeCtrl::Id(WxItem(path)));
    Pump();
    // The pump has given an editor time to appear, so a null here means that the edit was refused.
    EXPECT_EQ(ctrl_->GetEditControl(), nullptr) << path;
  }
}

TEST_F(TreeWindow, TheCheckTreeEnablesOkWhileAnythingIsChecked) {
  auto* dialog = new wxDialog(frame_, wxID_ANY, "Pick", wxPoint(320, 0), wxSize(280, 320));
  auto* check = new CCheckTreeCtrl(dialog, wxID_ANY);
  // Nothing hands this button to the check tree; the two share only the dialog and the standard id
  // wxID_OK.
  auto* ok = new wxButton(dialog, wxID_OK, "OK");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(check, 1, wxEXPAND);
  sizer->Add(ok, 0, wxALIGN_RIGHT | wxALL, 4);
  dialog->SetSizer(sizer);
  std::vector<CProjectItem*> listed;
  CheckTreeOptions options;
  options.listed = &listed;
  options.copyFromSelection = true;
  // With copyFromSelection set, the item selected in the source tree starts out checked, so the
  // selection has to be made before the check tree is filled.
  ctrl_->Tree().SelectItem(WxItem("a.wml"));
  check->Init(ctrl_->Tree(), ctrl_->GetImageList(), options);
  check->FillFromSource();
  dialog->Show();
  Pump();
  EXPECT_EQ(check->CountChecked(), 1);
  EXPECT_TRUE(ok->IsEnabled());
  tellmar::test::SaveScreenshot("check-tree");

  // Space on the checked page unchecks it: nothing is left and OK goes grey.
  const TreeItem page = FindItem(check->Tree(), P("a.wml"), 0, true);
  check->Tree().SelectItem(page);
  // The key event is built by hand and sent straight to the control, so the test does not depend
  // on the keyboard focus. It names no item, and the handler has to go by the selection made just
  // above.
  wxTreeEvent key(wxEVT_TREE_KEY_DOWN, check, wxTreeItemId());
  wxKeyEvent space(wxEVT_KEY_DOWN);
  space.m_keyCode = WXK_SPACE;
  key.SetKeyEvent(space);
  check->ProcessWindowEvent(key);
  EXPECT_EQ(check->CountChecked(), 0);
  EXPECT_FALSE(ok->IsEnabled());
  // Collect writes the checked items to the vector given in the options; with nothing checked it
  // stays empty.
  check->Collect();
  EXPECT_TRUE(listed.empty());
  dialog->Destroy();
}

TEST_F(TreeWindow, SelectLinkShowsThePagesDeviceNodeAndGivesLinksRelativeToThePage) {
  CProjectItem* page = ctrl_->Tree().GetItemData(WxItem("Nokia/f/p.wml"));
  auto* dialog = new CSelectLinkDlg(frame_);
  // Seen from the page in Nokia/f, the link leads to Nokia/LOGO.wbmp. The entry is named
  // logo.wbmp, so the match below ignores case, while the field keeps the link as it was given.
  dialog->Init(ctrl_->Tree(), ctrl_->GetImageList(), page, "../LOGO.wbmp");
  dialog->Show();
  Pump();
  tellmar::IItemTree& copy = dialog->Tree()->Tree();
  // The four are the node, its folder f, p.wml and logo.wbmp.
  EXPECT_EQ(CountDataItems(copy, 0), 4) << "the Nokia node and what it holds";
  const TreeItem logo = FindItem(copy, P("Nokia/logo.wbmp"), 0, true);
  EXPECT_EQ(copy.GetSelection(), logo) << "the current link's entry is selected";
  EXPECT_EQ(dialog->LinkField()->GetValue(), "../LOGO.wbmp");
  tellmar::test::SaveScreenshot("select-link");

  copy.SelectItem(FindItem(copy, P("Nokia/f/p.wml"), 0, true));
  Pump();
  // The link is relative to the page's folder, so the page's link to itself is the bare file name.
  EXPECT_EQ(dialog->LinkField()->GetValue(), "p.wml");

  // The answer has to be queued before OnChooseFile asks for it.
  shell.prompter.fileChoices.push_back(std::vector<std::string>{P("a.wml")});
  dialog->OnChooseFile();
  ASSERT_EQ(shell.prompter.fileRequests.size(), 1u);
  EXPECT_EQ(shell.prompter.fileRequests[0].title, "Select a file:");
  EXPECT_EQ(shell.prompter.fileRequests[0].initialFolder, P("Nokia/f")) << "a relative link: beside the page";
  EXPECT_EQ(dialog->LinkField()->GetValue().utf8_string(), "file://" + P("a.wml"));

  // ChangeValue sets the text without sending a text event, so OnOk alone judges the empty field.
  dialog->LinkField()->ChangeValue("");
  dialog->OnOk();
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  EXPECT_EQ(shell.prompter.messages[0].text, "Please enter at least 1 character(s).");
  EXPECT_TRUE(dialog->IsShown());
  dialog->LinkField()->ChangeValue("img/x.gif");
  dialog->OnOk();
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(dialog->GetLink(), "img/x.gif");
  dialog->Destroy();
}

TEST_F(TreeWindow, SelectLinkComesBackWhereTheUserLeftIt) {
  const char* kEntry = "Select a Link...";
  ASSERT_TRUE(shell.app.profile.WriteProfileString("DialogPositions", kEntry, "40 50 540 550"));
  auto* dialog = new CSelectLinkDlg(frame_);
  // The saved numbers are left, top, right and bottom: 540 - 40 and 550 - 50 give 500 by 500. The
  // place is already set before Show.
  EXPECT_EQ(dialog->GetRect(), wxRect(40, 50, 500, 500));
  dialog->Show();
  Pump();
  dialog->SetSize(60, 70, 420, 400);
  Pump();
  // Read back rather than assumed, since the window manager may put the window elsewhere; it must
  // be read before the dialog is gone.
  const wxRect moved = dialog->GetRect();
  dialog->Destroy();
  Pump();
  // GetRight and GetBottom name the last pixel inside, so 1 is added to get the saved edges: a
  // left of 60 and a width of 420 give 479 + 1 = 480.
  EXPECT_EQ(shell.app.profile.GetProfileString("DialogPositions", kEntry, ""),
            std::to_string(moved.x) + " " + std::to_string(moved.y) + " " + std::to_string(moved.GetRight() + 1) +
                " " + std::to_string(moved.GetBottom() + 1));
  EXPECT_EQ(moved.GetSize(), wxSize(420, 400));

  // A dialog never shown leaves the saved place alone.
  ASSERT_TRUE(shell.app.profile.WriteProfileString("DialogPositions", kEntry, "40 50 540 550"));
  delete new CSelectLinkDlg(frame_);
  EXPECT_EQ(shell.app.profile.GetProfileString("DialogPositions", kEntry, ""), "40 50 540 550");
}

TEST_F(TreeWindow, EditContentsTakesItsTextOnCtrlEnterAndEnterIsANewLine) {
  auto* dialog = new CEditContentsDlg(frame_);
  dialog->SetText("one");
  dialog->Show();
  dialog->Field()->SetFocus();
  // The caret goes behind "one", or the new line and "two" would land before it.
  dialog->Field()->SetInsertionPointEnd();
  Pump();
  // The simulator sends keys to whatever has the focus, which is why the dialog is shown, the
  // field focused and events pumped first.
  wxUIActionSimulator keys;
  keys.Char(WXK_RETURN);
  keys.Text("two");
  Pump();
  EXPECT_TRUE(dialog->IsShown());
  tellmar::test::SaveScreenshot("edit-contents");
  keys.Char(WXK_RETURN, wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return !dialog->IsShown(); }));
  // Read after the dialog has hidden but before Destroy: the plain Enter became the line break,
  // and Ctrl+Enter added none.
  EXPECT_EQ(dialog->GetText(), "one\ntwo");
  dialog->Destroy();
}

}  // namespace
