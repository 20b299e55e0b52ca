// Adding images with the converter: supported kinds, the conversion question and its failure, reconverting on detach.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommandFixture.h"
#include "LinkedTestSupport.h"
#include "ScratchVexlo.h"
#include "model/project/LinkedEntries.h"

namespace {

using namespace tellmar;
using items_test::DecodeWbmp;
using items_test::MakeBmp;
using tellmar::testing::ReadAll;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Runs the add and detach commands on a project on disk with a live image converter, and checks
// the files, the questions asked and the tree listing together. Each test starts from the nodes
// All and Phone and a small bitmap kept outside their folders. AddTo hands a source to
// AddFileToProject; the scripted answers in dialogs and shell.prompter decide how the command goes
// on, so they must be set before the call. The converter starts before the project fixture is set
// up and stops after that fixture is torn down.
class ImageAdd : public tellmar::testing::CommandProject {
 protected:
  void SetUp() override {
    vexlo_.Start(config_.Str(), TELLMAR_REGSVR, TELLMAR_VEXLO_SERVER);
    CommandProject::SetUp();
    shell.app.imageConverter = vexlo_.Get();
    Nodes();
    // The bitmap is 8 pixels wide, which is the width the tests look for in the converted image.
    bmp = dir.Write("in/logo.bmp", MakeBmp(8, 4, 3));
  }
  void TearDown() override {
    // The app lets go of the converter before it is stopped, so nothing that runs during the base
    // tear-down can reach a stopped server.
    shell.app.imageConverter = nullptr;
    CommandProject::TearDown();
    vexlo_.Stop();
  }
  TreeItem AddTo(const std::string& folder, const std::string& path) {
    // A local copy, so the caller's path stays the same whatever the command does with its
    // argument.
    std::string source = path;
    return AddFileToProject(context, Item(folder), GetPathTail(path), source, true);
  }
  /// The files of a project folder, by name.
  std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(P(folder))) names.push_back(entry.path().filename());
    // directory_iterator gives the entries in no specified order, so they are sorted before a test
    // compares them.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string bmp;

 private:
  tellmar::testing::TempDir config_{"config"};
  tellmar::test::ScratchVexlo vexlo_;
};

TEST_F(ImageAdd, AnImageThePlatformTakesIsAddedAsItIsAndMirroredConverted) {
  ASSERT_NE(AddTo("All", bmp), 0u);
  EXPECT_TRUE(dialogs.convertAsked.empty());
  EXPECT_EQ(ReadAll(P("All/logo.bmp")), MakeBmp(8, 4, 3));
  // One add gives two entries: the bitmap under All, and a Phone entry with the .wbmp name that
  // links back to it.
  EXPECT_EQ(Listing(), (Lines{"All 312", "All/logo.bmp 2001", "Phone 112", "Phone/logo.wbmp 2041 -> All/logo.bmp"}));
}

TEST_F(ImageAdd, TheConversionIsOfferedAndYesAddsTheConvertedImage) {
  // Used in order: No for the first add, Yes for the second.
  dialogs.convertAnswers = {false, true};
  ASSERT_NE(AddTo("Phone", bmp), 0u);
  ASSERT_EQ(dialogs.convertAsked.size(), 1u);
  EXPECT_EQ(dialogs.convertAsked[0].devicesName, "WAP 1.1 phones");
  EXPECT_EQ(dialogs.convertAsked[0].targetExtension, ".wbmp");
  EXPECT_EQ(dialogs.convertAsked[0].targetDepth, "2");
  EXPECT_EQ(ReadAll(P("Phone/logo.bmp")), MakeBmp(8, 4, 3)) << "No adds the image as it is";

  dir.Write("project/Phone/logo.wbmp", "someone else's");  // on disk, not in the project
  ASSERT_NE(AddTo("Phone", bmp), 0u);
  EXPECT_EQ(ReadAll(P("Phone/logo.wbmp")), "someone else's");
  // The name logo.wbmp is taken on disk though no entry has it, so the converted image gets a
  // numbered name and the file already there keeps its bytes.
  const auto image = DecodeWbmp(ReadAll(P("Phone/logo (2).wbmp")));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 8u);
  // The two ends of the top row differ, which shows that the picture came through the conversion
  // and not just its size.
  EXPECT_FALSE(image->White(0, 0));
  EXPECT_TRUE(image->White(7, 0));
  EXPECT_EQ(Listing(), (Lines{"All 312", "Phone 112", "Phone/logo (2).wbmp 2001", "Phone/logo.bmp 2001"}));
}

