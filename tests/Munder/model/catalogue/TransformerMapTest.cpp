// Publishers and importers read from the machine registry: grouping, passing over, lookups with parent fallback.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CatalogueFixture.h"
#include "model/catalogue/Catalogue.h"
#include "model/catalogue/StyleSheetCache.h"
#include "registry/ScopedKey.h"

namespace tellmar::test {
namespace {

// Platforms are loaded first because the transformers take their DTD from them.
class Transformers : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    ASSERT_TRUE(catalogue.LoadPlatforms());
    ASSERT_TRUE(catalogue.LoadTransformers());
  }

  CCatalogue catalogue;
};

TEST_F(Transformers, LoadsTransformersAtAnyDepthAndPassesOverTheRest) {
  std::vector<std::string> ids;
  for (const auto& [id, info] : catalogue.GetPublishers()) {
    // The map also holds publishers whose sheet file exists but does not parse or compile, as
    // loading does not read the sheets. Compile sorts them out here, leaving three ids.
    if (info->GetTransform().Compile() != S_OK) continue;
    ids.push_back(id);
    EXPECT_TRUE(info->GetTransform().IsLoaded()) << id;
  }
  // The group "Design" and the key without a DisplayName both give their
  // subkeys; the sheets that do not parse, compile or exist give nothing.
  EXPECT_EQ(ids, (std::vector<std::string>{"deck:1.0", "deck:1.0|alpha:2.0", "~designwindow:1.0"}));
  // Find gives null for a sheet that fails to compile just as for one that was never there, so
  // callers need only one check.
  for (const char* id : {"broken:1.0", "invalid:1.0", "missing:1.0"}) {
    EXPECT_EQ(catalogue.GetPublishers().Find(id), nullptr) << id;
  }
  EXPECT_EQ(catalogue.GetImporters().Count(), 1);
  // Publishers that are passed over are skipped silently; a message is kept for the case where
  // none is left.
  EXPECT_TRUE(Messages().empty());

  const CTransformerInfo* design = catalogue.GetPublishers().Find("~designwindow:1.0");
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(design->GetDisplayName(), "Design Publisher");
  EXPECT_EQ(design->GetDefaultExtension(), ".html");
  EXPECT_EQ(design->GetXslTemplate(), FixtureInstall() + "/sheets/echo.xsl");
  // The transform carries its own copy of the platform id and extension, which must agree with
  // those of the transformer around it.
  EXPECT_EQ(design->GetTransform().GetPlatformId(), "~designwindow:1.0");
  EXPECT_EQ(design->GetTransform().GetDefaultExtension(), ".html");
}

TEST_F(Transformers, FindFallsBackToParentIds) {
  struct Case {
    const char* id;
    const char* found;  // platform id of the transformer
  };
  // The nearest parent wins: "deck:1.0|alpha:2.0|pro:1.0" stops at "deck:1.0|alpha:2.0" and does
  // not go on to "deck:1.0". Ids are shortened at "|" only, so "~designwindow" without its version
  // finds nothing, and neither does an empty id.
  const std::vector<Case> cases = {
      {"deck:1.0|nokia:1.0", "deck:1.0"},
      {"deck:1.0|alpha:2.0|pro:1.0", "deck:1.0|alpha:2.0"},
      {"deck:1.0|alpha:2.0", "deck:1.0|alpha:2.0"},
      {"~designwindow:1.0", "~designwindow:1.0"},
      {"~designwindow:1.0|x", "~designwindow:1.0"},
      {"~designwindow", "<none>"},
      {"solo:1.0", "<none>"},
      {"", "<none>"},
  };
  for (const auto& c : cases) {
    const CTransformerInfo* info = catalogue.GetPublishers().Find(c.id);
    EXPECT_EQ(info ? info->GetPlatformId() : "<none>", c.found) << c.id;
  }
}

TEST_F(Transformers, ProjectPathReachesEveryTransform) {
  // Set once on the map, the path has to reach each transform in it, including those whose sheet
  // has not been compiled yet.
  catalogue.GetPublishers().SetProjectPath("/Site/");
  CXmlDocument page, out;
  Parse(page, "<deck/>");
  for (const auto& [id, info] : catalogue.GetPublishers()) {
    if (catalogue.GetPublishers().Find(id) != info.get()) continue;  // its sheet does not compile
    ASSERT_EQ(info->GetTransform().Transform(page, out, "/Site/Node/"), S_OK) << id;
    // The page path "/Site/Node/" lies one folder below the project, so that folder is reported,
    // without its trailing slash.
    EXPECT_EQ(Param(out, "CurrentProjectPath"), "/Site/Node") << id;
  }
}

TEST_F(Transformers, ASharedSheetKeepsEachPlatformsDtd) {
  // Both publishers name echo.xsl; only deck:1.0 has an entity DTD.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"deck:1.0", "\"" + FixtureInstall() + "/dtd/deck.dtd\""},
      {"deck:1.0|alpha:2.0", "\"http://example.invalid/deck.dtd\""},
  };
  CXmlDocument page, out;
  Parse(page, "<deck/>");
  for (const auto& [id, system] : cases) {
    CTransformerInfo* info = catalogue.GetPublishers().Find(id);
    ASSERT_NE(info, nullptr) << id;
    // Running the two publishers one after the other through the catalogue would show it if the
    // DTD chosen for the first stuck to the sheet they share.
    ASSERT_EQ(info->GetTransform().Transform(page, out), S_OK) << id;
    std::string text;
    ASSERT_EQ(out.GetXml(text), S_OK);
    EXPECT_NE(text.find("//DTD Deck//EN\" " + system + ">"), std::string::npos) << id << "\n" << text;
  }
}

