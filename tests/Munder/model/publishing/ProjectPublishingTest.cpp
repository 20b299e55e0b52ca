// Publishing real project items: linked pages transformed by the shipped publisher, linked files refreshed, results on the items.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "PublishingTestSupport.h"
#include "model/catalogue/Catalogue.h"
#include "model/project/ProjectFileItem.h"
#include "model/project/ProjectFolderItem.h"
#include "model/publishing/ProjectPublishItems.h"

using namespace publishing_test;

namespace {

// Publishes entries that wrap real project items and checks both the files written and the results
// left on the items. The fixture builds a project with an All Devices node for the sources and a
// phone node for the entries linked to them, and Add registers each new item in the shell's
// project tree under its full path. The test wraps the phone's items with CProjectPublishItems,
// and the engine transforms or refreshes them through CProjectItemRegeneration on the way to the
// output folder.
class ProjectPublishingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell.app.projectPath = folder.Str() + "/Site.zpj";
    ASSERT_EQ(project.Create(shell.app.projectPath, "Site"), S_OK);
    ASSERT_TRUE(catalogue.LoadPlatforms());
    ASSERT_TRUE(catalogue.LoadTransformers());
    shell.app.catalogue = &catalogue;
    ASSERT_TRUE(allDevices.Create(folder.Str() + "/All Devices", nullptr));
    ASSERT_TRUE(allDevices.SetPlatformID("~alldevices:1.0"));
    ASSERT_TRUE(phone.Create(folder.Str() + "/Phone", nullptr));
    ASSERT_TRUE(phone.SetPlatformID("wap:1.1|nokia:1.0"));
    // The phone has folder settings of its own, so its entries land directly in the output folder
    // without a Phone folder between: home.wml goes to out/home.wml.
    ASSERT_TRUE(phone.SetPublishingInfo(FolderInfo(out.Str(), true)));
    shell.projectTree.allDevicesNode = &allDevices;
  }
  // The shell's plain pointer is cleared here, before the fixture's members, the catalogue among
  // them, are destroyed.
  void TearDown() override {
    shell.app.catalogue = nullptr;
    (void)project.Close();
  }

  CProjectItem& Add(CDeviceNodeItem& node, const std::string& name, DWORD type, const std::string& bytes) {
    auto item = std::make_unique<CProjectFileItem>(project);
    EXPECT_TRUE(item->Create(node.GetFullPath() + "/" + name, &node));
    item->SetType(type);
    item->SetOwner(&node);
    std::filesystem::create_directories(node.GetFullPath());
    // Empty bytes mean that no file is written, so the linked pages start with nothing on disk.
    if (!bytes.empty()) std::ofstream(item->GetFullPath(), std::ios::binary) << bytes;
    shell.projectTree.items.emplace_back(item->GetFullPath(), item.get());
    // The tree holds a plain pointer, so ownership is kept here. A growing vector moves the
    // unique_ptr but not the item, which keeps references returned by earlier calls valid.
    owned.push_back(std::move(item));
    return *owned.back();
  }

  FakeShell shell;
  tellmar::testing::TempDir folder{"pubitems"};
  tellmar::testing::TempDir out{"pubitemsout"};
  CProjectDocument project;
  CCatalogue catalogue;
  CUnpublishedDeviceNodeItem allDevices{project};
  CDeviceNodeItem phone{project};
  std::vector<std::unique_ptr<CProjectItem>> owned;
};

}  // namespace

TEST_F(ProjectPublishingTest, LinkedEntriesAreMadeForTheNodesPlatformAndResultsStayOnTheItems) {
  Add(allDevices, "home.all", kTypePageEntry,
      "<?xml version=\"1.0\"?>\n<wml><card id=\"a\"><p>Hello&#160;Voil\xC3\xA0</p></card></wml>\n");
  Add(allDevices, "data.txt", kTypeFile, "fresh data\n");
  CProjectItem& page = Add(phone, "home.wml", kTypeLinkedPage, "");
  page.SetLinkedPath("All Devices\\home.all");
  CProjectItem& data = Add(phone, "data.txt", kTypeLinkedFile, "stale\n");
  data.SetLinkedPath("All Devices\\data.txt");
  CProjectItem& orphan = Add(phone, "orphan.wml", kTypeLinkedPage, "");
  orphan.SetLinkedPath("All Devices\\missing.all");

  CProjectPublishItems entries;
  CProjectItemRegeneration regeneration(catalogue);
  ScriptedDialogs dialogs;
  CPublishingEngine engine(dialogs, regeneration);
  dialogs.choice = {entries.For(phone), entries.For(page), entries.For(data), entries.For(orphan)};
  // The entry for a page must name the phone's entry as owner, and the phone's entry names itself.
  EXPECT_EQ(entries.For(page)->GetOwner(), entries.For(phone));
  EXPECT_EQ(entries.For(phone)->GetOwner(), entries.For(phone));

  engine.Publish(nullptr, project, FALSE, TRUE);

  const std::string published = tellmar::testing::ReadAll(out.Str() + "/home.wml");
  EXPECT_NE(published.find("<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\""), std::string::npos) << published;
  // The numeric reference &#160; comes out as the entity &nbsp;, while the UTF-8 bytes of the
  // accented letter are kept.
  EXPECT_NE(published.find("Hello&nbsp;Voil\xC3\xA0"), std::string::npos) << published;
  EXPECT_EQ(published.find("wml11.dtd"), std::string::npos) << "the local DTD stays local";
  // The source was written with bare line feeds, so the CR LF pairs come from publishing the page.
  // The plain data file below keeps its single \n.
  EXPECT_NE(published.find("\r\n"), std::string::npos);
  EXPECT_EQ(tellmar::testing::ReadAll(out.Str() + "/data.txt"), "fresh data\n");

  EXPECT_EQ(page.GetPublishResult(), 0) << page.GetPublishMessage();
  EXPECT_EQ(page.GetPublishDestination(), out.Str() + "/home.wml");
  EXPECT_EQ(data.GetPublishResult(), 0);
  EXPECT_EQ(phone.GetPublishResult(), 0);
  // A missing source fails this entry alone: it gets a nonzero result and no output file, while
  // the other entries are published.
  EXPECT_NE(orphan.GetPublishResult(), 0);
  EXPECT_EQ(orphan.GetPublishMessage(), "Error in Transform");
  EXPECT_FALSE(std::filesystem::exists(out.Str() + "/orphan.wml"));
}
