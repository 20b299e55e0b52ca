// Simulators read from the machine registry by family, at any depth, and found with or without parent fallback.
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "model/catalogue/Catalogue.h"

namespace tellmar::test {
namespace {

// Every test starts with a catalogue whose platforms and then simulators are loaded. A failed
// ASSERT here makes gtest skip the test body, so no test looks at a half-filled map.
class SimulatorCatalogue : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    ASSERT_TRUE(catalogue.LoadPlatforms());
    ASSERT_TRUE(catalogue.LoadSimulators());
  }

  CCatalogue catalogue;
};

TEST_F(SimulatorCatalogue, ListsEverySimulatorOfAFamilyInRegistryOrder) {
  const CSimulatorMap& simulators = catalogue.GetSimulators();
  EXPECT_EQ(simulators.Count(), 1);  // only deck:1.0 has a Simulators key
  const CSimulatorList* list = simulators.Find("deck:1.0", FALSE);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetDisplayName(), "Specific Deck Device");
  EXPECT_EQ(list->GetId(), "deck:1.0");
  EXPECT_TRUE(list->HasSpecificDevices());

  // "Group" lacks its ObjectName: left out, while "Beta" below it is read.
  ASSERT_EQ(list->GetChildCount(), 2);
  const auto& alpha = *list->GetSimulators()[0];
  EXPECT_EQ(alpha.GetDisplayName(), "Alpha");
  EXPECT_EQ(alpha.GetId(), "deck:1.0|alpha:2.0");
  EXPECT_EQ(alpha.GetManufacturer(), "Alpha Inc.");
  EXPECT_EQ(alpha.GetObjectName(), "Zorvek.Simulator.Alpha.1");
  // The two parameter files show both outcomes: Alpha's path lies under the install folder, Beta's
  // absolute path outside it.
  EXPECT_EQ(alpha.GetParameterFile(), FixtureInstall() + "/skins/alpha.xml");
  const auto& beta = *list->GetSimulators()[1];
  EXPECT_EQ(beta.GetDisplayName(), "Beta");
  EXPECT_EQ(beta.GetManufacturer(), "");
  EXPECT_EQ(beta.GetParameterFile(), "/opt/skins/beta.xml");

  // Walking by position must give the children in the order of GetSimulators(). The first call has
  // to overwrite the key with an empty string, which the starting value "unchanged" makes visible.
  // After the second and last child pos is 0, the mark that the walk is over.
  CatalogPosition pos = list->GetFirstChildPosition();
  std::string key = "unchanged";
  const CCatalogNode* child = nullptr;
  list->GetNextChild(pos, &key, &child);
  EXPECT_EQ(key, "");
  EXPECT_EQ(child, &alpha);
  list->GetNextChild(pos, &key, &child);
  EXPECT_EQ(child, &beta);
  EXPECT_EQ(pos, 0u);
}

TEST_F(SimulatorCatalogue, FindFallsBackToParentsOnlyWhenAsked) {
  const CSimulatorMap& simulators = catalogue.GetSimulators();
  // Fallback shortens the id at its last "|" until a family matches. "deck:1.0|alpha:2.0|pro:1.0"
  // passes "deck:1.0|alpha:2.0", which is an entry inside a family's list and no family itself,
  // and ends at "deck:1.0".
  const CSimulatorList* family = simulators.Find("deck:1.0", FALSE);
  EXPECT_EQ(simulators.Find("deck:1.0|nokia:1.0", FALSE), nullptr);
  EXPECT_EQ(simulators.Find("deck:1.0|nokia:1.0", TRUE), family);
  EXPECT_EQ(simulators.Find("deck:1.0|alpha:2.0|pro:1.0", TRUE), family);
  EXPECT_EQ(simulators.Find("solo:1.0", TRUE), nullptr);
  EXPECT_EQ(simulators.Find("", TRUE), nullptr);
}

TEST_F(CatalogueTest, NoSimulatorsEndsStartUpWithItsMessage) {
  ScopedKey simulators(MachineKey("Simulators"));
  // With a null subkey the call empties the key but leaves it in place, so LoadSimulators meets an
  // existing key with nothing in it. That must fail with exactly one message.
  ASSERT_EQ(RegDeleteTree(simulators.get(), nullptr), ERROR_SUCCESS);
  CCatalogue catalogue;
  ASSERT_TRUE(catalogue.LoadPlatforms());
  EXPECT_FALSE(catalogue.LoadSimulators());
  EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to load Simulator information - exiting..."});
}

}  // namespace
}  // namespace tellmar::test
