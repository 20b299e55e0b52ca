// The platform publishers and importers: lossless round trips, DOCTYPEs, image extensions, WBXML.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "ChildProcess.h"
#include "ContentXml.h"
#include "Hive.h"

namespace tellmar::test {
namespace {

struct Role {
  std::string sheetPath;
  SheetPtr sheet;
};

// The sheets the seed registers for one platform id (exact ids; the WAP
// devices use their family's).
std::string SheetOf(const std::string& kind, const std::string& platformId) {
  // Problems found while reading the seed are dropped here; a key that can't be found shows only
  // as the empty path returned below.
  std::vector<std::string> problems;
  HiveKey seed = ReadHive(InstallPath("registry/HKEY_LOCAL_MACHINE.xml"), problems);
  // The key is looked up by its full path, with no fallback to a parent id: "Publishers" and
  // "wap:1.1" give SOFTWARE\Zorvek\Transformers\Publishers\wap:1.1.
  const HiveKey* key = seed.Key("SOFTWARE\\Zorvek\\Transformers\\" + kind + "\\" + platformId);
  return key ? InstallPath(key->Text("XSLTemplate")) : "";
}

// Deck writes this text into its decks and the publishing test searches for it as a plain string,
// so a change of spacing between the two identifiers counts as a failure.
const std::string kWml11Doctype =
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
    "\"http://www.wapforum.org/DTD/wml_1.1.xml\">";

// The sheets are compiled once for the suite and shared by its tests through the static maps.
// Tests borrow raw pointers from the maps, so nothing may clear or reload an entry while a test
// runs.
class PlatformTransforms : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    UseInstalledCatalog();
    for (const char* platform : {"wap:1.1", "~alldevices:1.0"}) {
      publishers_[platform] = LoadSheet(SheetOf("Publishers", platform));
      importers_[platform] = LoadSheet(SheetOf("Importers", platform));
    }
  }
  static void TearDownTestSuite() {
    publishers_.clear();
    importers_.clear();
  }

  // operator[] adds an empty entry for an id that was not loaded, so an unknown id gives a null
  // pointer instead of an exception. The map keeps ownership of the sheet.
  static xsltStylesheet* Publisher(const std::string& id = "wap:1.1") { return publishers_[id].get(); }
  static xsltStylesheet* Importer(const std::string& id = "wap:1.1") { return importers_[id].get(); }

  // Publishes a page text and gives the text the program would write.
  static std::string Publish(const std::string& text, const std::map<std::string, std::string>& params = {}) {
    // EXPECT is used because an ASSERT can't return from a function that gives a string. A bad
    // source is therefore reported, and the sheet is still run on whatever was parsed.
    Parsed source = ParseText(text, false);
    EXPECT_TRUE(source.ok) << source.errors;
    return RunSheet(Publisher(), source.doc.get(), params);
  }

  static inline std::map<std::string, SheetPtr> publishers_;
  static inline std::map<std::string, SheetPtr> importers_;
};

// The body is pasted in as it stands, so callers must pass well-formed mark-up with its special
// characters already escaped.
std::string Deck(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n" + kWml11Doctype + "\n<wml>" + body + "</wml>\n";
}

// Takes the first src attribute in the raw text, so the deck should hold one image. From <img
// alt="" src="a.wbmp"/> it gives a.wbmp; with no src it gives "(no src)", which matches no
// expected name.
std::string SrcOf(const std::string& published) {
  size_t start = published.find("src=\"");
  if (start == std::string::npos) return "(no src)";
  start += 5;
  return published.substr(start, published.find('"', start) - start);
}

}  // namespace

TEST_F(PlatformTransforms, SheetsAreRegisteredAndCompile) {
  for (const char* platform : {"wap:1.1", "~alldevices:1.0"}) {
    EXPECT_NE(Publisher(platform), nullptr) << platform;
    EXPECT_NE(Importer(platform), nullptr) << platform;
  }
}

