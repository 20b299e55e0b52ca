// A linked converted image asked for by a simulator: made again from its source by the real converter, then served with its type.
#include <gtest/gtest.h>

#include <string>

#include "HostAnswer.h"
#include "LinkedTestSupport.h"

namespace {

using items_test::DecodeWbmp;
using items_test::LinkedProject;
using items_test::MakeBmp;

TEST_F(LinkedProject, ASimulatorIsServedALinkedImageMadeAgainFromItsSource) {
  shell.mainFrame.projectTree = &shell.projectTree;
  dir.Write("project/All Devices/logo.bmp", MakeBmp(12, 7, 3));
  Add<CProjectFileItem>(allDevices, "logo.bmp", kTypeImageEntry);
  auto& linked = Add<CProjectFileItem>(phone, "logo.wbmp", kTypeLinkedImage);
  linked.SetLinkedPath("All Devices\\logo.bmp");
  CSimulatorHost host;
  const std::string deck = phone.GetFullPath() + "/index.wml";

  const simhost_test::HostAnswer first = simhost_test::AskHost(host, "logo.wbmp", deck);
  ASSERT_EQ(first.hr, S_OK);
  EXPECT_EQ(first.url, linked.GetFullPath());
  EXPECT_EQ(first.mime, "image/vnd.wap.wbmp");
  auto wbmp = DecodeWbmp(first.text);
  ASSERT_TRUE(wbmp);
  EXPECT_EQ(wbmp->width, 12u);
  EXPECT_FALSE(wbmp->White(2, 6));
  EXPECT_TRUE(wbmp->White(3, 0));

  // The source changed since: the next request gets the new picture.
  dir.Write("project/All Devices/logo.bmp", MakeBmp(9, 2, 9));
  const simhost_test::HostAnswer second = simhost_test::AskHost(host, "logo.wbmp", deck);
  ASSERT_EQ(second.hr, S_OK);
  wbmp = DecodeWbmp(second.text);
  ASSERT_TRUE(wbmp);
  EXPECT_EQ(wbmp->width, 9u);

  // A source that no longer converts, and the source image itself (not a linked
  // conversion): the simulator is left to fetch them on its own.
  EXPECT_EQ(simhost_test::AskHost(host, "../All Devices/logo.bmp", deck).hr, E_FAIL);
  dir.Write("project/All Devices/logo.bmp", "BM broken");
  EXPECT_EQ(simhost_test::AskHost(host, "logo.wbmp", deck).hr, E_FAIL);
}

}  // namespace
