// What publishing asks the shipped catalogue: publisher extensions with fall-back.
#include <gtest/gtest.h>

#include "model/catalogue/Catalogue.h"
#include "model/publishing/CatalogueRegeneration.h"
#include "model/testing/ScopedShellServices.h"

namespace {

// The overrides do no publishing work; they only make the class complete, so that the extension
// lookup can be called on its own.
class LookupsOnly : public CCatalogueRegeneration {
 public:
  using CCatalogueRegeneration::CCatalogueRegeneration;
  int GeneratePublishedPageMarkup(IPublishItem&, std::string&) override { return 1; }
  HRESULT ConvertImageItem(IPublishItem&) override { return E_FAIL; }
  HRESULT CopyLinkedFile(IPublishItem&) override { return E_FAIL; }
};

}  // namespace

TEST(CatalogueRegenerationTest, AnswersFromTheShippedCatalogue) {
  FakeShell shell;
  CCatalogue catalogue;
  // Both loads must succeed first, as the lookup is answered from what they read.
  ASSERT_TRUE(catalogue.LoadPlatforms());
  ASSERT_TRUE(catalogue.LoadTransformers());
  LookupsOnly lookups(catalogue);

  EXPECT_EQ(lookups.GetPublisherExtension("wap:1.1|nokia:1.0"), ".wml") << "the family's publisher";
  EXPECT_EQ(lookups.GetPublisherExtension("~alldevices:1.0"), ".all");
  // An unknown platform gives an empty extension rather than an error, so callers have to check
  // for it.
  EXPECT_EQ(lookups.GetPublisherExtension("nothing:1.0"), "");
}
