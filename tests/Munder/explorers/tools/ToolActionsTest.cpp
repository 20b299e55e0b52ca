// A tool click and a tool drag against fake pages: what the design view is handed, and when the user is told.
#include "explorers/ToolActions.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/services/ShellServices.h"
#include "model/testing/FakePrompter.h"

namespace {

constexpr const char* kKey = "{10000000-0000-4000-8000-000000000001}";

class ToolActions : public ::testing::Test {
 protected:
  void SetUp() override { InstallShellServices({.prompter = &prompter_}); }
  void TearDown() override { InstallShellServices({}); }

  // Pages that log every call, in order.
  ToolInsertionHooks Hooks(bool document, bool designView) {
    ToolInsertionHooks hooks;
    hooks.releasePendingTools = [this] { calls_.push_back("release"); };
    hooks.hasActiveDocument = [document] { return document; };
    hooks.isDesignViewActive = [designView] { return designView; };
    hooks.insertTool = [this](const std::string& id) { calls_.push_back("insert " + id); };
    return hooks;
  }
  static CToolInfo Tool(const std::string& key) {
    CToolInfo tool;
    tool.m_strKeyName = key;
    return tool;
  }

  FakePrompter prompter_;
  std::vector<std::string> calls_;
};

TEST_F(ToolActions, AClickHandsTheKeyToTheActiveDesignViewAfterReleasingPendingTools) {
  EXPECT_TRUE(ClickTool(Tool(kKey), Hooks(true, true)));
  EXPECT_EQ(calls_, (std::vector<std::string>{"release", std::string("insert ") + kKey}));
  EXPECT_TRUE(prompter_.messages.empty());
}

TEST_F(ToolActions, AClickWithoutADesignViewInsertsNothing) {
  // No page: quietly nothing.
  EXPECT_FALSE(ClickTool(Tool(kKey), Hooks(false, false)));
  EXPECT_TRUE(prompter_.messages.empty());
  // A page whose source view is active: the user is told.
  EXPECT_FALSE(ClickTool(Tool(kKey), Hooks(true, false)));
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, kToolNeedsDesignView);
  EXPECT_EQ(prompter_.messages[0].flags, MB_OK | MB_ICONERROR);
  // Pending tools go in every case; nothing reached the design view.
  EXPECT_EQ(calls_, (std::vector<std::string>{"release", "release"}));
  // Hooks the frame has not filled count as no page.
  EXPECT_FALSE(ClickTool(Tool(kKey), ToolInsertionHooks{}));
}

TEST_F(ToolActions, AKeyTheTransferTextCannotHoldIsNeitherClickedNorDragged) {
  const std::string tooLong = std::string("{10000000-0000-4000-8000-000000000001}") + "-and-more";
  EXPECT_FALSE(ClickTool(Tool(tooLong), Hooks(true, true)));
  EXPECT_FALSE(BeginToolDrag(Tool(tooLong), Hooks(true, true)).has_value());
  EXPECT_FALSE(BeginToolDrag(Tool(""), Hooks(true, true)).has_value());
  EXPECT_EQ(calls_, (std::vector<std::string>{"release", "release", "release"}));
}

TEST_F(ToolActions, ADragCarriesThePrefixAndTheKeyAfterReleasingPendingTools) {
  const auto text = BeginToolDrag(Tool(kKey), Hooks(false, false));
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, std::string("MUNDERTOOL:") + kKey);
  EXPECT_EQ(text->size(), 49u);  // the 50-byte block less its terminating zero
  EXPECT_EQ(calls_, (std::vector<std::string>{"release"}));
}

}  // namespace