TEST_F(ImageAdd, APngIsOfferedConversionWhereThePhonesShowNone) {
  // A real PNG, made from the bitmap by the converter.
  ASSERT_EQ(ConvertImageFile(bmp, P("All/made.png"), ""), S_OK);
  const std::string png = dir.Write("in/logo.png", ReadAll(P("All/made.png")));
  fs::remove(P("All/made.png"));
  // Bytes 1 to 3 of a PNG signature spell PNG, so this stops the test if the converter wrote some
  // other format.
  ASSERT_EQ(ReadAll(png).substr(1, 3), "PNG");

  // The all-devices node takes it as it is; its mirror is a converted image.
  ASSERT_NE(AddTo("All", png), 0u);
  EXPECT_TRUE(dialogs.convertAsked.empty());
  EXPECT_EQ(Listing(), (Lines{"All 312", "All/logo.png 2001", "Phone 112", "Phone/logo.wbmp 2041 -> All/logo.png"}));

  // A WAP 1.1 node is offered the conversion.
  const std::string other = dir.Write("in/pic.png", ReadAll(png));
  dialogs.convertAnswers = {true};
  ASSERT_NE(AddTo("Phone", other), 0u);
  ASSERT_EQ(dialogs.convertAsked.size(), 1u);
  EXPECT_EQ(dialogs.convertAsked[0].sourcePath, other);
  EXPECT_EQ(dialogs.convertAsked[0].targetExtension, ".wbmp");
  const auto image = DecodeWbmp(ReadAll(P("Phone/pic.wbmp")));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 8u);
  EXPECT_FALSE(fs::exists(P("Phone/pic.png")));
}

TEST_F(ImageAdd, AlwaysConvertSkipsTheQuestionAndTheReplaceQuestionNamesTheConvertedFile) {
  // Upper case counts as well: no question is asked below.
  shell.app.profile.WriteProfileString("Settings", "AlwaysTranslateImages", "YES");
  ASSERT_NE(AddTo("Phone", bmp), 0u);
  EXPECT_TRUE(dialogs.convertAsked.empty());
  EXPECT_TRUE(DecodeWbmp(ReadAll(P("Phone/logo.wbmp"))).has_value());

  shell.prompter.answers = {IDYES};
  // The same source path now holds a bitmap 4 pixels wide, so a width of 4 read back later proves
  // that the 8 pixel image was replaced.
  dir.Write("in/logo.bmp", MakeBmp(4, 4, 1));
  const TreeItem again = AddTo("Phone", bmp);
  EXPECT_EQ(again, Item("Phone/logo.wbmp"));
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  EXPECT_NE(shell.prompter.messages[0].text.find(P("Phone/logo.wbmp")), std::string::npos);
  EXPECT_EQ(DecodeWbmp(ReadAll(P("Phone/logo.wbmp")))->width, 4u);
  EXPECT_EQ(Files("Phone"), Lines{"logo.wbmp"});
}

TEST_F(ImageAdd, AFailedConversionAddsNothingAndKeepsTheReplacedFile) {
  shell.app.profile.WriteProfileString("Settings", "AlwaysTranslateImages", "yes");
  // A GIF signature with no image behind it, so the converter gets a file it cannot decode.
  const std::string broken = dir.Write("in/broken.gif", "GIF89a but nothing more");
  ASSERT_EQ(AddTo("Phone", broken), 0u);
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  EXPECT_EQ(shell.prompter.messages[0].text, "Unable to add 'broken.gif' to project");
  EXPECT_EQ(Files("Phone"), Lines{}) << "no partial or scratch file stays";

  ASSERT_NE(AddTo("Phone", bmp), 0u);
  const std::string before = ReadAll(P("Phone/logo.wbmp"));
  shell.prompter.answers = {IDYES};
  // The source breaks after a good image was added from it. Even with Yes to the replace question,
  // the old bytes and the tree entry must survive.
  dir.Write("in/logo.bmp", "BM broken");
  EXPECT_EQ(AddTo("Phone", bmp), 0u);
  EXPECT_EQ(ReadAll(P("Phone/logo.wbmp")), before);
  EXPECT_EQ(Listing(), (Lines{"All 312", "Phone 112", "Phone/logo.wbmp 2001"}));
}

TEST_F(ImageAdd, DetachingALinkedImageConvertsItIntoAFileOfItsOwn) {
  ASSERT_NE(AddTo("All", bmp), 0u);
  PublishTreeToModel();
  Select("Phone/logo.wbmp");
  Detach(context);
  EXPECT_TRUE(shell.prompter.messages.empty());
  EXPECT_EQ(tree.GetItemImage(Item("Phone/logo.wbmp")), kImageImage);
  EXPECT_TRUE(DecodeWbmp(ReadAll(P("Phone/logo.wbmp"))).has_value());
  // The first test lists this Phone entry as 2041 with an arrow; after the detach it is a plain
  // 2001 like the image under All.
  EXPECT_EQ(Listing(), (Lines{"All 312", "All/logo.bmp 2001", "Phone 112", "Phone/logo.wbmp 2001"}));
}

}  // namespace
