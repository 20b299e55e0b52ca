// Device-node templates: built from the platforms, read from the registry, and written through on change.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CatalogueFixture.h"
#include "model/catalogue/Catalogue.h"
#include "registry/RegistryHives.h"

namespace tellmar::test {
namespace {

class DeviceNodeTemplates : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    ASSERT_TRUE(catalogue.LoadPlatforms());
    ASSERT_TRUE(catalogue.LoadDeviceNodeTemplates(MachineKey("Tellmar\\Device Node Templates")));
  }

  CSpecificDeviceList& templates() { return catalogue.GetDeviceNodeTemplates(); }

  // Each template as "display|specific|platform|device|key|all|built-in".
  static std::vector<std::string> Describe(const CSpecificDeviceList& list) {
    std::vector<std::string> rows;
    for (const auto& t : list) {
      rows.push_back(t->GetDisplayName() + "|" + t->GetSpecificName() + "|" + t->GetPlatformId() + "|" +
                     t->GetSpecificDevice() + "|" + t->GetKeyName() + "|" + (t->IsAllDevices() ? "all" : "-") + "|" +
                     (t->IsBuiltIn() ? "built-in" : "-"));
    }
    return rows;
  }

  // Loads the templates again, as the next start would.
  std::vector<std::string> Reloaded() {
    RegistryReset();
    CSpecificDeviceList list;
    EXPECT_TRUE(list.Load(catalogue.GetPlatforms(), MachineKey("Tellmar\\Device Node Templates")));
    return Describe(list);
  }

  CCatalogue catalogue;
};

const std::vector<std::string> kLoaded = {
    // Built-in: the shown direct children of the families (not the family
    // "solo:1.0" itself, not the grandchild "pro:1.0", not the hidden "beta"),
    // and the all-devices platform.
    "Alpha|Alpha|deck:1.0|alpha:2.0||Alpha|-|built-in",
    "All Devices|All Devices|~alldevices:1.0||All Devices|all|built-in",
    // The user's, one level below the section, by key; "No Platform" lacks
    // PlatformID.
    "My Alpha|Alpha phones|deck:1.0|alpha:2.0|Alpha|Mine|-|-",
    "Any Beta|Beta phones|deck:1.0|beta:1.0||No Device|-|-",
};

TEST_F(DeviceNodeTemplates, BuiltInTemplatesThenTheUsersOwn) { EXPECT_EQ(Describe(templates()), kLoaded); }

TEST_F(DeviceNodeTemplates, NamesComeFromThePlatformCatalogue) {
  const auto& mine = *templates().GetTemplates()[2];
  EXPECT_EQ(mine.GetFamilyDisplayName(catalogue.GetPlatforms()), "Deck");
  EXPECT_EQ(mine.GetPlatformDisplayName(catalogue.GetPlatforms()), "Alpha");
  CSpecificDeviceInfo lost;
  lost.Set("Lost", "Lost", "nowhere:1.0|x", "", false, false);
  EXPECT_EQ(lost.GetFamilyDisplayName(catalogue.GetPlatforms()), "");
  EXPECT_EQ(lost.GetPlatformDisplayName(catalogue.GetPlatforms()), "");
}

TEST_F(DeviceNodeTemplates, AddedTemplatesComeBackAtTheNextStart) {
  auto added = std::make_unique<CSpecificDeviceInfo>();
  added->Set("Pro phones", "Alpha Pro", "deck:1.0|alpha:2.0|pro:1.0", "Alpha", false, false);
  ASSERT_TRUE(templates().Add(std::move(added)));
  auto expected = kLoaded;
  expected.push_back("Pro phones|Alpha Pro|deck:1.0|alpha:2.0|pro:1.0|Alpha|Pro phones|-|-");
  EXPECT_EQ(Reloaded(), expected);
}

