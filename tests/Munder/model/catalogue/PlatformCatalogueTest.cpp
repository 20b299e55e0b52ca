// Platforms read from the machine registry: values and defaults, entries passed over, lookups and image types.
#include <gtest/gtest.h>

#include <vector>

#include "CatalogueFixture.h"
#include "model/catalogue/Catalogue.h"
#include "model/catalogue/ElementPropertiesDocument.h"

namespace tellmar::test {
namespace {

// Loads the platforms from the fixture's registry before each test. Tests that must change the
// registry first use CatalogueTest directly and load a catalogue of their own.
class PlatformCatalogue : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // A fatal failure here makes GoogleTest skip the test body, so tests can rely on a loaded
    // catalogue.
    ASSERT_TRUE(catalogue.LoadPlatforms());
  }

  // An unknown id fails the test but still gives back an empty platform, so the checks that follow
  // do not go through a null pointer. That platform is static because a reference to it outlives
  // the call.
  const CPlatformInfo& Platform(const std::string& id) {
    const CPlatformInfo* p = catalogue.GetPlatforms().Find(id);
    EXPECT_NE(p, nullptr) << id;
    static const CPlatformInfo none;
    return p ? *p : none;
  }

  CCatalogue catalogue;
};

TEST_F(PlatformCatalogue, ReadsEveryValueWithPathsUnderTheInstallFolder) {
  const CPlatformInfo& deck = Platform("deck:1.0");
  EXPECT_EQ(deck.GetDisplayName(), "Deck");
  EXPECT_EQ(deck.GetSpecificName(), "Deck phones");
  EXPECT_EQ(deck.GetId(), "deck:1.0");
  EXPECT_EQ(deck.GetDocumentElement(), "deck");
  EXPECT_EQ(deck.GetDocType(),
            "!DOCTYPE deck PUBLIC \"-//Tellmar Tests//DTD Deck//EN\" \"http://example.invalid/deck.dtd\"");
  // The DTD path comes back with the install folder in front, while the page template on the next
  // line stays relative.
  EXPECT_EQ(deck.GetEntityDtd(), FixtureInstall() + "/dtd/deck.dtd");
  EXPECT_EQ(deck.GetNewPageTemplate(), "templates/deck.deck");
  EXPECT_EQ(deck.GetHomepage(), "http://example.invalid/");
  EXPECT_EQ(deck.GetDefaultSimulator(), "Alpha");
  EXPECT_EQ(deck.GetFileFilter(), "Decks (*.deck)|*.deck");
  EXPECT_EQ(deck.GetPlatformUI(), 50703u);
  EXPECT_EQ(deck.GetImageExtensions(), ".wbmp;.gif");
  EXPECT_EQ(deck.GetPreferredImageExtension(), ".wbmp");
  EXPECT_EQ(deck.GetImageDepth(), "1");
  EXPECT_TRUE(deck.IsShownInDevNodeList());
  EXPECT_FALSE(deck.IsHidden());
  // Its attribute file does not exist: the platform stays, without descriptions.
  EXPECT_EQ(deck.GetAttributeDescriptions(), nullptr);
}

// An empty value and a missing one lead to the same default: beta has an empty specific name,
// alpha has none, and both fall back to their display names.
TEST_F(PlatformCatalogue, MissingValuesTakeTheirDefaults) {
  const CPlatformInfo& beta = Platform("deck:1.0|beta:1.0");
  EXPECT_EQ(beta.GetSpecificName(), "Beta");  // empty: the display name
  EXPECT_EQ(beta.GetImageExtensions(), ".png");
  EXPECT_EQ(beta.GetPreferredImageExtension(), ".png");
  EXPECT_EQ(beta.GetImageDepth(), "");
  EXPECT_FALSE(beta.IsShownInDevNodeList());

  const CPlatformInfo& alpha = Platform("deck:1.0|alpha:2.0");
  EXPECT_EQ(alpha.GetSpecificName(), "Alpha");  // missing: the display name
  // Without an image extension of its own a platform takes .gif, and the preferred extension
  // follows it.
  EXPECT_EQ(alpha.GetImageExtensions(), ".gif");
  EXPECT_EQ(alpha.GetPreferredImageExtension(), ".gif");
  EXPECT_EQ(alpha.GetEntityDtd(), "");
  EXPECT_EQ(alpha.GetDocType(), "");
  EXPECT_TRUE(alpha.IsShownInDevNodeList());  // "YES"
}

