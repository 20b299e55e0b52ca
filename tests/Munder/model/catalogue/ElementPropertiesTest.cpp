// Element-attribute descriptions: loading, core attributes and the description of a tag name.
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "model/catalogue/ElementPropertiesDocument.h"

namespace tellmar::test {
namespace {

std::string Attributes(const std::string& name) { return FixtureInstall() + "/attributes/" + name; }

TEST(ElementProperties, LoadsCoreAttributesAndDescribesElementsByExactName) {
  CElementPropertiesDocument doc;
  ASSERT_EQ(doc.Load(Attributes("deck.xml")), S_OK);
  ASSERT_TRUE(doc.HasCoreAttributes());
  ASSERT_EQ(doc.GetCoreAttributes().size(), 2u);
  EXPECT_EQ(doc.GetValueString(doc.GetCoreAttributes()[1], "name", "?"), "class");
  // This attribute has no help, so the fallback passed as the last argument comes back.
  EXPECT_EQ(doc.GetValueString(doc.GetCoreAttributes()[1], "help", "none"), "none");

  tellmar::xml::Node card;
  // Preset so that a call which leaves the text alone can be told from one that writes it.
  std::string display = "unchanged";
  ASSERT_EQ(doc.GetElementDescription("card", card, &display), S_OK);
  EXPECT_EQ(display, "Card");  // the first of two descriptions of card
  EXPECT_EQ(doc.GetValueString(card, "help", ""), "A card.");
  auto attributes = card.SelectNodes("attribute");
  ASSERT_TRUE(attributes.ok());
  ASSERT_EQ(attributes->size(), 2u);
  EXPECT_EQ(doc.GetValueString((*attributes)[0], "type", ""), "BOOLEAN");
  EXPECT_EQ(doc.GetValueString((*attributes)[0], "values", ""), "true|false|");
  EXPECT_EQ(doc.GetValueString((*attributes)[0], "default", ""), "false");

  // Starts as a copy of the card node, so a miss that touched the output would show. Names differ
  // by case here, and that is already a miss.
  tellmar::xml::Node none = card;
  display = "unchanged";
  EXPECT_EQ(doc.GetElementDescription("CARD", none, &display), S_FALSE);
  EXPECT_EQ(none, card);
  EXPECT_EQ(display, "unchanged");
  // A name with quotes and XPath signs must be compared as plain text; taken as part of an
  // expression it could select other elements.
  EXPECT_EQ(doc.GetElementDescription("x\"] | //*[\"", none, &display), S_FALSE);
}

// A missing descname and an empty one are different: for "p" the caller's text stays, for "b" it
// is overwritten with an empty string.
TEST(ElementProperties, DisplayNameOnlyFromAGivenDescname) {
  CElementPropertiesDocument doc;
  ASSERT_EQ(doc.Load(Attributes("deck.xml")), S_OK);
  tellmar::xml::Node element;
  std::string display = "kept";
  ASSERT_EQ(doc.GetElementDescription("p", element, &display), S_OK);
  EXPECT_EQ(display, "kept");  // no descname: the caller shows the tag name
  ASSERT_EQ(doc.GetElementDescription("b", element, &display), S_OK);
  EXPECT_EQ(display, "");  // an empty one is given as it is
  EXPECT_EQ(doc.GetElementDescription("p", element, nullptr), S_OK);
}

// Lacking core attributes is no load error, and elements are still found.
TEST(ElementProperties, FilesWithoutCoreAttributesLoad) {
  for (const char* file : {"nocore.xml", "emptycore.xml"}) {
    CElementPropertiesDocument doc;
    ASSERT_EQ(doc.Load(Attributes(file)), S_OK) << file;
    EXPECT_FALSE(doc.HasCoreAttributes()) << file;
    tellmar::xml::Node element;
    EXPECT_EQ(doc.GetElementDescription("card", element), S_OK) << file;
  }
}

TEST(ElementProperties, FilesThatDoNotLoadGiveANonZeroResult) {
  for (const char* file : {"malformed.xml", "missing.xml"}) {
    CElementPropertiesDocument doc;
    EXPECT_NE(doc.Load(Attributes(file)), S_OK) << file;
    EXPECT_FALSE(doc.HasCoreAttributes()) << file;
    tellmar::xml::Node element;
    // After a failed load a lookup must fail as well, whether with S_FALSE or an error code.
    EXPECT_NE(doc.GetElementDescription("card", element), S_OK) << file;
  }
}

}  // namespace
}  // namespace tellmar::test
