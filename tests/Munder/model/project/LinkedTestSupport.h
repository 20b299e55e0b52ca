// Linked-entry tests: the real Vexlo registered in a scratch registry, a project with an all-devices node, images made and read by hand.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ItemsTestSupport.h"
#include "ScratchVexlo.h"
#include "com/Activation.h"
#include "com/Unknown.h"
#include "model/catalogue/Catalogue.h"
#include "registry/RegistryHives.h"
#include "vexlo/Vexlo.h"

namespace items_test {

/// A 24-bit BMP of `width` x `height`: black where x < `blackColumns`, else white.
inline std::string MakeBmp(std::uint32_t width, std::uint32_t height, std::uint32_t blackColumns) {
  const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
  const std::uint32_t size = 54 + stride * height;
  std::string bytes(size, '\0');
  auto put = [&](std::size_t at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, size, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, width, 4);
  put(22, height, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, stride * height, 4);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const char value = x < blackColumns ? '\0' : '\xFF';
      for (int c = 0; c < 3; ++c) bytes[54 + y * stride + x * 3 + c] = value;
    }
  }
  return bytes;
}

/// A decoded WBMP (type 0): true for white.
struct Wbmp {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<bool> white;
  bool White(std::uint32_t x, std::uint32_t y) const { return white[y * width + x]; }
};

inline std::optional<std::uint32_t> MultiByte(const std::string& bytes, std::size_t& pos) {
  std::uint32_t value = 0;
  while (pos < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[pos++]);
    value = (value << 7) | (b & 0x7F);
    if ((b & 0x80) == 0) return value;
  }
  return std::nullopt;
}

/// The image, when `bytes` is a whole WBMP of type 0 and nothing more.
inline std::optional<Wbmp> DecodeWbmp(const std::string& bytes) {
  std::size_t pos = 0;
  if (MultiByte(bytes, pos) != 0u || pos >= bytes.size() || bytes[pos++] != 0) return std::nullopt;
  const std::optional<std::uint32_t> width = MultiByte(bytes, pos);
  const std::optional<std::uint32_t> height = MultiByte(bytes, pos);
  if (!width || !height) return std::nullopt;
  Wbmp image{*width, *height, {}};
  const std::size_t stride = (image.width + 7) / 8;
  if (bytes.size() - pos != stride * image.height) return std::nullopt;
  for (std::uint32_t y = 0; y < image.height; ++y) {
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const auto byte = static_cast<unsigned char>(bytes[pos + y * stride + x / 8]);
      image.white.push_back(((byte >> (7 - x % 8)) & 1) != 0);
    }
  }
  return image;
}

/// A project as ItemsProject, with the real Vexlo registered in a scratch
/// registry and given to the application as its image converter, the
/// shipped catalogue (platforms and transformers) as the application's, and an
/// all-devices node "All Devices" and a device node "Phone" (wap:1.1) in the
/// project tree.
class LinkedProject : public ItemsProject {
 protected:
  void SetUp() override {
    vexlo_.Start(config_.Str(), TELLMAR_REGSVR, TELLMAR_VEXLO_SERVER);
    ItemsProject::SetUp();
    ASSERT_NE(vexlo_.Get(), nullptr);
    shell.app.imageConverter = vexlo_.Get();
    ASSERT_TRUE(catalogue_.LoadPlatforms());
    ASSERT_TRUE(catalogue_.LoadTransformers());
    shell.app.catalogue = &catalogue_;

    ASSERT_TRUE(allDevices.Create(Folder() + "/All Devices", nullptr));
    ASSERT_TRUE(allDevices.SetPlatformID("~alldevices:1.0"));
    ASSERT_TRUE(phone.Create(Folder() + "/Phone", nullptr));
    ASSERT_TRUE(phone.SetPlatformID("wap:1.1"));
    shell.projectTree.allDevicesNode = &allDevices;
  }
  void TearDown() override {
    shell.app.imageConverter = nullptr;
    shell.app.catalogue = nullptr;
    ItemsProject::TearDown();
    vexlo_.Stop();
  }

  /// A new entry of type `type` made in `node` (named `name`), listed in the
  /// project tree when `listed`.
  template <class Item>
  Item& Add(CDeviceNodeItem& node, const std::string& name, DWORD type, bool listed = true) {
    auto item = std::make_unique<Item>(project);
    EXPECT_TRUE(item->Create(node.GetFullPath() + "/" + name, &node));
    item->SetType(type);
    item->SetOwner(&node);
    if (listed) shell.projectTree.items.emplace_back(item->GetFullPath(), item.get());
    Item& added = *item;
    owned_.push_back(std::move(item));
    return added;
  }

  CUnpublishedDeviceNodeItem allDevices{project};
  CDeviceNodeItem phone{project};

 private:
  tellmar::testing::TempDir config_{"config"};
  tellmar::test::ScratchVexlo vexlo_;
  CCatalogue catalogue_;
  std::vector<std::unique_ptr<CProjectItem>> owned_;
};

}  // namespace items_test