// Each leg goes through text: the sheet's output is parsed again before it is compared, so a fault
// in writing it out shows up as well as one in the transformation.
TEST_F(PlatformTransforms, PublishThenImportGivesEachDeckBack) {
  for (const std::string& file : FixtureFiles("decks")) {
    SCOPED_TRACE(std::filesystem::path(file).filename().string());
    Parsed source = ParseFile(file, false);
    ASSERT_TRUE(source.ok) << source.errors;
    for (const char* platform : {"wap:1.1", "~alldevices:1.0"}) {
      std::string published = RunSheet(Publisher(platform), source.doc.get());
      Parsed platformDoc = ParseText(published, false);
      ASSERT_TRUE(platformDoc.ok) << platform << "\n" << platformDoc.errors;
      // The published deck must already equal the source, before the importer runs. Without this
      // check, a change made by the publisher and undone by the importer would go unnoticed.
      EXPECT_EQ(Canonical(platformDoc.doc.get()), Canonical(source.doc.get())) << platform;

      std::string imported = RunSheet(Importer(platform), platformDoc.doc.get());
      Parsed back = ParseText(imported, false);
      ASSERT_TRUE(back.ok) << platform << "\n" << back.errors;
      EXPECT_EQ(Canonical(back.doc.get()), Canonical(source.doc.get())) << platform;
    }
  }
}

