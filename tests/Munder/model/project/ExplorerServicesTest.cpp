// The explorers' services reach the model through the main frame and the installed tool factory.
#include <gtest/gtest.h>

#include "model/testing/ScopedShellServices.h"

namespace {

// Runs the application-wide lookups twice: with empty shell services, where each gives null or
// false, and with FakeShell, where they return the fake's own objects. Calls made through those
// pointers are then answered from data the test put into the fakes.
TEST(ExplorerServices, WithoutAMainFrameThereAreNoExplorersAndNoTools) {
  ScopedShellServices none{ShellServices{}};
  EXPECT_EQ(AppGetProjectExplorer(), nullptr);
  EXPECT_EQ(AppGetPropertiesExplorer(), nullptr);
  EXPECT_EQ(AppGetProjectTree(), nullptr);
  // A made-up non-null address, so the null check after the call shows that the failing call
  // cleared the output itself.
  auto* stale = reinterpret_cast<IMunderTool*>(0x10);
  IMunderTool* tool = stale;
  EXPECT_FALSE(CreateToolObject("{7C4F6B1E-0000-4000-8000-000000000001}", &tool));
  EXPECT_EQ(tool, nullptr);
  EXPECT_FALSE(CreateToolObject("{7C4F6B1E-0000-4000-8000-000000000001}", nullptr));
}

TEST(ExplorerServices, TheMainFrameHandsOutItsExplorers) {
  FakeShell shell;
  EXPECT_EQ(AppGetProjectExplorer(), &shell.projectExplorer);
  EXPECT_EQ(AppGetPropertiesExplorer(), &shell.propertiesExplorer);
  EXPECT_EQ(AppGetProjectTree(), &shell.projectTree);

  // These addresses serve only as identities to compare, so no real item or document is needed.
  auto* item = reinterpret_cast<CProjectItem*>(0x20);
  auto* page = reinterpret_cast<CMunderDoc*>(0x30);
  shell.projectTree.items = {{"/p/All Devices/index.all", item}};
  shell.projectTree.documents[item] = page;
  EXPECT_EQ(AppGetProjectTree()->FindItem("/p/All Devices/index.all"), item);
  EXPECT_EQ(AppGetProjectTree()->FindItem("/p/all devices/index.all"), nullptr) << "exact comparison";
  EXPECT_EQ(AppGetProjectTree()->OpenFile("/p/All Devices/index.all"), page);

  shell.projectExplorer.selectedDeviceNode = "Openwave.node";
  EXPECT_EQ(AppGetProjectExplorer()->GetSelectedDeviceNodeName(true), "Openwave");
  CFindResult hit;
  hit.context = "a line";
  shell.projectExplorer.hits = {hit};
  std::vector<std::unique_ptr<CFindResult>> results;
  EXPECT_TRUE(AppGetProjectExplorer()->FindInProject(results, {SEARCH_PROJECT | SEARCH_MARKUP, "line", ""}));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]->context, "a line");

  IMunderTool* tool = nullptr;
  EXPECT_FALSE(CreateToolObject("{unknown}", &tool));
  // The factory was asked once with the identifier unchanged, so the false above is its answer and
  // not that of a missing factory.
  EXPECT_EQ(shell.tools.requests, std::vector<std::string>{"{unknown}"});
}

}  // namespace
