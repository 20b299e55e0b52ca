// Linked converted images and linked files made again from their sources, through the real Vexlo.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "LinkedTestSupport.h"
#include "model/project/LinkedEntries.h"

namespace {

namespace fs = std::filesystem;
using items_test::DecodeWbmp;
using items_test::LinkedProject;
using items_test::MakeBmp;
using tellmar::testing::ReadAll;

// Converts generated bitmaps to WBMP files through the registered Vexlo component and decodes the
// results by hand to compare size and single pixels. The first tests call the conversion with
// plain paths; the later ones go through linked items, whose source is found by a path relative to
// the project folder. Failures are checked by what stays on disk as well as by the result code.
TEST_F(LinkedProject, AnImageIsConvertedToWbmpAtTwoColours) {
  const std::string source = dir.Write("project/All Devices/logo.bmp", MakeBmp(20, 6, 5));
  const std::string destination = Folder() + "/Phone/logo.wbmp";
  // A 24-bit bitmap is reported by its possible colours, 2^24 = 16777216, and the converted file
  // below by 2.
  EXPECT_EQ(QueryImageFileInfo(source), 16777216);
  ASSERT_EQ(ConvertImageFile(source, destination, "2"), S_OK);
  const auto wbmp = DecodeWbmp(ReadAll(destination));
  ASSERT_TRUE(wbmp);
  EXPECT_EQ(wbmp->width, 20u);
  EXPECT_EQ(wbmp->height, 6u);
  // With five black columns x = 4 is the last black pixel and x = 5 the first white one, so an
  // edge shifted by one column would show.
  EXPECT_FALSE(wbmp->White(0, 0));
  EXPECT_FALSE(wbmp->White(4, 5));
  EXPECT_TRUE(wbmp->White(5, 0));
  EXPECT_TRUE(wbmp->White(19, 5));
  EXPECT_EQ(QueryImageFileInfo(destination), 2);

  // Without a depth the destination's format alone decides.
  ASSERT_EQ(ConvertImageFile(source, Folder() + "/Phone/copy.wbmp", ""), S_OK);
  EXPECT_TRUE(DecodeWbmp(ReadAll(Folder() + "/Phone/copy.wbmp")));
}

TEST_F(LinkedProject, AFailingConversionLeavesNoHalfWrittenFile) {
  const std::string broken = dir.Write("project/All Devices/broken.bmp", "BM not really an image");
  const std::string good = dir.Write("project/All Devices/good.bmp", MakeBmp(4, 4, 2));
  const std::string destination = Folder() + "/Phone/logo.wbmp";
  EXPECT_TRUE(FAILED(ConvertImageFile(broken, destination, "2")));
  EXPECT_FALSE(fs::exists(destination));
  // The query has no error code: an undecodable file and a missing one both give 0.
  EXPECT_EQ(QueryImageFileInfo(broken), 0);
  EXPECT_EQ(QueryImageFileInfo(Folder() + "/missing.gif"), 0);

  // From here the destination already exists, so each failure must also keep its old bytes.
  dir.Write("project/Phone/logo.wbmp", "previous");
  EXPECT_TRUE(FAILED(ConvertImageFile(broken, destination, "2")));
  EXPECT_TRUE(FAILED(ConvertImageFile(good, destination, "1"))) << "a depth the component refuses";
  EXPECT_TRUE(FAILED(ConvertImageFile(good, Folder() + "/Phone/logo.xyz", "2"))) << "an unknown format";
  EXPECT_EQ(ReadAll(destination), "previous");
  EXPECT_FALSE(fs::exists(Folder() + "/Phone/logo.xyz"));
  // Listing the folder also catches leftovers under another name, such as a temporary file.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Folder() + "/Phone")) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"logo.wbmp"});

  // The source is good and the target lies beside the project folder instead of in it, so the
  // location is what gets refused.
  EXPECT_EQ(ConvertImageFile(good, dir / "outside.wbmp", "2"), E_ACCESSDENIED);
  EXPECT_FALSE(fs::exists(dir / "outside.wbmp"));
  shell.app.imageConverter = nullptr;
  EXPECT_EQ(ConvertImageFile(good, destination, "2"), E_FAIL);
  EXPECT_EQ(QueryImageFileInfo(good), 0);
}

TEST_F(LinkedProject, ConversionsFromTwoThreadsDoNotMixTheirCalls) {
  const std::string wide = dir.Write("project/All Devices/wide.bmp", MakeBmp(40, 3, 10));
  const std::string tall = dir.Write("project/All Devices/tall.bmp", MakeBmp(3, 40, 1));
  // Each thread counts into its own variable, which is read only after the join, so the counters
  // need no lock.
  auto convert = [&](const std::string& source, const std::string& name, int times, int* failures) {
    for (int i = 0; i < times; ++i) {
      if (ConvertImageFile(source, Folder() + "/Phone/" + name, "2") != S_OK) ++*failures;
    }
  };
  int wideFailures = 0;
  int tallFailures = 0;
  std::thread other(convert, wide, "wide.wbmp", 5, &wideFailures);
  convert(tall, "tall.wbmp", 5, &tallFailures);
  other.join();
  EXPECT_EQ(wideFailures + tallFailures, 0);
  // The two shapes are 40x3 and 3x40, so a call that picked up the other thread's file would show
  // in the dimensions.
  const auto wideImage = DecodeWbmp(ReadAll(Folder() + "/Phone/wide.wbmp"));
  const auto tallImage = DecodeWbmp(ReadAll(Folder() + "/Phone/tall.wbmp"));
  ASSERT_TRUE(wideImage && tallImage);
  EXPECT_EQ(wideImage->width, 40u);
  EXPECT_EQ(tallImage->height, 40u);
}

TEST_F(LinkedProject, ALinkedImageIsConvertedAgainForItsPlatform) {
  dir.Write("project/All Devices/logo.bmp", MakeBmp(12, 7, 3));
  auto& source = Add<CProjectFileItem>(allDevices, "logo.bmp", kTypeImageEntry);
  auto& linked = Add<CProjectFileItem>(phone, "logo.wbmp", kTypeLinkedImage);
  linked.SetLinkedPath("All Devices\\logo.bmp");
  ASSERT_EQ(ConvertImageItem(linked), S_OK);
  auto wbmp = DecodeWbmp(ReadAll(linked.GetFullPath()));
  ASSERT_TRUE(wbmp);
  EXPECT_EQ(wbmp->width, 12u);
  EXPECT_EQ(wbmp->height, 7u);
  EXPECT_FALSE(wbmp->White(2, 6));
  EXPECT_TRUE(wbmp->White(3, 0));

  // Used again after the source changed: made again from it.
  dir.Write("project/All Devices/logo.bmp", MakeBmp(9, 2, 9));
  ASSERT_EQ(ConvertImageItem(linked), S_OK);
  wbmp = DecodeWbmp(ReadAll(linked.GetFullPath()));
  ASSERT_TRUE(wbmp);
  EXPECT_EQ(wbmp->width, 9u);
  // All nine columns are black now, while the earlier picture was white at x = 8, so an old result
  // cannot pass.
  EXPECT_FALSE(wbmp->White(8, 1));

  // A source that is a plain image, not a converted one, is not used.
  source.SetType(kTypeFile);
  EXPECT_EQ(ConvertImageItem(linked), LINKED_E_SOURCENOTFOUND);
  source.SetType(kTypeImageEntry);
  shell.projectTree.allDevicesNode = nullptr;
  // The type was put back first, which leaves the absent node as the only cause.
  EXPECT_EQ(ConvertImageItem(linked), LINKED_E_SOURCENOTFOUND);
  shell.projectTree.allDevicesNode = &allDevices;

  // A source that does not decode leaves the last conversion as it was.
  const std::string before = ReadAll(linked.GetFullPath());
  dir.Write("project/All Devices/logo.bmp", "BM broken");
  EXPECT_TRUE(FAILED(ConvertImageItem(linked)));
  EXPECT_EQ(ReadAll(linked.GetFullPath()), before);
}

TEST_F(LinkedProject, ALinkedFileIsCopiedFromItsSource) {
  dir.Write("project/All Devices/data.txt", "fresh");
  auto& linked = Add<CProjectFileItem>(phone, "data.txt", kTypeLinkedFile);
  linked.SetLinkedPath("All Devices\\data.txt");
  // Old content at the destination makes the check prove an overwrite. The source has no entry in
  // the project tree; its file on disk is enough for a copy.
  dir.Write("project/Phone/data.txt", "stale");
  ASSERT_EQ(CopyLinkedFile(linked), S_OK);
  EXPECT_EQ(ReadAll(linked.GetFullPath()), "fresh");

  fs::remove(Folder() + "/All Devices/data.txt");
  EXPECT_EQ(CopyLinkedFile(linked), LINKED_E_SOURCENOTFOUND);
  EXPECT_EQ(ReadAll(linked.GetFullPath()), "fresh") << "the last copy stays";
}

}  // namespace
