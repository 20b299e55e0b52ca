// The WML document types and their catalog: real decks validate with no network, faulty ones do not.
#include <gtest/gtest.h>
#include <libxml/catalog.h>

#include <filesystem>
#include <regex>

#include "ContentXml.h"

namespace tellmar::test {
namespace {

// Checks that WML decks validate with the installed DTDs and catalog, and that faulty decks fail
// with a message. The suite sets up the catalog once, before its first parse, because the process
// keeps it from then on. Some tests read decks from the fixtures; the others build small ones with
// Deck, which wraps a body in a wml root under a chosen doctype. A deck passes or fails through
// the ok flag and the collected messages of Parsed.
class WmlDtd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseInstalledCatalog(); }
};

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string Deck(const std::string& doctype, const std::string& body) {
  return "<?xml version=\"1.0\"?>\n" + doctype + "\n<wml>" + body + "</wml>\n";
}

const std::string kWml11 =
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
    "\"http://www.wapforum.org/DTD/wml_1.1.xml\">";
const std::string kWml12 =
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.2//EN\" \"http://www.wapforum.org/DTD/wml12.dtd\">";

}  // namespace

TEST_F(WmlDtd, CatalogMapsEveryWmlIdentifierToALocalFile) {
  struct Case {
    const char* id;
    bool isPublic;
    const char* file;
  };
  const Case cases[] = {
      {"-//WAPFORUM//DTD WML 1.1//EN", true, "wml11.dtd"},
      {"-//WAPFORUM//DTD WML 1.2//EN", true, "wml12.dtd"},
      {"-//WAPFORUM//DTD WML 1.3//EN", true, "wml13.dtd"},
      {"http://www.wapforum.org/DTD/wml_1.1.xml", false, "wml11.dtd"},
      {"http://www.wapforum.org/DTD/wml12.dtd", false, "wml12.dtd"},
      {"http://www.wapforum.org/DTD/wml13.dtd", false, "wml13.dtd"},
  };
  for (const Case& c : cases) {
    // Public and system identifiers are looked up in separate catalog entries, so both ways to
    // each DTD are tested.
    xmlChar* uri = c.isPublic ? xmlCatalogResolvePublic(BAD_CAST c.id) : xmlCatalogResolveSystem(BAD_CAST c.id);
    ASSERT_NE(uri, nullptr) << c.id;
    std::string resolved = reinterpret_cast<char*>(uri);
    xmlFree(uri);
    EXPECT_EQ(FileName(resolved), c.file) << c.id;
    std::string local = resolved.starts_with("file://") ? resolved.substr(7) : resolved;
    EXPECT_TRUE(std::filesystem::is_regular_file(local)) << resolved;
  }
}

TEST_F(WmlDtd, CorpusDecksAndTemplatesValidate) {
  std::vector<std::string> files = FixtureFiles("decks");
  // Guards against a nearly empty folder, with which the loop would pass while testing next to
  // nothing.
  ASSERT_GE(files.size(), 10u);
  files.push_back(InstallPath("templates/wml11.wml"));
  for (const std::string& file : files) {
    Parsed parsed = ParseFile(file, true);
    EXPECT_TRUE(parsed.ok) << FileName(file) << "\n" << parsed.errors;
    // A warning leaves ok true, so the messages are compared as well.
    EXPECT_EQ(parsed.errors, "") << FileName(file);
  }
}

TEST_F(WmlDtd, DecksValidateWithTheEditingDoctype) {
  // While a page is edited its DOCTYPE names the local DTD by its path.
  std::string editing = "<!DOCTYPE wml SYSTEM \"" + InstallPath("dtd/wml11.dtd") + "\">";
  // The match ends at the first '>', so it covers a DOCTYPE without an internal subset.
  std::regex doctype("<!DOCTYPE[^>]*>");
  for (const std::string& file : FixtureFiles("decks")) {
    std::string text = ReadFile(file);
    // The editing doctype names the 1.1 DTD, and a deck for a later version may use elements or
    // attributes that this DTD lacks.
    if (text.find("WML 1.1") == std::string::npos) continue;
    Parsed parsed = ParseText(std::regex_replace(text, doctype, editing), true);
    EXPECT_TRUE(parsed.ok) << FileName(file) << "\n" << parsed.errors;
  }
}

