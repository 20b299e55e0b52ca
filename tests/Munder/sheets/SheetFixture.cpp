// Decks opened in a page document of the staged install, and a sheet runner that scripts the user.
#include "SheetFixture.h"

#include <algorithm>

#include "model/page/Markers.h"

namespace tellmar::test {

// Wraps short card mark-up into a whole WML 1.1 page, opens it in doc, and gives the page back as
// text that is easy to compare. Open comes first, since At searches the DOM of the opened page and
// Deck reads its mark-up. Deck undoes the wrapping, so a page nobody changed compares equal to the
// cards passed in when those hold no line ends.
void SheetTest::Open(const std::string& cards, const std::string& platformId, bool mustBeValid) {
  FakePageEntry& entry = Page("deck.wml",
                              "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
                              "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n<wml>" +
                                  cards + "</wml>\n");
  entry.platformId = platformId;
  ASSERT_TRUE(doc.OpenEntry(&entry, entry.fullPath));
  if (mustBeValid) {
    ASSERT_TRUE(Valid()) << doc.GetXmlDocument().GetParseErrorText();
  }
}

tellmar::xml::Node SheetTest::At(const std::string& path) {
  auto found = doc.GetXmlDocument().GetDomDocument().AsNode().SelectSingleNode(path);
  // No result and a null node both fail the test; the caller still gets a Node, an empty one.
  EXPECT_TRUE(found && !found->IsNull()) << path;
  return found ? *found : tellmar::xml::Node();
}

std::string SheetTest::Deck() {
  std::string text = Markup(doc);
  StripMarkers(text);
  const size_t open = text.find("<wml>");
  const size_t close = text.rfind("</wml>");
  // Without a wml pair the whole text comes back, so a failed comparison shows it.
  if (open == std::string::npos || close == std::string::npos) return text;
  // 5 is the length of "<wml>": in "<wml><card/></wml>" open is 0 and close 12, which leaves the 7
  // characters of "<card/>".
  text = text.substr(open + 5, close - open - 5);
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}

}  // namespace tellmar::test
