// The project trees in a window: pictures and blue linked items, renaming in place, and the check tree.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <strings.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TreeFixture.h"
#include "WxTestSupport.h"
#include "explorers/ItemOrder.h"
#include "explorers/RenameRules.h"
#include "explorers/wx/CheckTreeCtrl.h"
#include "explorers/wx/EditContentsDlg.h"
#include "explorers/wx/ProjectTreeCtrl.h"
#include "explorers/wx/SelectLinkDlg.h"

namespace {

using namespace tellmar;
using tellmar::test::Pump;
using tellmar::test::PumpUntil;

// The frame owns the control as its child window, so destroying the frame also deletes `ctrl_`.
// Each test starts with the same entries: a linked page under Nokia, a picture beside it and a
// plain page at the top.
class TreeWindow : public tellmar::testing::TreeProject {
 protected:
  // The base runs first because it supplies the project that entries are added to and that the
  // control is built on. The publisher hook answers ".wml" for whatever it is asked, which is why
  // a rename to "b" ends as "b.wml".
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
    ctrl_->Items().Reset("Site", P(""));
    ExpandAll(ctrl_->Tree(), 0);
    Pump();
  }
  // wxWidgets deletes a destroyed frame only once events run again, so the Pump has to come before
  // the base takes the project away from under the control.
  void TearDown() override {
    frame_->Destroy();
    Pump();
    TreeProject::TearDown();
  }
  // Takes a path relative to the project folder. The result is 0 when no item has that path, so
  // tests that go on to use the item check it first.
  TreeItem WxItem(const std::string& path) const { return FindItem(ctrl_->Tree(), P(path), 0, true); }
  // Types `text` into the label editor of `path` and ends the edit as Enter does.
  void Rename(const std::string& path, const std::string& text) {
    const wxTreeItemId id = CBaseTreeCtrl::Id(WxItem(path));
    ctrl_->EditLabel(id);
    // The editor may need a few events before it exists. A failed ASSERT leaves only this helper,
    // so the calling test still runs on.
    ASSERT_TRUE(PumpUntil([&] { return ctrl_->GetEditControl() != nullptr; }));
    ctrl_->GetEditControl()->SetValue(wxString::FromUTF8(text));
    // The false means the typed text is kept, not discarded; the control then treats it as the new
    // name.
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
  // The page under Nokia is the linked one that AddMirrored made; `a.wml` below is the plain
  // counterpart, so colour alone tells them apart.
  EXPECT_EQ(ctrl_->GetItemTextColour(CBaseTreeCtrl::Id(mirror)), *wxBLUE);
  EXPECT_NE(ctrl_->GetItemTextColour(CBaseTreeCtrl::Id(WxItem("a.wml"))), *wxBLUE);
  EXPECT_EQ(ctrl_->Tree().GetItemImage(WxItem("Nokia/logo.wbmp")), 3);
  EXPECT_EQ(ctrl_->GetImageList()->GetImageCount(), 13);
}

TEST_F(TreeWindow, MarksItemsOutsideTheProjectFolder) {
  // An entry as a project file made elsewhere holds it: a name that climbs out.
  tellmar::xml::Node entry;
  int id = 0;
  // The entry goes in under a plain name, and the climbing one is written into its node
  // afterwards, so the project holds it just as a loaded file would.
  ASSERT_EQ(project.AddEntry(0, entry, id, kTypePageEntry, "stray.wml"), S_OK);
  ASSERT_EQ(project.SetValueString(entry, "Name", "..\\stray.wml"), S_OK);
  // The tree was filled in SetUp, before this entry existed, so it is built again to pick it up.
  ctrl_->Items().Reset("Site", P(""));
  ExpandAll(ctrl_->Tree(), 0);
  Pump();
  tellmar::test::SaveScreenshot("project-tree-outside");

  // The project folder is `dir`/project, so "..\stray.wml" lands one level up at `dir`/stray.wml.
  // That is the path the item has to be found by.
  const TreeItem stray = FindItem(ctrl_->Tree(), dir / "stray.wml", 0, true);
  ASSERT_NE(stray, 0u);
  const wxTreeItemId strayId = CBaseTreeCtrl::Id(stray);
  EXPECT_EQ(ctrl_->GetItemTextColour(strayId), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
  // Grey alone could be missed or themed away, so the slanted font is checked as a second mark.
  EXPECT_EQ(ctrl_->GetItemFont(strayId).GetStyle(), wxFONTSTYLE_ITALIC);
  // Items inside keep their look: plain, or blue when linked.
  const wxTreeItemId inside = CBaseTreeCtrl::Id(WxItem("a.wml"));
  EXPECT_NE(ctrl_->GetItemTextColour(inside), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
  // wxWidgets gives back an invalid font for an item that never had one set, so a false IsOk shows
  // that the item was left untouched.
  EXPECT_FALSE(ctrl_->GetItemFont(inside).IsOk()) << "the tree's own font";
  EXPECT_EQ(ctrl_->GetItemTextColour(CBaseTreeCtrl::Id(WxItem("Nokia/f/p.wml"))), *wxBLUE);
}

// Covers three outcomes of an edit: an accepted name moves the file and gains its extension, a
// refused one reports and reopens the editor, and some items never open an editor at all.
TEST_F(TreeWindow, RenamesInPlaceAndEditsAgainAfterARefusedName) {
  Rename("a.wml", "b");
  EXPECT_EQ(ctrl_->Tree().GetItemText(WxItem("b.wml")), "b.wml") << "the extension was added";
  EXPECT_TRUE(std::filesystem::exists(P("b.wml")));

  // ".." names a folder, not a file, so it is refused with a single message while the item and its
  // file stay as they were.
  Rename("b.wml", "..");
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  EXPECT_EQ(shell.prompter.messages[0].text, kInvalidNameMessage);
  EXPECT_TRUE(PumpUntil([&] { return ctrl_->GetEditControl() != nullptr; })) << "editing starts again";
  tellmar::test::SaveScreenshot("project-tree-edit-again");
  // True discards the text of the reopened editor. Ending with the text kept would hand over a
  // name again instead of cancelling.
  ctrl_->EndEditLabel(CBaseTreeCtrl::Id(WxItem("b.wml")), true);
  Pump();
  EXPECT_EQ(ctrl_->Tree().GetItemText(WxItem("b.wml")), "b.wml");
  EXPECT_TRUE(std::filesystem::exists(P("b.wml")));

  // The all-devices node and linked items cannot be renamed.
  for (const char* path : {"All", "Nokia/f/p.wml"}) {
    ctrl_->EditLabel(CBaseTreeCtrl::Id(WxItem(path)));
    // Events run before the check, so a null editor means the edit was refused and not merely that
    // it had yet to open.
    Pump();
    EXPECT_EQ(ctrl_->GetEditControl(), nullptr) << path;
  }
}

TEST_F(TreeWindow, TheCheckTreeEnablesOkWhileAnythingIsChecked) {
  auto* dialog = new wxDialog(frame_, wxID_ANY, "Pick", wxPoint(320, 0), wxSize(280, 320));
  auto* check = new CCheckTreeCtrl(dialog, wxID_ANY);
  // Nothing hands this button to the check tree. They share only the dialog and the standard
  // wxID_OK id, and that has to be enough for the tree to switch it on and off.
  auto* ok = new wxButton(dialog, wxID_OK, "OK");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(check, 1, wxEXPAND);
  sizer->Add(ok, 0, wxALIGN_RIGHT | wxALL, 4);
  dialog->SetSizer(sizer);
  std::vector<CProjectItem*> listed;
  CheckTreeOptions options;
  // The options keep a pointer to the test's own vector, which Collect fills later, so the vector
  // must outlive the check tree's use of it.
  options.listed = &listed;
  options.copyFromSelection = true;
  // The selection is made before Init and FillFromSource, because it decides what starts out
  // checked: with `a.wml` selected, exactly one item is.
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
  // The key event below carries no item, so the selection tells the tree which box to toggle.
  check->Tree().SelectItem(page);
  // The key is built by hand and needs neither keyboard focus nor a real key press. The code is
  // set on `space` first because SetKeyEvent copies the event.
  wxTreeEvent key(wxEVT_TREE_KEY_DOWN, check, wxTreeItemId());
  wxKeyEvent space(wxEVT_KEY_DOWN);
  space.m_keyCode = WXK_SPACE;
  key.SetKeyEvent(space);
  // Handlers run inside this call, so the count and the button can be checked at once without a
  // Pump.
  check->ProcessWindowEvent(key);
  EXPECT_EQ(check->CountChecked(), 0);
  EXPECT_FALSE(ok->IsEnabled());
  check->Collect();
  EXPECT_TRUE(listed.empty());
  dialog->Destroy();
}

TEST_F(TreeWindow, SelectLinkShowsThePagesDeviceNodeAndGivesLinksRelativeToThePage) {
  CProjectItem* page = ctrl_->Tree().GetItemData(WxItem("Nokia/f/p.wml"));
  auto* dialog = new CSelectLinkDlg(frame_);
  // The link is read from the page's folder: "../LOGO.wbmp" seen from Nokia/f is Nokia/LOGO.wbmp.
  // It must match the entry `logo.wbmp` although the case differs.
  dialog->Init(ctrl_->Tree(), ctrl_->GetImageList(), page, "../LOGO.wbmp");
  dialog->Show();
  Pump();
  tellmar::IItemTree& copy = dialog->Tree()->Tree();
  // Nokia, its folder f, `p.wml` and `logo.wbmp` make four; `a.wml` lies outside the node and is
  // left out.
  EXPECT_EQ(CountDataItems(copy, 0), 4) << "the Nokia node and what it holds";
  const TreeItem logo = FindItem(copy, P("Nokia/logo.wbmp"), 0, true);
  EXPECT_EQ(copy.GetSelection(), logo) << "the current link's entry is selected";
  // The field keeps the link as it was written, capitals included, and is not rewritten from the
  // entry that was matched.
  EXPECT_EQ(dialog->LinkField()->GetValue(), "../LOGO.wbmp");
  tellmar::test::SaveScreenshot("select-link");

  // Picking an entry does rewrite the field. The page itself lies in its own folder, so its
  // relative link is just "p.wml".
  copy.SelectItem(FindItem(copy, P("Nokia/f/p.wml"), 0, true));
  Pump();
  EXPECT_EQ(dialog->LinkField()->GetValue(), "p.wml");

  // The fake prompter answers from this queue, so the choice has to be there before OnChooseFile
  // asks.
  shell.prompter.fileChoices.push_back(std::vector<std::string>{P("a.wml")});
  dialog->OnChooseFile();
  ASSERT_EQ(shell.prompter.fileRequests.size(), 1u);
  EXPECT_EQ(shell.prompter.fileRequests[0].title, "Select a file:");
  EXPECT_EQ(shell.prompter.fileRequests[0].initialFolder, P("Nokia/f")) << "a relative link: beside the page";
  EXPECT_EQ(dialog->LinkField()->GetValue().utf8_string(), "file://" + P("a.wml"));

  // ChangeValue sets the text without sending a text event, so only OnOk reacts to the empty
  // field. It shows a message and keeps the dialog open.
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
  // The saved text holds left, top, right and bottom, so the width is 540 - 40 = 500 and the
  // height 550 - 50 = 500. The place is already taken in the constructor, before Show.
  EXPECT_EQ(dialog->GetRect(), wxRect(40, 50, 500, 500));
  dialog->Show();
  Pump();
  dialog->SetSize(60, 70, 420, 400);
  Pump();
  // The window manager may put the window somewhere other than 60, 70, so the expected text is
  // made from where it really is; only the size is held to fixed numbers.
  const wxRect moved = dialog->GetRect();
  dialog->Destroy();
  Pump();
  // GetRight and GetBottom name the last pixel inside, while the saved edges lie one past it. At x
  // 60 and width 420, GetRight is 479 and 480 is written.
  EXPECT_EQ(shell.app.profile.GetProfileString("DialogPositions", kEntry, ""),
            std::to_string(moved.x) + " " + std::to_string(moved.y) + " " + std::to_string(moved.GetRight() + 1) + " " +
                std::to_string(moved.GetBottom() + 1));
  EXPECT_EQ(moved.GetSize(), wxSize(420, 400));

  // A dialog never shown leaves the saved place alone.
  ASSERT_TRUE(shell.app.profile.WriteProfileString("DialogPositions", kEntry, "40 50 540 550"));
  // A plain delete runs the destructor at once, so the profile can be read on the next line
  // without a Pump.
  delete new CSelectLinkDlg(frame_);
  EXPECT_EQ(shell.app.profile.GetProfileString("DialogPositions", kEntry, ""), "40 50 540 550");
}

TEST_F(TreeWindow, EditContentsTakesItsTextOnCtrlEnterAndEnterIsANewLine) {
  auto* dialog = new CEditContentsDlg(frame_);
  dialog->SetText("one");
  dialog->Show();
  // Simulated keys go to whichever window has the focus, and the caret must stand behind "one" for
  // the new line to land there. The Pump lets both settle before typing.
  dialog->Field()->SetFocus();
  dialog->Field()->SetInsertionPointEnd();
  Pump();
  wxUIActionSimulator keys;
  keys.Char(WXK_RETURN);
  keys.Text("two");
  Pump();
  EXPECT_TRUE(dialog->IsShown());
  tellmar::test::SaveScreenshot("edit-contents");
  keys.Char(WXK_RETURN, wxMOD_CONTROL);
  // The key press arrives through the event loop, so the closing is waited for and not checked
  // straight away.
  EXPECT_TRUE(PumpUntil([&] { return !dialog->IsShown(); }));
  EXPECT_EQ(dialog->GetText(), "one\ntwo");
  dialog->Destroy();
}

TEST_F(TreeWindow, ANameThatWouldDisguiseItselfShowsItsHiddenCharacters) {
  // A right-to-left override would draw "gpj<RLO>lmw.wml" as "gpjlmw.jpg":
  // a page posing as a picture. The tree shows the override written out.
  const std::string name = "gpj\xE2\x80\xAElmw.wml";
  Add(0, kTypePageEntry, name);
  ctrl_->Items().Reset("Site", P(""));
  ExpandAll(ctrl_->Tree(), 0);
  Pump();
  const TreeItem page = WxItem(name);
  ASSERT_NE(page, 0u) << "the item keeps its real name and path";
  EXPECT_EQ(ctrl_->GetItemText(CBaseTreeCtrl::Id(page)).utf8_string(), "gpj\\u202Elmw.wml");
  tellmar::test::SaveScreenshot("project-tree-hidden-characters");

  // A copy of the tree shows the same text, not an escape of the escape.
  auto* dialog = new wxDialog(frame_, wxID_ANY, "Pick");
  auto* check = new CCheckTreeCtrl(dialog, wxID_ANY);
  check->Init(ctrl_->Tree(), ctrl_->GetImageList(), CheckTreeOptions{});
  check->FillFromSource();
  // Copying must take the shown text over as it stands; writing it out a second time would change
  // its backslash.
  EXPECT_EQ(check->Tree().GetItemText(FindItem(check->Tree(), P(name), 0, true)), "gpj\\u202Elmw.wml");
  dialog->Destroy();

  // Editing the label offers the written-out text; leaving it as it is renames nothing.
  ctrl_->EditLabel(CBaseTreeCtrl::Id(page));
  ASSERT_TRUE(PumpUntil([&] { return ctrl_->GetEditControl() != nullptr; }));
  EXPECT_EQ(ctrl_->GetEditControl()->GetValue().utf8_string(), "gpj\\u202Elmw.wml");
  // The edit ends with its text kept, yet that text differs from the real name. Taking it as new
  // would rename the file to one with a literal backslash, so unchanged text has to count as no
  // rename.
  ctrl_->EndEditLabel(CBaseTreeCtrl::Id(page), false);
  Pump();
  EXPECT_TRUE(shell.prompter.messages.empty());
  EXPECT_TRUE(std::filesystem::exists(P(name)));
  EXPECT_EQ(ctrl_->Tree().GetItemData(page)->GetName(), name);
}

// A project tree that counts the steps its control takes to go from item
// to item: a next-sibling step searches the item's siblings from the first,
// a step by child position takes one.
class CountingTree : public CProjectItemTreeCtrl {
 public:
  using CProjectItemTreeCtrl::CProjectItemTreeCtrl;
  wxTreeItemId GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const override {
    ++steps;
    return CProjectItemTreeCtrl::GetFirstChild(item, cookie);
  }
  wxTreeItemId GetNextChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const override {
    ++steps;
    return CProjectItemTreeCtrl::GetNextChild(item, cookie);
  }
  // For the child at position k, counted from 0, this adds k + 1 steps. Visiting 3000 siblings
  // this way costs 3000 * 3001 / 2 = 4,501,500. The search names the base class's methods, so its
  // lookups are not counted twice.
  wxTreeItemId GetNextSibling(const wxTreeItemId& item) const override {
    const wxTreeItemId parent = GetItemParent(item);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId h = CProjectItemTreeCtrl::GetFirstChild(parent, cookie); h.IsOk() && h != item;
         h = CProjectItemTreeCtrl::GetNextChild(parent, cookie)) {
      ++steps;
    }
    ++steps;
    return CProjectItemTreeCtrl::GetNextSibling(item);
  }
  // Mutable because the overridden methods are const and still have to count.
  mutable long long steps = 0;
};

// A project whose root folder holds kPages pages, written as one file.
class ManySiblings : public tellmar::testing::TreeProject {
 protected:
  static constexpr int kPages = 3000;
  // Loading one written file replaces 3000 separate AddEntry calls. The project made by the base
  // is closed before the new one is loaded.
  void SetUp() override {
    TreeProject::SetUp();
    std::string text =
        "<?xml version='1.0'?><Project AppVersion='1.0.0.1'><ProjectSettings><ProjectName>Site"
        "</ProjectName><NextEntryID>" +
        std::to_string(kPages + 1) +
        "</NextEntryID></ProjectSettings>"
        "<Folder id='0'>";
    // Ids run from 1 to 3000 and names from p0 to p2999, so the NextEntryID of 3001 written above
    // is the first free id.
    for (int i = 0; i < kPages; ++i) {
      text += "<Entry id='" + std::to_string(i + 1) + "'><Type>33</Type><Name>p" + std::to_string(i) +
              ".wml</Name></Entry>";
    }
    dir.Write("project/Many.zpj", text + "</Folder></Project>");
    ASSERT_EQ(project.Close(), S_OK);
    ASSERT_EQ(project.Load(P("Many.zpj")), S_OK);
  }
};

TEST_F(ManySiblings, WalksTakeStepsInProportionToTheItemsNotToTheirSquare) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Project", wxPoint(0, 0), wxSize(300, 320));
  auto* ctrl = new CountingTree(frame, wxID_ANY, project);
  frame->Show();
  IItemTree& walked = ctrl->Tree();

  // What showing a project does, then the finds and counts of the commands.
  ctrl->Items().Reset("Site", P(""));
  ExpandAll(walked, 0);
  CollapseAll(walked, 0);
  EXPECT_EQ(CountDataItems(walked, 0), kPages);
  // A name that is not there forces the search through every item, its most costly case.
  EXPECT_EQ(FindItem(walked, P("missing.wml"), 0, true), 0u);
  EXPECT_EQ(FindFileItem(walked, 0, P("MISSING.wml")), 0u);
  // The limit is 60,000 steps for the fill, both walks, the count and the two finds together. A
  // single walk by sibling search would pass it many times over.
  EXPECT_LT(ctrl->steps, 20LL * kPages);

  // The siblings change under the walk: one goes, the rest are sorted
  // again. The walk still meets each item once, in order.
  const TreeItem root = walked.GetRootItem();
  walked.DeleteItem(FindItem(walked, P("p1500.wml"), 0, true));
  SortProjectChildren(walked, root);
  // Set back to zero so that the find, the delete and the sort above do not count towards the
  // walk's own limit.
  ctrl->steps = 0;
  std::vector<std::string> names;
  (void)Traverse(
      walked, root,
      [&](TreeItem h) {
        names.push_back(walked.GetItemData(h)->GetName());
        return true;
      },
      false);
  EXPECT_EQ(names.size(), static_cast<size_t>(kPages - 1));
  // The order is by text without regard to case, not by number: p10.wml comes before p2.wml. The
  // strict comparison is what std::is_sorted requires.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }));
  EXPECT_EQ(std::count(names.begin(), names.end(), "p1500.wml"), 0);
  // With 2999 items left the limit of 12,000 allows about four steps an item.
  EXPECT_LT(ctrl->steps, 4LL * kPages);
  // This frame is local to the test, so the fixture cannot remove it; it has to be gone before the
  // project it shows is torn down.
  frame->Destroy();
  Pump();
}

}  // namespace
