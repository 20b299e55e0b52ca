// What publishing asks the shipped catalogue: DOCTYPEs by platform and publisher extensions with fall-back.
#include <gtest/gtest.h>

#include "model/catalogue/Catalogue.h"
#include "model/publishing/CatalogueRegeneration.h"
#include "model/testing/ScopedShellServices.h"

namespace {

// Gives fixed answers for generating, converting and copying, so that only the inherited lookups
// are exercised.
class LookupsOnly : public CCatalogueRegeneration {
 public:
  using CCatalogueRegeneration::CCatalogueRegeneration;
  int GenerateLinkedPageMarkup(IPublishItem&, std::string&) override { return 1; }
  HRESULT ConvertImageItem(IPublishItem&) override { return E_FAIL; }
  HRESULT CopyLinkedFile(IPublishItem&) override { return E_FAIL; }
};

}  // namespace

TEST(CatalogueRegenerationTest, AnswersFromTheShippedCatalogue) {
  FakeShell shell;
  CCatalogue catalogue;
  // Platforms and transformers are both loaded before the first lookup.
  ASSERT_TRUE(catalogue.LoadPlatforms());
  ASSERT_TRUE(catalogue.LoadTransformers());
  LookupsOnly lookups(catalogue);

  std::string docType = "unchanged";
  ASSERT_TRUE(lookups.FindPlatformDocType("wap:1.1|nokia:1.0", docType));
  // The text comes without its angle brackets, and the starting value is replaced.
  EXPECT_EQ(docType, "!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\"");
  docType = "unchanged";
  // A known parent does not help an unknown child here: the DOCTYPE lookup fails and leaves the
  // string alone.
  EXPECT_FALSE(lookups.FindPlatformDocType("wap:1.1|nobody:9", docType));
  EXPECT_EQ(docType, "unchanged");

  EXPECT_EQ(lookups.GetPublisherExtension("wap:1.1|nokia:1.0"), ".wml") << "the family's publisher";
  EXPECT_EQ(lookups.GetPublisherExtension("~alldevices:1.0"), ".all");
  // An unknown platform gives an empty extension rather than a default one.
  EXPECT_EQ(lookups.GetPublisherExtension("nothing:1.0"), "");
}