// Being hidden and being shown in the device-node list are separate: the all-devices platform is
// both, and Find still reaches it by its id.
TEST_F(PlatformCatalogue, TildeKeysAreLoadedHiddenWithTheirDescriptions) {
  const CPlatformInfo& all = Platform("~alldevices:1.0");
  EXPECT_TRUE(all.IsHidden());
  EXPECT_TRUE(all.IsShownInDevNodeList());  // "True"
  ASSERT_NE(all.GetAttributeDescriptions(), nullptr);
  EXPECT_TRUE(all.GetAttributeDescriptions()->HasCoreAttributes());
  EXPECT_TRUE(Platform("~designwindow:1.0").IsHidden());
}

TEST_F(CatalogueTest, PlatformsNamingOneAttributeFileShareItsDocument) {
  // The same file by another spelling, and a file that does not load.
  ScopedKey alpha(MachineKey("Platforms\\deck:1.0\\alpha:2.0"));
  ScopedKey beta(MachineKey("Platforms\\deck:1.0\\beta:1.0"));
  // This path leads to the same file as attributes/deck.xml, so sharing has to go by the file
  // meant and not by the text in the registry.
  SetText(alpha.get(), "AttributeFile", "attributes/../attributes/deck.xml");
  SetText(beta.get(), "AttributeFile", "attributes/malformed.xml");
  CCatalogue catalogue;
  ASSERT_TRUE(catalogue.LoadPlatforms());
  const CPlatformMap& platforms = catalogue.GetPlatforms();
  CElementPropertiesDocument* all = platforms.Find("~alldevices:1.0")->GetAttributeDescriptions();
  ASSERT_NE(all, nullptr);
  // The pointers are compared, not the contents: both platforms must hold the very same document
  // object.
  EXPECT_EQ(platforms.Find("deck:1.0|alpha:2.0")->GetAttributeDescriptions(), all);
  EXPECT_TRUE(all->HasCoreAttributes());
  // A description file that fails to load costs the platform only its descriptions; Find still
  // returns it.
  EXPECT_EQ(platforms.Find("deck:1.0|beta:1.0")->GetAttributeDescriptions(), nullptr);
  EXPECT_EQ(platforms.Find("deck:1.0")->GetAttributeDescriptions(), nullptr);  // no such file
}

TEST_F(PlatformCatalogue, PlatformsWithoutRequiredValuesArePassedOver) {
  const auto& platforms = catalogue.GetPlatforms();
  EXPECT_EQ(platforms.Find("deck:1.0|gamma:1.0"), nullptr);            // no DisplayName
  // The child is never reached because its parent was passed over, whatever its own values are.
  EXPECT_EQ(platforms.Find("deck:1.0|gamma:1.0|child:1.0"), nullptr);  // nor its children
  EXPECT_EQ(platforms.Find("deck:1.0|delta:1.0"), nullptr);            // PlatformUI as text
  EXPECT_EQ(platforms.Find("deck:1.0|epsilon:1.0"), nullptr);          // 260 characters
  // Only alpha and beta remain; gamma, delta and epsilon are not counted as empty places.
  EXPECT_EQ(Platform("deck:1.0").GetChildCount(), 2);
}