TEST_F(WmlDtd, NamedCharactersBecomeTheirCharacters) {
  // nbsp and shy are known only from the DTD, while the other five are predefined in XML. The page
  // options replace references in the tree, so the text below holds the characters themselves.
  Parsed parsed = ParseText(Deck(kWml11, "<card><p>a&nbsp;b&shy;c&amp;&lt;&gt;&quot;&apos;</p></card>"), true);
  ASSERT_TRUE(parsed.ok) << parsed.errors;
  xmlChar* text = xmlNodeGetContent(xmlDocGetRootElement(parsed.doc.get()));
  EXPECT_STREQ(reinterpret_cast<char*>(text), "a\u00A0b\u00ADc&<>\"'");
  xmlFree(text);
}

TEST_F(WmlDtd, FaultyDecksAreReported) {
  struct Case {
    const char* what;
    std::string deck;
  };
  // The cases that name a WML version depend on the doctype passed with them: pre and accesskey
  // are tried against 1.1, cache-control against 1.2. Under another doctype the same body may be
  // legal.
  const Case cases[] = {
      {"no card", Deck(kWml11, "<head><meta name=\"a\" content=\"b\"/></head>")},
      {"text straight in a card", Deck(kWml11, "<card>loose</card>")},
      {"paragraph in a paragraph", Deck(kWml11, "<card><p><p>x</p></p></card>")},
      {"do with two tasks", Deck(kWml11, "<card><do type=\"accept\"><prev/><noop/></do></card>")},
      {"go without href", Deck(kWml11, "<card><do type=\"accept\"><go/></do></card>")},
      {"unknown attribute", Deck(kWml11, "<card colour=\"red\"/>")},
      {"method not get or post", Deck(kWml11, "<card><do type=\"a\"><go href=\"x\" method=\"put\"/></do></card>")},
      {"template after card", Deck(kWml11, "<card/><template/>")},
      {"img without alt", Deck(kWml11, "<card><p><img src=\"a.gif\"/></p></card>")},
      {"two equal ids", Deck(kWml11, "<card id=\"a\"/><card id=\"a\"/>")},
      {"pre in WML 1.1", Deck(kWml11, "<card><pre>x</pre></card>")},
      {"accesskey in WML 1.1", Deck(kWml11, "<card><p><a href=\"x\" accesskey=\"1\">x</a></p></card>")},
      {"cache-control in WML 1.2",
       Deck(kWml12, "<card><do type=\"a\"><go href=\"x\" cache-control=\"no-cache\"/></do></card>")},
      {"undeclared entity", Deck(kWml11, "<card><p>&copy;</p></card>")},
  };
  for (const Case& c : cases) {
    // Validation must be on: a deck such as <card>loose</card> is well-formed, and only the DTD's
    // content rules reject it.
    Parsed parsed = ParseText(c.deck, true);
    EXPECT_FALSE(parsed.ok) << c.what;
    // A failure without a message would leave the user with nothing to act on, so both are
    // required.
    EXPECT_NE(parsed.errors, "") << c.what;
  }
}

TEST_F(WmlDtd, UnknownDocumentTypesAreNotFetched) {
  // Nothing outside the catalog is loaded; the deck then cannot be validated.
  Parsed parsed = ParseText(
      Deck("<!DOCTYPE wml PUBLIC \"-//EXAMPLE//DTD Other//EN\" \"http://example.invalid/x.dtd\">", "<card/>"), true);
  EXPECT_FALSE(parsed.ok);
  // The message must name the DTD, which ties the failure to the document type that was not loaded
  // and not to some other fault in the deck.
  EXPECT_NE(parsed.errors.find("x.dtd"), std::string::npos) << parsed.errors;
}

}  // namespace tellmar::test