TEST_F(PlatformTransforms, PublishedDecksAreWml11AndValid) {
  for (const std::string& file : FixtureFiles("decks")) {
    SCOPED_TRACE(std::filesystem::path(file).filename().string());
    std::string published = Publish(ReadFile(file));
    EXPECT_TRUE(published.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    EXPECT_NE(published.find(kWml11Doctype), std::string::npos);
    // The publisher declares WML 1.1 whatever the source declared. A deck that doesn't mention
    // "WML 1.1" may hold elements which that DTD refuses, so it gets the two checks above but is
    // not validated.
    if (ReadFile(file).find("WML 1.1") == std::string::npos) continue;  // 1.2/1.3 features stay
    Parsed parsed = ParseText(published, true);
    EXPECT_TRUE(parsed.ok) << parsed.errors;
  }
}

// The search is in the text, not in a parsed tree, so that spacing and quoting count too, such as
// the two blanks after ZORVEKSCRIPT. Neighbouring literals join into one string, so the ASP
// comment is a single entry.
TEST_F(PlatformTransforms, MarkersCommentsAndInstructionsSurviveAsWritten) {
  std::string published = Publish(ReadFile(FixturePath("decks/06-markers.wml")));
  for (const char* kept :
       {"<?ZORVEKTELLMAR_CARET ?>", "<?ZORVEKTELLMAR_START ?>", "<?ZORVEKTELLMAR_END ?>", "<?app-note keep me?>",
        "<!-- trailing comment -->",
        "<!--ZORVEKSCRIPT  type=\"ASP\" image=\"Images/g_asp.gif\" content= If Session(\"user\") = "
        "\"\" Then Response.Redirect \"login.asp\"  ZORVEKSCRIPT-->",
        "<!--ZORVEKSCRIPT  type=\"PHP\" image=\"Images/g_php.gif\" content= echo $name;  ZORVEKSCRIPT-->",
        "title=\"ZORVEKSCRIPTSTARTdHlwZT0iQVNQIiBpbWFnZT0iIiBjb250ZW50PSB0aXRsZSA_ZORVEKSCRIPTEND\""}) {
    EXPECT_NE(published.find(kept), std::string::npos) << kept;
  }
}

TEST_F(PlatformTransforms, UnknownElementsAndAttributesPassThrough) {
  std::string deck = Deck(
      "<card id=\"c\" xmlns:up=\"http://example.com/up\" up:softkey=\"1\">"
      "<catch name=\"x\"><spawn href=\"a.wml\"/></catch><p vendor=\"v\">t<exit/></p></card>");
  Parsed source = ParseText(deck, false);
  ASSERT_TRUE(source.ok);
  std::string published = RunSheet(Publisher(), source.doc.get());
  // The document parsed from the published text is a temporary. It lives until the whole statement
  // ends, so the pointer handed to RunSheet stays valid while the importer runs.
  Parsed back = ParseText(RunSheet(Importer(), ParseText(published, false).doc.get()), false);
  ASSERT_TRUE(back.ok) << back.errors;
  EXPECT_EQ(Canonical(back.doc.get()), Canonical(source.doc.get()));
}

TEST_F(PlatformTransforms, PublishingTwiceChangesNothing) {
  // A page already in the platform's form goes through the publisher again
  // when a tool asks for its mark-up.
  for (const std::string& file : FixtureFiles("decks")) {
    // The first pass turns a.gif into a.wbmp; the second meets .wbmp and must leave it. The texts
    // are compared byte for byte, so indentation that grows with each pass would fail too.
    std::string once = Publish(ReadFile(file), {{"ImgReplExt", ".wbmp"}});
    std::string twice = Publish(once, {{"ImgReplExt", ".wbmp"}});
    EXPECT_EQ(twice, once) << file;
  }
}

TEST_F(PlatformTransforms, ImgReplExtRenamesImagesOfTheSite) {
  struct Case {
    const char* src;
    const char* ext;
    const char* expected;
  };
  // Just the ending after the last dot of the file name is replaced: dir.v2/c.bmp becomes
  // dir.v2/c.gif, while the dot in dir.v2/noext belongs to the folder. Case doesn't matter (.JPG),
  // and "wbmp" gets its missing dot, but "." alone counts as no extension. A script marker inside
  // the name is kept when a picture ending follows it; when the marker itself ends the name, the
  // .gif within it is not an ending.
  const Case cases[] = {
      {"a.gif", ".wbmp", "a.wbmp"},
      {"pics/photo.JPG", ".wbmp", "pics/photo.wbmp"},
      {"/site/logo.jpeg", ".wbmp", "/site/logo.wbmp"},
      {"..\\up\\b.png", ".wbmp", "..\\up\\b.wbmp"},
      {"dir.v2/c.bmp", ".gif", "dir.v2/c.gif"},
      {"a.gif", "wbmp", "a.wbmp"},
      {"x.wbmp", ".wbmp", "x.wbmp"},
      {"picZORVEKSCRIPTSTARTbg__ZORVEKSCRIPTEND.gif", ".wbmp", "picZORVEKSCRIPTSTARTbg__ZORVEKSCRIPTEND.wbmp"},
      // Left alone: nothing asked, other files, and URLs that name no file of the site as written.
      {"a.gif", "", "a.gif"},
      {"a.gif", ".", "a.gif"},
      {"notes.txt", ".wbmp", "notes.txt"},
      {"dir.v2/noext", ".wbmp", "dir.v2/noext"},
      {"http://example.com/r.png", ".wbmp", "http://example.com/r.png"},
      {"$(pic).gif", ".wbmp", "$(pic).gif"},
      {"a.gif?size=2", ".wbmp", "a.gif?size=2"},
      {"a.gif#x", ".wbmp", "a.gif#x"},
      {"ZORVEKSCRIPTSTARTbg.gif__ZORVEKSCRIPTEND", ".wbmp", "ZORVEKSCRIPTSTARTbg.gif__ZORVEKSCRIPTEND"},
  };
  for (const Case& c : cases) {
    std::string deck = Deck(std::string("<card><p><img alt=\"\" src=\"") + c.src + "\"/></p></card>");
    EXPECT_EQ(SrcOf(Publish(deck, {{"ImgReplExt", c.ext}})), c.expected) << c.src << " " << c.ext;
  }
  // Only image sources: a link to a picture keeps its name.
  std::string linked = Publish(Deck("<card><p><a href=\"big.gif\">x</a></p></card>"), {{"ImgReplExt", ".wbmp"}});
  // The deck has no img, so any renaming here would come from a rule that matches too widely.
  EXPECT_NE(linked.find("href=\"big.gif\""), std::string::npos);
}

TEST_F(PlatformTransforms, TakesEveryStandardParameter) {
  // The install path holds both kinds of quote. An XPath string literal can't contain both, so
  // this value fails if it is passed by simply putting quotes around it.
  const std::map<std::string, std::string> params = {
      {"ProductInstallPath", "/opt/it's \"here\""},
      {"ProductGeneratorValue", "Zorvek Tellmar 1.0.0.1"},
      {"ImgReplExt", ""},
      {"CardScriptAttribsAsImages", "no"},
      {"CurrentPagePath", "/home/u/Site/Nokia/"},
      {"CurrentProjectPath", "/home/u/Site/Nokia"},
  };
  std::string deck = ReadFile(FixturePath("decks/01-hello.wml"));
  // With these values the deck must come out as if no parameter were given; the empty ImgReplExt
  // asks for no renaming. Equal output can't show that a parameter is known to the sheet, so the
  // declarations are checked separately below.
  EXPECT_EQ(Publish(deck, params), Publish(deck));

  // Each is declared, so the program's values reach the sheets.
  XmlDocPtr sheet(xmlReadFile(SheetOf("Publishers", "wap:1.1").c_str(), nullptr, XML_PARSE_NONET));
  ASSERT_NE(sheet, nullptr);
  std::set<std::string> declared;
  // Looks at the direct children of the stylesheet element, where global parameters are declared.
  // A param inside a template belongs to that template and is not counted.
  for (xmlNode* n = xmlDocGetRootElement(sheet.get())->children; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST "param")) {
      declared.insert(Attribute(n, "name").value_or(""));
    }
  }
  for (const auto& [name, value] : params) EXPECT_TRUE(declared.count(name)) << name;
}