TEST_F(DeviceNodeTemplates, UpdateKeepsTheKeyAndRemoveDeletesIt) {
  CSpecificDeviceInfo* mine = templates().GetTemplates()[2].get();
  mine->Change("Renamed", "deck:1.0|beta:1.0", "Beta");
  ASSERT_TRUE(templates().Update(mine));
  auto rows = Reloaded();
  EXPECT_EQ(rows[2], "Renamed|Alpha phones|deck:1.0|beta:1.0|Beta|Mine|-|-");

  ASSERT_TRUE(templates().Remove(templates().GetTemplates()[3].get()));
  EXPECT_EQ(templates().GetTemplates().size(), 3u);
  rows = Reloaded();
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows.back(), "Renamed|Alpha phones|deck:1.0|beta:1.0|Beta|Mine|-|-");

  CSpecificDeviceInfo stranger;
  EXPECT_FALSE(templates().Remove(&stranger));
  EXPECT_FALSE(templates().Remove(nullptr));
  EXPECT_FALSE(templates().Update(nullptr));
}

TEST_F(DeviceNodeTemplates, NamesThatAreNoSingleKeyStillComeBack) {
  // A backslash would split the key; an empty name would be the section itself.
  auto slashed = std::make_unique<CSpecificDeviceInfo>();
  slashed->Set("Site\\Phones", "Alpha phones", "deck:1.0|alpha:2.0", "", false, false);
  EXPECT_EQ(slashed->GetKeyName(), "Site_Phones");
  ASSERT_TRUE(templates().Add(std::move(slashed)));
  auto unnamed = std::make_unique<CSpecificDeviceInfo>();
  unnamed->Set("", "Alpha phones", "deck:1.0|alpha:2.0", "", false, false);
  EXPECT_FALSE(templates().Add(std::move(unnamed)));
  EXPECT_EQ(templates().GetTemplates().size(), kLoaded.size() + 1);

  const auto rows = Reloaded();
  ASSERT_EQ(rows.size(), kLoaded.size() + 1);
  EXPECT_EQ(rows.back(), "Site\\Phones|Alpha phones|deck:1.0|alpha:2.0||Site_Phones|-|-");
}

TEST_F(CatalogueTest, NoBuiltInTemplateEndsStartUpWithItsMessage) {
  // Nothing shown in the device-node list but a family of its own.
  ScopedKey platforms(MachineKey("Platforms"));
  ASSERT_EQ(RegDeleteTree(platforms.get(), "deck:1.0"), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteTree(platforms.get(), "~alldevices:1.0"), ERROR_SUCCESS);
  CCatalogue catalogue;
  ASSERT_TRUE(catalogue.LoadPlatforms());
  EXPECT_FALSE(catalogue.LoadDeviceNodeTemplates(MachineKey("Tellmar\\Device Node Templates")));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to load Device Node Templates - exiting..."});
}

// Names that meet in one key ("\\" becomes "_", the registry ignores case)
// still get a key each: adding one never overwrites another, and removing
// one leaves the others.
TEST_F(DeviceNodeTemplates, EveryTemplateHasItsOwnKey) {
  for (const char* name : {"a\\b", "a_b", "A_B", "Mine"}) {
    auto added = std::make_unique<CSpecificDeviceInfo>();
    added->Set(name, "Alpha phones", "deck:1.0|alpha:2.0", name, false, false);
    ASSERT_TRUE(templates().Add(std::move(added))) << name;
  }
  std::vector<std::string> keys;
  for (std::size_t i = kLoaded.size(); i < templates().GetTemplates().size(); ++i) {
    keys.push_back(templates().GetTemplates()[i]->GetKeyName());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"a_b", "a_b (2)", "A_B (3)", "Mine (2)"}));
  EXPECT_EQ(Reloaded().size(), kLoaded.size() + 4);

  ASSERT_TRUE(templates().Remove(templates().GetTemplates()[kLoaded.size() + 1].get()));
  const auto rows = Reloaded();  // the section's keys come back in the registry's order
  EXPECT_EQ(rows.size(), kLoaded.size() + 3);
  for (const std::string& row : {kLoaded[2], std::string("a\\b|Alpha phones|deck:1.0|alpha:2.0|a\\b|a_b|-|-"),
                                 std::string("A_B|Alpha phones|deck:1.0|alpha:2.0|A_B|A_B (3)|-|-"),
                                 std::string("Mine|Alpha phones|deck:1.0|alpha:2.0|Mine|Mine (2)|-|-")}) {
    EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
  }
}

}  // namespace
}  // namespace tellmar::test
