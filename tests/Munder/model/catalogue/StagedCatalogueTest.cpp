// The catalogue the program ships: it loads whole, without a message, and its publishers transform a page.
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "model/catalogue/Catalogue.h"

namespace tellmar::test {
namespace {

class StagedCatalogue : public CatalogueTest {
 protected:
  // The staged install folder, as the tests' environment names it.
  StagedCatalogue() : CatalogueTest("") {}
};

TEST_F(StagedCatalogue, LoadsWithoutAnyMessage) {
  CCatalogue catalogue;
  ASSERT_TRUE(catalogue.LoadPlatforms());
  ASSERT_TRUE(catalogue.LoadTransformers());
  ASSERT_TRUE(catalogue.LoadSimulators());
  ASSERT_TRUE(catalogue.LoadDeviceNodeTemplates(MachineKey("Tellmar\\Device Node Templates")));
  // Messages are looked at once after all four loads, so a complaint from one of them fails the
  // test even where that load returned true.
  EXPECT_TRUE(Messages().empty());

  for (const auto& [id, platform] : catalogue.GetPlatforms().GetPlatforms()) {
    EXPECT_FALSE(platform->GetDisplayName().empty()) << id;
  }
  const CPlatformInfo* nokia = catalogue.GetPlatforms().Find("wap:1.1|nokia:1.0");
  ASSERT_NE(nokia, nullptr);
  EXPECT_NE(nokia->GetAttributeDescriptions(), nullptr);
  EXPECT_EQ(nokia->GetEntityDtd(), installFolder_ + "/dtd/wml11.dtd");
  // Parent fallback is asked for here, so a simulator family at wap:1.1 is enough to serve the
  // nokia platform.
  EXPECT_NE(catalogue.GetSimulators().Find("wap:1.1|nokia:1.0", TRUE), nullptr);
  EXPECT_GT(catalogue.GetDeviceNodeTemplates().GetTemplates().size(), 1u);
}

TEST_F(StagedCatalogue, APlatformPublisherWritesTheLocalDtd) {
  CCatalogue catalogue;
  ASSERT_TRUE(catalogue.LoadPlatforms());
  ASSERT_TRUE(catalogue.LoadTransformers());
  // The lookup names the nokia platform but the publisher found belongs to its parent: the id is
  // cut at the "|" and "wap:1.1" matches.
  CTransformerInfo* publisher = catalogue.GetPublishers().Find("wap:1.1|nokia:1.0");
  ASSERT_NE(publisher, nullptr);
  EXPECT_EQ(publisher->GetPlatformId(), "wap:1.1");

  CXmlDocument page, out;
  // The image has a .gif source so that the replacement extension passed below can be seen in the
  // output: logo.gif has to become logo.wbmp.
  Parse(page,
        "<?xml version=\"1.0\"?>\n<wml><card id=\"a\"><p>Hello&#160;there <img src=\"logo.gif\" alt=\"\"/></p>"
        "</card></wml>");
  ASSERT_EQ(publisher->GetTransform().TransformWithImgReplExt(page, out, installFolder_ + "/", ".wbmp"), S_OK)
      << out.GetParseErrorText();
  std::string text;
  ASSERT_EQ(out.GetXml(text), S_OK);
  // The closing quote and ">" are part of the search, so the local path must be the last item of
  // the DOCTYPE and not just appear somewhere in the page.
  EXPECT_NE(text.find("\"" + installFolder_ + "/dtd/wml11.dtd\">"), std::string::npos) << text;
  EXPECT_NE(text.find("logo.wbmp"), std::string::npos) << text;
}

}  // namespace
}  // namespace tellmar::test