TEST_F(PlatformTransforms, DtdSwitchingNamesTheLocalDtd) {
  std::string dtd = InstallPath("dtd/wml11.dtd");
  // Given a DTD path, LoadSheet yields a sheet that writes this path as the system identifier. The
  // public identifier stays, and the sheets shared by the suite are not touched.
  SheetPtr switched = LoadSheet(SheetOf("Publishers", "wap:1.1"), dtd);
  ASSERT_NE(switched, nullptr);
  Parsed source = ParseFile(FixturePath("decks/05-text.wml"), false);
  std::string published = RunSheet(switched.get(), source.doc.get());
  EXPECT_NE(published.find("<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"" + dtd + "\">"), std::string::npos)
      << published.substr(0, 200);
  Parsed parsed = ParseText(published, true);
  EXPECT_TRUE(parsed.ok) << parsed.errors;
}

TEST_F(PlatformTransforms, PublishedDecksCompileToWbxml) {
  // xml2wbxml knows WML by its public identifier and refuses what is not
  // well-formed: an outside check of what publishing writes.
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/xml2wbxml")) << "libwbxml2-utils is not installed";
  // The decks are written to a folder below TELLMAR_TEST_TMP, or below /tmp when that is not set.
  // The folder is removed at the end of the test; a failed ASSERT returns earlier and leaves it in
  // place.
  const char* tmpEnv = std::getenv("TELLMAR_TEST_TMP");
  std::filesystem::path tmp = std::filesystem::path(tmpEnv ? tmpEnv : "/tmp") / "content-wbxml";
  std::filesystem::create_directories(tmp);
  for (const std::string& file : FixtureFiles("decks")) {
    // The stem keeps the files of each deck apart: 01-hello.wml is compiled to 01-hello.wbxml.
    std::string name = std::filesystem::path(file).stem().string();
    SCOPED_TRACE(name);
    std::string in = (tmp / (name + ".wml")).string();
    std::string out = (tmp / (name + ".wbxml")).string();
    ASSERT_TRUE(WriteFile(in, Publish(ReadFile(file), {{"ImgReplExt", ".wbmp"}})));
    ChildProcess compiler;
    ASSERT_TRUE(compiler.Start({"/usr/bin/xml2wbxml", "-o", out, in}));
    EXPECT_EQ(compiler.Wait(std::chrono::seconds(30)), 0);
    std::string binary = ReadFile(out);
    ASSERT_GE(binary.size(), 4u);
    // Byte 0 of WBXML is the version and the public identifier follows it. The size check above
    // must come first, or an empty output file would be read past its end.
    EXPECT_EQ(static_cast<unsigned char>(binary[1]), 0x04) << "public identifier of WML 1.1";
  }
  std::filesystem::remove_all(tmp);
}

// The design view's sheet writes the names of the elements and attributes it
// makes out, where it once computed them: on a page with every attribute WML
// declares, a few it does not, every element named so and the caret markers,
// its output is byte for byte what the sheet computing them gave (kept beside
// the page).
TEST(DesignSheet, WritesWhatItWroteWhenItComputedTheNames) {
  // This test doesn't use the PlatformTransforms fixture, so it has to set up the catalog itself
  // before loading the sheet.
  UseInstalledCatalog();
  SheetPtr sheet = LoadSheet(SheetOf("Publishers", "~designwindow:1.0"));
  ASSERT_NE(sheet, nullptr);
  Parsed page = ParseFile(FixturePath("design/every-kind.wml"), false);
  ASSERT_TRUE(page.ok) << page.errors;
  // Nothing is normalised before comparing, so even an intended change to the sheet's output needs
  // every-kind.html to be updated with it.
  EXPECT_EQ(RunSheet(sheet.get(), page.doc.get()), ReadFile(FixturePath("design/every-kind.html")));
}

}  // namespace tellmar::test