// An id is a path of segments parted by bars: "deck:1.0|alpha:2.0|pro:1.0" goes from the family to
// its child to the grandchild. Every segment must match, and the first must be a family.
TEST_F(PlatformCatalogue, FindWalksTheIdFromItsFamily) {
  struct Case {
    const char* id;
    const char* found;  // display name
  };
  const std::vector<Case> cases = {
      {"deck:1.0", "Deck"},
      {"deck:1.0|alpha:2.0", "Alpha"},
      {"deck:1.0|alpha:2.0|pro:1.0", "Alpha Pro"},
      {"deck:1.0|nokia:1.0", "<none>"},  // family there, child not: no fallback
      {"alpha:2.0", "<none>"},           // a child's segment is no family
      {"other:1.0|deck:1.0|alpha:2.0", "<none>"},
      {"DECK:1.0", "<none>"},  // ids compare exactly
      {"", "<none>"},
  };
  for (const auto& c : cases) {
    const CPlatformInfo* p = catalogue.GetPlatforms().Find(c.id);
    EXPECT_EQ(p ? p->GetDisplayName() : "<none>", c.found) << c.id;
  }
  // FindFamily looks at the first segment alone. It finds deck:1.0 although the child nokia:1.0
  // does not exist, and with the segments swapped it finds nothing.
  const CPlatformInfo* family = catalogue.GetPlatforms().FindFamily("deck:1.0|nokia:1.0");
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(family->GetId(), "deck:1.0");
  EXPECT_EQ(catalogue.GetPlatforms().FindFamily("nokia:1.0|deck:1.0"), nullptr);
}

TEST_F(PlatformCatalogue, TheTreeIsWalkedInIdOrder) {
  std::vector<std::string> keys;
  const CCatalogNode& root = catalogue.GetPlatforms();
  EXPECT_EQ(root.GetChildCount(), 4);
  // GetNextChild moves `pos` on by itself and leaves it 0 after the last child, so the loop has no
  // step of its own.
  for (CatalogPosition pos = root.GetFirstChildPosition(); pos != 0;) {
    std::string key;
    const CCatalogNode* child = nullptr;
    root.GetNextChild(pos, &key, &child);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetId(), key);
    keys.push_back(key);
  }
  // The order is that of the characters, in which "~" follows the letters; the tilde platforms
  // therefore come last.
  EXPECT_EQ(keys, (std::vector<std::string>{"deck:1.0", "solo:1.0", "~alldevices:1.0", "~designwindow:1.0"}));

  const CCatalogNode& deck = Platform("deck:1.0");
  CatalogPosition pos = deck.GetFirstChildPosition();
  std::string key;
  // The child output may be null when only the key is wanted.
  deck.GetNextChild(pos, &key, nullptr);
  EXPECT_EQ(key, "deck:1.0|alpha:2.0");
  EXPECT_FALSE(deck.HasSpecificDevices());
}

// Extensions match whole and without regard to case, so ".GIF" fits ".gif" while ".wb" does not
// fit ".wbmp". A depth of -1 leaves the depth out of the question, and a platform that names no
// depth takes any of those tried here.
TEST_F(PlatformCatalogue, SupportsImageTypeByExtensionAndDepth) {
  struct Case {
    const char* platform;
    const char* extension;
    int depth;
    BOOL expected;
  };
  const std::vector<Case> cases = {
      {"deck:1.0", ".GIF", 256, FALSE},  // .wbmp;.gif at depth 1
      {"deck:1.0", ".GIF", -1, TRUE},
      {"deck:1.0", ".gif", 1, TRUE},
      {"deck:1.0", ".wbmp", 1, TRUE},
      {"deck:1.0", ".png", -1, FALSE},
      {"deck:1.0", ".wb", -1, FALSE},
      {"deck:1.0", "", -1, FALSE},
      {"deck:1.0|beta:1.0", ".PNG", 16777216, TRUE},  // no depth named
      {"deck:1.0|alpha:2.0", ".gif", 2, TRUE},        // the default .gif
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Platform(c.platform).SupportsImageType(c.extension, c.depth), c.expected)
        << c.platform << " " << c.extension << " " << c.depth;
  }
}

TEST_F(CatalogueTest, NoPlatformsEndsStartUpWithItsMessage) {
  ScopedKey platforms(MachineKey("Platforms"));
  // With a null subkey RegDeleteTree empties the key but keeps it, so the catalogue finds a
  // Platforms key with nothing in it.
  ASSERT_EQ(RegDeleteTree(platforms.get(), nullptr), ERROR_SUCCESS);
  CCatalogue catalogue;
  // The failure is reported twice over: by the false result and by one message, which the fake
  // prompter records instead of showing.
  EXPECT_FALSE(catalogue.LoadPlatforms());
  EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to load Platform information - exiting..."});
}

}  // namespace
}  // namespace tellmar::test
