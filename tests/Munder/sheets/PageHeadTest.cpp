// The page head: reading it into the page properties record and writing the record back.
#include <gtest/gtest.h>

#include "SheetFixture.h"

namespace tellmar::test {
namespace {

using PageHeadTest = SheetTest;

// Takes the page head both ways: ReadPageMeta fills a CPagePropertiesData from the open deck, and
// EditPageProperties passes such a record to the scripted sheet and writes the answer into the
// page. This deck mixes the kinds of row on purpose, with one meta that has both http-equiv and
// name and one that has neither. A test sets runner.page before it calls EditPageProperties,
// because an unset function answers Cancel. Results are compared as mark-up, mostly through Deck.
const std::string kHeadDeck =
    "<head><meta name=\"keep-first\" content=\"1\"/><access domain=\"d.com\" path=\"/p\"/>"
    "<meta http-equiv=\"Cache-Control\" name=\"both\" content=\"max-age=0\" forua=\"true\"/>"
    "<meta name=\"author\" content=\"me\"/><meta content=\"none\"/></head><card><p>x</p></card>";

TEST_F(PageHeadTest, ReadsAccessAndMetaRowsByKind) {
  Open(kHeadDeck);
  CPagePropertiesData data;
  ReadPageMeta(doc, data);
  EXPECT_EQ(data.m_strDomain, "d.com");
  EXPECT_EQ(data.m_strPath, "/p");
  // The meta with both attributes lands in this list alone, and a missing forua reads as an empty
  // string.
  EXPECT_EQ(data.m_httpEquiv, (CMetaTagArray{{"Cache-Control", "max-age=0", "true"}}));
  EXPECT_EQ(data.m_names, (CMetaTagArray{{"keep-first", "1", ""}, {"author", "me", ""}}));
}

TEST_F(PageHeadTest, UnchangedRecordRoundTripsIntoTheCanonicalOrder) {
  Open(kHeadDeck);
  runner.page = [](CPagePropertiesData&) { return true; };
  EditPageProperties(doc, runner);
  EXPECT_EQ(runner.platformUI, doc.GetPlatformUI());
  // access first, then the http-equiv rows, then the name rows; the meta
  // without either name is gone, the one with both keeps http-equiv only.
  EXPECT_EQ(Deck(),
            "<head><access domain=\"d.com\" path=\"/p\"/>"
            "<meta http-equiv=\"Cache-Control\" content=\"max-age=0\" forua=\"true\"/>"
            "<meta name=\"keep-first\" content=\"1\"/><meta name=\"author\" content=\"me\"/></head>"
            "<card><p>x</p></card>");
  EXPECT_TRUE(Valid());
  CPagePropertiesData again;
  ReadPageMeta(doc, again);
  runner.page = [&](CPagePropertiesData& d) { return d == again; };
  // The deck is in canonical order by now, so writing the same record again must give the same
  // text.
  const std::string once = Deck();
  EditPageProperties(doc, runner);
  EXPECT_EQ(Deck(), once);
}

TEST_F(PageHeadTest, HeadIsMadeWhenNeededAndRemovedWhenEmptied) {
  Open("<template><do type=\"prev\"><prev/></do></template><card><p>x</p></card>");
  runner.page = [](CPagePropertiesData&) { return true; };
  EditPageProperties(doc, runner);
  EXPECT_EQ(UndoSteps(), 0) << "an empty record on a page without head changes nothing";

  runner.page = [](CPagePropertiesData& d) {
    d.m_strPath = "/x";
    // A row without a name is dropped even though it has content; "k" has a name, so it is written
    // with an empty content and no forua.
    d.m_names = {{"", "dropped", ""}, {"k", "", ""}};
    return true;
  };
  EditPageProperties(doc, runner);
  EXPECT_EQ(Deck(),
            "<head><access path=\"/x\"/><meta name=\"k\" content=\"\"/></head>"
            "<template><do type=\"prev\"><prev/></do></template><card><p>x</p></card>");
  EXPECT_TRUE(Valid());

  runner.page = [](CPagePropertiesData& d) {
    // With the record emptied, the head element itself goes, and the template is first again.
    d.Reset();
    return true;
  };
  EditPageProperties(doc, runner);
  EXPECT_EQ(Deck(), "<template><do type=\"prev\"><prev/></do></template><card><p>x</p></card>");
  EXPECT_TRUE(Valid());
}

TEST_F(PageHeadTest, PageThatDoesNotParseGivesAnEmptyRecordAndIsNotChanged) {
  // The wml element is never closed, so the text does not parse.
  FakePageEntry& entry = Page("bad.wml", "<?xml version=\"1.0\"?>\n<wml><head><meta name=\"a\" content=\"b\"/>\n");
  ASSERT_TRUE(doc.OpenEntry(&entry, entry.fullPath));
  const std::string before = Markup(doc);
  runner.page = [](CPagePropertiesData& d) {
    EXPECT_TRUE(d.IsEmpty());
    // The sheet changes the record and answers OK, yet the page text has to stay as it was.
    d.m_strDomain = "x";
    return true;
  };
  EditPageProperties(doc, runner);
  EXPECT_EQ(Markup(doc), before);
}

}  // namespace
}  // namespace tellmar::test