TEST_F(CatalogueTest, EachSheetIsCompiledWhenItsTransformerIsFirstFound) {
  auto cache = std::make_shared<CStyleSheetCache>();
  CTransformSetup setup;
  // Giving the map a cache the test also holds makes compiling visible: Size() counts the sheets
  // read so far, failed ones included.
  setup.sheets = cache;
  CTransformerMap publishers;
  ScopedKey key(MachineKey("Transformers\\Publishers"));
  ASSERT_TRUE(publishers.Load(key.get(), setup));
  // Loading reads no sheet at all.
  EXPECT_EQ(cache->Size(), 0u);
  // Both name echo.xsl without a platform DTD: one sheet.
  ASSERT_NE(publishers.Find("~designwindow:1.0"), nullptr);
  EXPECT_EQ(cache->Size(), 1u);
  // Falls back to the publisher just found, so nothing new is compiled.
  ASSERT_NE(publishers.Find("~designwindow:1.0|x"), nullptr);
  EXPECT_EQ(cache->Size(), 1u);
  EXPECT_EQ(publishers.Find("broken:1.0"), nullptr);
  // Find gave null, yet the failed sheet takes an entry, which spares later lookups from reading
  // it again.
  EXPECT_EQ(cache->Size(), 2u);

  CXmlDocument page, out;
  Parse(page, "<deck/>");
  EXPECT_EQ(publishers.Find("~designwindow:1.0")->GetTransform().Transform(page, out), S_OK);
  EXPECT_EQ(cache->Size(), 2u);
}

TEST_F(CatalogueTest, StyleSheetCacheReadsEachFileOnceAndKeepsItsFailure) {
  const std::string sheets = FixtureInstall() + "/sheets/";
  CStyleSheetCache cache;
  struct Case {
    std::string path;
    std::string doctypeSystem;
    HRESULT result;
    std::size_t size;  // distinct sheets read so far
  };
  // An entry is known by its file and its DTD together. The second path is another spelling of the
  // first and stays at size 1, while the same file with a DTD makes 2. A sheet that fails is
  // stored with its code, so the repeated nocompile.xsl stays at 4.
  const std::vector<Case> cases = {
      {sheets + "echo.xsl", "", S_OK, 1},
      {sheets + "../sheets/./echo.xsl", "", S_OK, 1},
      {sheets + "echo.xsl", "/dtd/other.dtd", S_OK, 2},
      {sheets + "broken.xsl", "", XSLT_E_NOTWELLFORMED, 3},
      {sheets + "nocompile.xsl", "", E_FAIL, 4},
      {sheets + "nocompile.xsl", "", E_FAIL, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " " + c.doctypeSystem);
    const CCompiledStyleSheet& compiled = cache.Get(c.path, c.doctypeSystem);
    EXPECT_EQ(compiled.result, c.result);
    // A null sheet and a failing result go together, so either can be tested.
    EXPECT_EQ(compiled.sheet.IsNull(), c.result != S_OK);
    EXPECT_EQ(cache.Size(), c.size);
  }
}

TEST_F(CatalogueTest, MissingTransformersEndStartUpWithTheirMessages) {
  struct Case {
    const char* deleted;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"Publishers", "Unable to load Publisher information - exiting..."},
      {"Importers", "Unable to load Importer information - exiting..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deleted);
    // Rebuilds the registry for each case. Without it "Publishers" would still be gone in the
    // second case, and its message would appear in place of the Importers one.
    TearDown();
    SetUp();
    ScopedKey transformers(MachineKey("Transformers"));
    ASSERT_EQ(RegDeleteTree(transformers.get(), c.deleted), ERROR_SUCCESS);
    CCatalogue catalogue;
    ASSERT_TRUE(catalogue.LoadPlatforms());
    EXPECT_FALSE(catalogue.LoadTransformers());
    // Exactly one message is expected: the kind that is still there must not complain.
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
  }
}

TEST_F(CatalogueTest, KeysWithNoTransformerThatLoadsEndStartUp) {
  // Publishers are there, but none has its style sheet file (one that is
  // there but does not parse or compile is found out when first needed).
  ScopedKey publishers(MachineKey("Transformers\\Publishers"));
  for (const char* name : {"deck:1.0", "Design", "solo:1.0", "Broken", "Invalid"}) {
    ASSERT_EQ(RegDeleteTree(publishers.get(), name), ERROR_SUCCESS) << name;
  }
  CCatalogue catalogue;
  ASSERT_TRUE(catalogue.LoadPlatforms());
  // Publishers that all fail to load count the same as a missing Publishers key, with the same
  // message.
  EXPECT_FALSE(catalogue.LoadTransformers());
  EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to load Publisher information - exiting..."});
}

}  // namespace
}  // namespace tellmar::test
