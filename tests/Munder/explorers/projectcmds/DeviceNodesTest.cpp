// Device nodes with the mirrors of the all-devices node, mirrors kept in step on add and delete, and detaching.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommandFixture.h"

namespace {

using namespace tellmar;
using tellmar::testing::ReadAll;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// The detach test searches the generated page for the card id "c" and the text "DTD WML 1.1", so
// both have to stay in this document.
constexpr const char* kPage =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
    "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n<wml><card id=\"c\"><p>Hello</p></card></wml>\n";

// Tests call Sources() before making any device node, because a node gets its mirrors from what
// the all-devices node holds when it is created. Listing() then shows the whole project, with a
// linked entry written as "path number -> source".
class DeviceNodes : public tellmar::testing::CommandProject {
 protected:
  /// All/f with p.all, i.gif and readme.txt.
  void Sources() {
    // A failed ASSERT leaves just this helper, and the calling test runs on without the sources.
    ASSERT_NE(Node("All", "~alldevices:1.0", true), 0u);
    const int f = Add(Id("All"), kTypeFolderEntry, "All/f");
    Add(f, kTypePageEntry, "All/f/p.all");
    Add(f, kTypeImageEntry, "All/f/i.gif");
    Add(f, kTypeFile, "All/f/readme.txt");
    // Add() leaves a page whose text is its own path. Detaching needs real WML to generate from,
    // so the file is overwritten here.
    dir.Write("project/All/f/p.all", kPage);
    Show();
  }
  // Fills in a name and a platform id and leaves the rest blank. The two false flags make it
  // neither an all-devices template nor a built-in one.
  CSpecificDeviceInfo Record(const std::string& name, const std::string& platform) {
    CSpecificDeviceInfo record;
    record.Set(name, "", platform, "", false, false);
    return record;
  }
};

TEST_F(DeviceNodes, ANewNodeMirrorsTheAllDevicesNodeAndAnotherAllDevicesNodeDoesNot) {
  Sources();
  const TreeItem phone = Node("Phone", "wap:1.1");
  ASSERT_NE(phone, 0u);
  EXPECT_EQ(tree.GetItemImage(phone), kImageDeviceNode);
  EXPECT_EQ(tree.GetItemImage(Item("Phone/f")), kImageLinkedFolder);
  // A mirror takes the extension that suits its device: p.all turns into p.wml and i.gif into
  // i.wbmp, while readme.txt keeps its name.
  EXPECT_EQ(tree.GetItemImage(Item("Phone/f/p.wml")), kImageLinkedPage);
  EXPECT_EQ(tree.GetItemImage(Item("Phone/f/i.wbmp")), kImageLinkedImage);
  EXPECT_EQ(tree.GetItemImage(Item("Phone/f/readme.txt")), kImageLinkedOtherFile);
  EXPECT_TRUE(fs::is_directory(P("Phone/f")));
  EXPECT_FALSE(fs::exists(P("Phone/f/p.wml"))) << "linked files are made on use";
  ASSERT_NE(Node("Common", "~alldevices:1.0", true), 0u);
  // Each linked entry shows a number 40 above its source's: folder 12 and 52, page 21 and 61,
  // image 2001 and 2041, plain file 1 and 41.
  EXPECT_EQ(Listing(), (Lines{"All 312", "All/f 12", "All/f/i.gif 2001", "All/f/p.all 21", "All/f/readme.txt 1",
                              "Common 312", "Phone 112", "Phone/f 52 -> All/f", "Phone/f/i.wbmp 2041 -> All/f/i.gif",
                              "Phone/f/p.wml 61 -> All/f/p.all", "Phone/f/readme.txt 41 -> All/f/readme.txt"}));
  // Nothing is mirrored into another all-devices node.
  Select("All");
  // Both other nodes exist by now, so one new folder in All shows the difference: Phone receives a
  // mirror and Common does not.
  ASSERT_NE(NewFolder(context), 0u);
  EXPECT_NE(Item("Phone/New Folder"), 0u);
  EXPECT_EQ(Item("Common/New Folder"), 0u);
}

TEST_F(DeviceNodes, TheDeviceChoiceMakesFreeNamesAndGoesOnAfterAFailure) {
  Sources();
  ASSERT_NE(Node("Old", "wap:1.1"), 0u);
  fs::create_directories(P("Phone"));  // on disk, not in the project
  const CSpecificDeviceInfo phone = Record("Phone", "wap:1.1|nokia:1.0");
  const CSpecificDeviceInfo bad = Record("bad\\name", "wap:1.1");
  const CSpecificDeviceInfo other = Record("Other", "wap:1.1");
  // The bad name stands between two good ones, so finding Other afterwards proves that the loop
  // goes on past the failure.
  dialogs.devices = std::vector<const CSpecificDeviceInfo*>{&phone, &bad, &other};
  // One failed device is enough for a false result, although the other two nodes are made.
  EXPECT_FALSE(AddDeviceNodes(context, true));
  ASSERT_EQ(dialogs.selectAsked.size(), 1u);
  EXPECT_EQ(dialogs.selectAsked[0].title, "Publish: Select Devices to Support");
  // The dialog is told the names of the project's nodes. The bare folder Phone on disk is not
  // among them, yet it pushes the new node to "Phone (2)".
  EXPECT_EQ(dialogs.selectAsked[0].existingNames, (Lines{"All", "Old"}));
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  EXPECT_EQ(shell.prompter.messages[0].text, "Error creating new device node");
  EXPECT_NE(Item("Phone (2)/f/p.wml"), 0u);
  EXPECT_NE(Item("Other/f"), 0u);
  dialogs.devices.reset();
  EXPECT_FALSE(AddDeviceNodes(context, false)) << "cancelled";
  // The second argument of AddDeviceNodes picks the title: true gave the publishing one above,
  // false gives this one.
  EXPECT_EQ(dialogs.selectAsked.back().title, "New Device Node");
  // The exact name of a new project's node is kept as given.
  EXPECT_NE(CreateDeviceNode(context, phone, true), 0u);
  EXPECT_NE(Item("Phone"), 0u);
}

TEST_F(DeviceNodes, NewItemsOfTheAllDevicesNodeReachOnlyNodesThatHaveTheirFolder) {
  Sources();
  ASSERT_NE(Node("Phone", "wap:1.1"), 0u);
  ASSERT_NE(Node("Nokia", "wap:1.1|nokia:1.0"), 0u);
  // Removes the mirror folder from Phone alone; All/f and Nokia/f stay, which sets up the two
  // different outcomes below.
  ASSERT_TRUE(DeleteItems(context, Item("Phone/f"), false, false));
  std::string source = dir.Write("in/q.all", kPage);
  // The new page must not bring Phone/f back. Nokia still has the folder and gets q.all as q.wml.
  ASSERT_NE(AddFileToProject(context, Item("All/f"), "q.all", source, true), 0u);
  EXPECT_EQ(Item("Phone/f"), 0u);
  EXPECT_NE(Item("Nokia/f/q.wml"), 0u);
}

TEST_F(DeviceNodes, DeletingFromTheAllDevicesNodeTakesTheMirrorsAlong) {
  Sources();
  ASSERT_NE(Node("Phone", "wap:1.1"), 0u);
  ASSERT_NE(Node("Nokia", "wap:1.1|nokia:1.0"), 0u);
  // Each pair answers one delete question: first whether to go ahead, then whether to delete on
  // disk too. Two deletions follow, so two pairs are queued.
  dialogs.deleteAnswers = {{true, false}, {true, false}};
  Select("All/f/p.all");
  ASSERT_TRUE(DeleteSelection(context));
  EXPECT_EQ(Item("Phone/f/p.wml"), 0u);
  EXPECT_EQ(Item("Nokia/f/p.wml"), 0u);

  // A mirror folder with a file of its own stays: its linked files go, the rest is detached.
  Add(Id("Phone/f"), kTypePageEntry, "Phone/f/own.wml");
  Show();
  Select("All/f");
  ASSERT_TRUE(DeleteSelection(context));
  // Phone/f drops from 52 to 12 and loses its source, because own.wml keeps it alive. Nokia/f held
  // nothing of its own and is gone.
  EXPECT_EQ(Listing(), (Lines{"All 312", "Nokia 112", "Phone 112", "Phone/f 12", "Phone/f/own.wml 21"}));
}

TEST_F(DeviceNodes, DetachingGivesPagesTheirGeneratedTextAndRefusesPlainFiles) {
  Sources();
  ASSERT_NE(Node("Phone", "wap:1.1"), 0u);
  PublishTreeToModel();
  Select("Phone/f");
  Detach(context);
  // The image has no converter here; the plain file cannot be detached at all.
  ASSERT_EQ(shell.prompter.messages.size(), 2u);
  EXPECT_EQ(shell.prompter.messages[0].text, "Unable to detach i.wbmp");
  EXPECT_EQ(shell.prompter.messages[1].text, "Unable to detach readme.txt");
  // The folder itself is detached even though two of its three files could not be.
  EXPECT_EQ(tree.GetItemImage(Item("Phone/f")), kImageFolder);
  EXPECT_EQ(tree.GetItemImage(Item("Phone/f/p.wml")), kImagePage);
  const std::string text = ReadAll(P("Phone/f/p.wml"));
  EXPECT_NE(text.find("<card id=\"c\">"), std::string::npos) << text;
  EXPECT_NE(text.find("DTD WML 1.1"), std::string::npos) << text;
  // Just the folder and the page lose their arrows, with 52 turning into 12 and 61 into 21. The
  // two refused files keep their links and numbers.
  EXPECT_EQ(Listing(), (Lines{"All 312", "All/f 12", "All/f/i.gif 2001", "All/f/p.all 21", "All/f/readme.txt 1",
                              "Phone 112", "Phone/f 12", "Phone/f/i.wbmp 2041 -> All/f/i.gif", "Phone/f/p.wml 21",
                              "Phone/f/readme.txt 41 -> All/f/readme.txt"}));
  // A detached page follows its former source no more.
  shell.projectTree.items.clear();
  dialogs.deleteAnswers = {{true, false}};
  Select("All/f/p.all");
  ASSERT_TRUE(DeleteSelection(context));
  // A linked p.wml would have gone with its source, as the deletion test shows, so its survival
  // proves that the link is cut.
  EXPECT_NE(Item("Phone/f/p.wml"), 0u);
}

}  // namespace
