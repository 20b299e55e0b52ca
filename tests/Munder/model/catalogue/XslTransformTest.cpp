// Compiled transforms: standard parameters, page paths, DTD switching, extension functions, failures and threads.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "CatalogueFixture.h"
#include "model/catalogue/Catalogue.h"
#include "model/catalogue/TransformAccess.h"
#include "model/text/ScriptLibrary.h"

namespace tellmar::test {
namespace {

std::string Sheet(const std::string& name) { return FixtureInstall() + "/sheets/" + name; }

// Only the platforms are loaded; the tests make their transformers one at a time through Load, so
// each can choose its sheet, platform and extension functions. The page and output documents are
// shared by the runs of a test, and every run replaces what out held.
class Transforms : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    ASSERT_TRUE(catalogue.LoadPlatforms());
    // The page holds a comment, an attribute and a processing instruction so that a run which
    // drops one of them can be noticed.
    Parse(page,
          "<?xml version=\"1.0\"?>\n<card id=\"c1\"><!-- note --><p align=\"left\">Hi<?ZORVEKTELLMAR_CARET "
          "?></p></card>");
  }

  // A transformer of `platformId` over `sheet`, loaded as start-up loads them.
  std::unique_ptr<CTransformerInfo> Load(const std::string& sheet, const std::string& platformId = "deck:1.0",
                                         tellmar::xml::ExtensionFunctions extensions = {}) {
    // Starts as a failure, so a loader that forgot to set the result would not pass for a success.
    HRESULT hr = E_FAIL;
    auto info =
        LoadTransformer(sheet, platformId, {&catalogue.GetPlatforms(), nullptr, std::move(extensions), nullptr}, &hr);
    // EXPECT is used because a gtest ASSERT can only stand in a function that returns void. The
    // transformer is returned even when the check fails.
    EXPECT_EQ(hr, S_OK) << sheet;
    return info;
  }

  // A style sheet of the test's own, in the test's folder.
  std::string Write(const std::string& name, const std::string& body) {
    // Writing the same name again replaces the file, which the test of late reading depends on.
    // The full path is returned, ready for Load.
    return configDir_->Write(
        name, "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">" + body +
                  "</xsl:stylesheet>");
  }

  std::string Xml(CXmlDocument& doc) {
    std::string text;
    EXPECT_EQ(doc.GetXml(text), S_OK);
    return text;
  }

  CCatalogue catalogue;
  CXmlDocument page;
  CXmlDocument out;
};

TEST_F(Transforms, FixedParametersReachEveryRun) {
  // Set before the transformer is loaded; "no" differs from the default "yes", so the check below
  // proves that the setting was read.
  shell().app.profile.WriteProfileString("Settings", "CardScriptAttribsAsImages", "no");
  auto info = Load(Sheet("echo.xsl"));
  CXslTransform& transform = info->GetTransform();
  ASSERT_EQ(transform.Transform(page, out), S_OK);
  EXPECT_EQ(Param(out, "ProductInstallPath"), FixtureInstall());
  EXPECT_EQ(Param(out, "ProductGeneratorValue"), "Zorvek Tellmar 1.0.0.1");
  // A parameter nobody has set reaches the sheet as an empty string.
  EXPECT_EQ(Param(out, "ImgReplExt"), "");
  EXPECT_EQ(Param(out, "CardScriptAttribsAsImages"), "no");
  // The source comes through whole, markers and comments included.
  EXPECT_NE(
      Xml(out).find(
          "<source><card id=\"c1\"><!-- note --><p align=\"left\">Hi<?ZORVEKTELLMAR_CARET ?></p></card></source>"),
      std::string::npos)
      << Xml(out);

  // Three levels are told apart here: the kept value applies to each following run, a value given
  // with one run replaces it for that run only, and nullopt takes the kept value back to empty.
  transform.SetImgReplExt(".wbmp");
  ASSERT_EQ(transform.Transform(page, out), S_OK);
  EXPECT_EQ(Param(out, "ImgReplExt"), ".wbmp");
  ASSERT_EQ(transform.TransformWithImgReplExt(page, out, std::nullopt, ".png"), S_OK);
  EXPECT_EQ(Param(out, "ImgReplExt"), ".png");
  EXPECT_EQ(transform.GetParameter("ImgReplExt"), ".wbmp");  // the kept value stays
  transform.SetImgReplExt(std::nullopt);
  ASSERT_EQ(transform.Transform(page, out), S_OK);
  EXPECT_EQ(Param(out, "ImgReplExt"), "");
}

TEST_F(Transforms, CardScriptsDefaultToImages) {
  auto info = Load(Sheet("echo.xsl"));
  ASSERT_EQ(info->GetTransform().Transform(page, out), S_OK);
  // Nothing was written to the profile, so this is the value for a missing setting.
  EXPECT_EQ(Param(out, "CardScriptAttribsAsImages"), "yes");
}

TEST_F(Transforms, PagePathsGiveTheDeviceNodeFolder) {
  struct Case {
    const char* project;
    std::optional<std::string> page;
    const char* currentProject;
  };
  // When the page lies in a subfolder of the project, the answer is the project path plus the
  // first folder below it, without a trailing slash: "/Site/Nokia/Deep/" gives "/Site/Nokia".
  // Otherwise the project path comes back as it was set, slash included. In the last case the text
  // after "/a/" up to the next slash is "$x')|(", so that odd name is taken as the folder.
  const std::vector<Case> cases = {
      {"/Site/", "/Site/Nokia/index.wml", "/Site/Nokia"},
      {"/Site/", "/Site/Nokia/", "/Site/Nokia"},
      {"/Site/", "/Site/Nokia/Deep/", "/Site/Nokia"},
      {"/Site/", "/Other/a.wml", "/Site/"},
      {"/Site/", "/Site/a.wml", "/Site/"},  // directly in the project folder
      {"/Site/", "/Site/", "/Site/"},
      {"/Site/", "/site/Nokia/a.wml", "/Site/"},  // paths compare with case
      {"/Site/", std::nullopt, "/Site/"},
      {"", "/Site/Nokia/a.wml", ""},  // no project open
      // Quotes and apostrophes are part of the paths, never of an expression.
      {"/It's \"here\"/", "/It's \"here\"/N'o\"de/x.wml", "/It's \"here\"/N'o\"de"},
      {"/a/", "/a/$x')|(//*/", "/a/$x')|("},
  };
  auto info = Load(Sheet("echo.xsl"));
  CXslTransform& transform = info->GetTransform();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page.value_or("<none>"));
    // One transform serves all cases, so a path left over from the case before would show in the
    // next.
    transform.SetProjectPath(c.project);
    ASSERT_EQ(transform.Transform(page, out, c.page), S_OK);
    // The page path is passed on untouched, or as an empty string when there is none.
    EXPECT_EQ(Param(out, "CurrentPagePath"), c.page.value_or(""));
    EXPECT_EQ(Param(out, "CurrentProjectPath"), c.currentProject);
  }
}

TEST_F(Transforms, ANewProjectPathCountsForTheSamePage) {
  auto info = Load(Sheet("echo.xsl"));
  CXslTransform& transform = info->GetTransform();
  transform.SetProjectPath("/A/");
  ASSERT_EQ(transform.Transform(page, out, "/A/N/"), S_OK);
  EXPECT_EQ(Param(out, "CurrentProjectPath"), "/A/N");
  // Repeating the run with nothing changed must give the same folder again.
  ASSERT_EQ(transform.Transform(page, out, "/A/N/"), S_OK);
  EXPECT_EQ(Param(out, "CurrentProjectPath"), "/A/N");
  // Clearing the project has to count although the page path stays the same; a folder remembered
  // from the runs above would still read "/A/N".
  transform.SetProjectPath(std::nullopt);
  ASSERT_EQ(transform.Transform(page, out, "/A/N/"), S_OK);
  EXPECT_EQ(Param(out, "CurrentProjectPath"), "");
}

TEST_F(Transforms, OutputNamesThePlatformsLocalDtdUnlessSwitchingIsOff) {
  const std::string local = "\"" + FixtureInstall() + "/dtd/deck.dtd\"";
  const std::string remote = "\"http://example.invalid/deck.dtd\"";
  struct Case {
    const char* platform;
    const char* setting;  // Settings\DTDSwitching, or null
    // Refers to one of the two strings above, which therefore have to outlive the table.
    const std::string& system;
  };
  // Only "off", in whatever case it is written, turns switching off; an unset value and "on" both
  // leave the local DTD in place.
  const std::vector<Case> cases = {
      {"deck:1.0", nullptr, local},
      {"deck:1.0", "on", local},
      {"deck:1.0", "OFF", remote},
      {"deck:1.0|alpha:2.0", nullptr, remote},  // a platform without an entity DTD
      {"deck:1.0|nokia:1.0", nullptr, remote},  // no such platform: no fallback here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + " " + (c.setting ? c.setting : "<unset>"));
    if (c.setting) {
      shell().app.profile.WriteProfileString("Settings", "DTDSwitching", c.setting);
    } else {
      // Removes what an earlier case wrote. With "OFF" left behind, the last two cases would name
      // the remote DTD for the wrong reason and prove nothing.
      shell().app.profile.DeleteProfileValue("Settings", "DTDSwitching");
    }
    // Loaded anew for each case, after the setting has been written, so that it is in force from
    // the start.
    auto info = Load(Sheet("echo.xsl"), c.platform);
    ASSERT_EQ(info->GetTransform().Transform(page, out), S_OK);
    EXPECT_NE(Xml(out).find("<!DOCTYPE deck PUBLIC \"-//Tellmar Tests//DTD Deck//EN\" " + c.system + ">"),
              std::string::npos)
        << Xml(out);
  }
}

// The extension function of these tests: the node type and value of the
// first node it is given, "none" for an empty set.
std::atomic<int> gDescribeCalls{0};

// Builds a one-entry function set for Load. The counter is atomic because the two-thread test
// calls the function from both threads at once.
tellmar::xml::ExtensionFunctions DescribeFunction() {
  auto describe = [](const std::vector<tellmar::xml::ExtensionArgument>& arguments) -> Result<std::string> {
    ++gDescribeCalls;
    if (arguments.size() != 1) return Status::Error(ErrorKind::Invalid, "one argument");
    const tellmar::xml::ExtensionArgument& arg = arguments[0];
    if (!arg.isNodeSet || arg.nodeCount == 0) return std::string("none");
    // The number is the libxml2 node type, 2 for an attribute and 8 for a comment, so the
    // attribute id="c1" gives "2:c1".
    return std::to_string(static_cast<int>(arg.firstNodeType)) + ":" + arg.firstNodeText;
  };
  return {{"urn:tellmar:tests", "Describe", describe}};
}

TEST_F(Transforms, EveryRunGetsTheExtensionFunctions) {
  // The counter is global and other tests raise it too, so it is reset before counting.
  gDescribeCalls = 0;
  auto info = Load(Sheet("extension.xsl"), "deck:1.0", DescribeFunction());
  // Two runs, because functions registered only for the first would leave the second without them.
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(info->GetTransform().Transform(page, out), S_OK);
    auto calls = out.GetRootElement().SelectNodes("call");
    ASSERT_TRUE(calls.ok());
    std::vector<std::string> texts;
    for (const auto& call : *calls) texts.push_back(call.Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"2:c1", "8: note ", "2:left"}));
  }
  EXPECT_EQ(gDescribeCalls.load(), 6);  // three calls in each of the two runs

  // Without them the sheet cannot run.
  auto bare = Load(Sheet("extension.xsl"));
  // An unknown function is a failed run and not an empty answer.
  EXPECT_EQ(bare->GetTransform().Transform(page, out), E_FAIL);
}

TEST_F(Transforms, OutputThatDoesNotParseGivesItsOwnCode) {
  struct Case {
    const char* name;
    const char* body;
  };
  // The first sheet writes the text "<open>", a tag that is never closed; the second writes
  // nothing, so there is no root element. Both runs succeed as transforms and fail only when their
  // output is parsed, hence a code other than E_FAIL and a parse error text.
  const std::vector<Case> cases = {
      {"text.xsl", "<xsl:output method=\"text\"/><xsl:template match=\"/\">&lt;open&gt;</xsl:template>"},
      {"empty.xsl", "<xsl:template match=\"/\"/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto info = Load(Write(c.name, c.body));
    EXPECT_EQ(info->GetTransform().Transform(page, out), XSLT_E_NOTWELLFORMED);
    EXPECT_FALSE(out.GetParseErrorText().empty());
  }
}

// A transform's output is laid out by its style sheet: blank text between
// elements, as between words, stays as the sheet wrote it.
TEST_F(Transforms, OutputKeepsTheBlankTextTheSheetWrote) {
  auto info = Load(Write("layout.xsl",
                         "<xsl:template match=\"/\"><deck><xsl:text>&#10;  </xsl:text><card/>"
                         "<xsl:text>&#10;</xsl:text><p><b>Hot</b><xsl:text> </xsl:text><i>dog</i></p></deck>"
                         "</xsl:template>"));
  ASSERT_EQ(info->GetTransform().Transform(page, out), S_OK);
  const std::string xml = Xml(out);
  // The search covers the line break and indent before <card/>, the break after it, and the single
  // blank between the bold and italic words. A parse that dropped blank-only text would join "Hot"
  // and "dog".
  EXPECT_NE(xml.find("<deck>\n  <card/>\n<p><b>Hot</b> <i>dog</i></p></deck>"), std::string::npos) << xml;
}

TEST_F(Transforms, RunsThatFailOrStopGiveEFail) {
  // Lies in the test's own folder, where a write could succeed, so a missing file at the end means
  // that the sheet was kept from writing.
  const std::string target = *configDir_ / "written.txt";
  struct Case {
    const char* name;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"terminate.xsl",
       "<xsl:template match=\"/\"><deck><xsl:message terminate=\"yes\">stop</xsl:message></deck>"
       "</xsl:template>"},
      // Style sheets never write files or reach the network.
      {"write.xsl", "<xsl:template match=\"/\"><xsl:document href=\"" + target +
                        "\" method=\"text\">secret</xsl:document><deck/></xsl:template>"},
      {"network.xsl",
       "<xsl:template match=\"/\"><deck><xsl:copy-of select=\"document('http://127.0.0.1:9/x.xml')\"/>"
       "</deck></xsl:template>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto info = Load(Write(c.name, c.body));
    // A refused write or network read fails the whole run; the sheet does not carry on with an
    // empty result.
    EXPECT_EQ(info->GetTransform().Transform(page, out), E_FAIL);
  }
  // Checked besides the result, since a run could report failure after having written the file.
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(Transforms, SheetsThatDoNotLoadLeaveNoTransform) {
  // A missing file is told by Load; one that does not parse or compile by
  // its first compile, which every later one repeats.
  struct Case {
    std::string sheet;
    HRESULT load;
    HRESULT compile;
  };
  // The missing file is the odd one: its load reports the not-well-formed code, and a later
  // compile gives plain E_FAIL because there is nothing to compile. The other two load with S_OK
  // and fail at the compile, each with its own code.
  const std::vector<Case> cases = {
      {Sheet("broken.xsl"), S_OK, XSLT_E_NOTWELLFORMED},
      {Sheet("missing.xsl"), XSLT_E_NOTWELLFORMED, E_FAIL},
      {Sheet("nocompile.xsl"), S_OK, E_FAIL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    // Starts as a success, so the missing sheet has to set its failure itself.
    HRESULT hr = S_OK;
    auto info = LoadTransformer(c.sheet, "deck:1.0", {&catalogue.GetPlatforms(), nullptr, {}, nullptr}, &hr);
    EXPECT_EQ(hr, c.load);
    // The transformer exists even when its load failed, so it can be asked without a null check.
    EXPECT_EQ(info->GetTransform().Compile(), c.compile);
    EXPECT_FALSE(info->GetTransform().IsLoaded());
    // Transform gives E_FAIL whatever the compile said, so a not-well-formed code from Transform
    // speaks of the output and never of the sheet.
    EXPECT_EQ(info->GetTransform().Transform(page, out), E_FAIL);
    // Asked again after the failed run: the code must be the one from the first compile.
    EXPECT_EQ(info->GetTransform().Compile(), c.compile);
  }
  auto info = Load(Sheet("echo.xsl"));
  ASSERT_EQ(info->GetTransform().Compile(), S_OK);
  // Release is final: a later Compile does not read the file again but fails, and so does a run.
  info->GetTransform().Release();
  EXPECT_EQ(info->GetTransform().Compile(), E_FAIL);
  EXPECT_EQ(info->GetTransform().Transform(page, out), E_FAIL);
}

TEST_F(Transforms, TheSheetIsReadAtTheFirstRun) {
  // Loading the catalogue reads no sheet: what the file holds when the
  // transformer is first run is what it applies, and keeps applying.
  const std::string path = Write("late.xsl", "<xsl:template match=\"/\"><first/></xsl:template>");
  // The file says "first" when it is loaded and "second" when it is first run. Both runs must give
  // "second": the first proves that loading read nothing, the later one that the rewrite to
  // "third" is ignored.
  auto info = Load(path);
  Write("late.xsl", "<xsl:template match=\"/\"><second/></xsl:template>");
  ASSERT_EQ(info->GetTransform().Transform(page, out), S_OK);
  EXPECT_NE(Xml(out).find("<second/>"), std::string::npos) << Xml(out);
  Write("late.xsl", "<xsl:template match=\"/\"><third/></xsl:template>");
  ASSERT_EQ(info->GetTransform().Transform(page, out), S_OK);
  EXPECT_NE(Xml(out).find("<second/>"), std::string::npos) << Xml(out);
}

TEST_F(Transforms, TwoThreadsRunOneSheetWithTheirOwnParameters) {
  auto info = Load(Sheet("extension.xsl"), "deck:1.0", DescribeFunction());
  auto echo = Load(Sheet("echo.xsl"));
  CXslTransform& transform = echo->GetTransform();
  // Both kept values are set before the threads start and are not changed while they run.
  transform.SetProjectPath("/Site/");
  transform.SetImgReplExt(".gif");

  // The publishing thread's way: its own ImgReplExt; the interface thread's
  // way: the kept one. Each checks what its own runs saw.
  auto worker = [&](const std::string& pagePath, const std::optional<std::string>& imgReplExt,
                    const std::string& expectedExt, const std::string& expectedFolder, std::atomic<int>& failures) {
    CXmlDocument source, result;
    // The page's text is the thread's own page path, so output that belonged to the other thread's
    // source would be recognised.
    if (source.LoadXml("<card><p>" + pagePath + "</p></card>", FALSE) != S_OK) {
      ++failures;
      return;
    }
    // With two threads this makes 300 runs of the echo sheet and as many of the extension sheet,
    // each thread using its own source and result documents.
    for (int i = 0; i < 150; ++i) {
      const HRESULT hr = imgReplExt ? transform.TransformWithImgReplExt(source, result, pagePath, *imgReplExt)
                                    : transform.Transform(source, result, pagePath);
      // Parameters belong to a single run. If they were stored in the shared transform, one thread
      // would now and then see the other's path, folder or extension.
      if (hr != S_OK || Param(result, "CurrentPagePath") != pagePath ||
          Param(result, "CurrentProjectPath") != expectedFolder || Param(result, "ImgReplExt") != expectedExt ||
          TextAt(result, "source/card/p") != pagePath) {
        ++failures;
      }
      CXmlDocument calls;
      // Runs a second shared sheet in between, one that calls an extension function, so that those
      // calls overlap as well.
      if (info->GetTransform().Transform(source, calls) != S_OK) ++failures;
    }
  };
  // Failures are counted per thread and checked after the joins, so a wrong result can be put down
  // to one of the two ways of running.
  std::atomic<int> publishing{0}, ui{0};
  // std::thread copies its arguments, so the counter needs std::ref to reach the variable above.
  // This thread passes ".wbmp" with every run while the other relies on the kept ".gif".
  std::thread a(worker, "/Site/Nokia/", std::optional<std::string>(".wbmp"), ".wbmp", "/Site/Nokia",
                std::ref(publishing));
  std::thread b(worker, "/Site/Openwave/", std::nullopt, ".gif", "/Site/Openwave", std::ref(ui));
  a.join();
  b.join();
  EXPECT_EQ(publishing.load(), 0);
  EXPECT_EQ(ui.load(), 0);
}

class StagedTransforms : public CatalogueTest {
 protected:
  // The staged install folder, with its script kinds.
  StagedTransforms() : CatalogueTest("") {}
};

TEST_F(StagedTransforms, EveryRunOffersTheTransformAccessFunctions) {
  CTransformAccess access;
  // Init also makes this object the application's instance, which the case with a null pointer
  // below depends on.
  ASSERT_EQ(access.Init(), S_OK);
  CCatalogue catalogue;
  ASSERT_TRUE(catalogue.LoadPlatforms());

  std::string text = "<wml><card><p><%= total %></p></card></wml>";
  std::string scripts, space;
  CScriptLibrary library;
  // The script kinds come from the staged scripts.xml. The block must be encoded before the parse,
  // as "<%=" in text is not well-formed XML.
  ASSERT_TRUE(library.Load(installFolder_ + "/scripts.xml"));
  ASSERT_TRUE(library.EncodeScriptBlocks(text, scripts, space));
  CXmlDocument page, out;
  Parse(page, text);

  // Given, and the application's instance (the one whose Init came last).
  const CTransformAccess* const kinds[] = {&access, nullptr};
  for (const CTransformAccess* given : kinds) {
    // Both cases must give the same answers: whether the object is named or left null, the
    // transform offers the functions without the caller listing them among the extensions.
    HRESULT hr = E_FAIL;
    auto info = LoadTransformer(FixtureInstall() + "/sheets/access.xsl", "wap:1.1",
                                {&catalogue.GetPlatforms(), given, {}, nullptr}, &hr);
    ASSERT_EQ(hr, S_OK);
    ASSERT_EQ(info->GetTransform().Transform(page, out), S_OK);
    // The image shows that the script's kind was recognised, and the contents that the encoded
    // block was turned back into its original text.
    EXPECT_EQ(TextAt(out, "image"), "Images/g_asp.gif");
    EXPECT_EQ(TextAt(out, "contents"), "<%= total %>");
  }
}

}  // namespace
}  // namespace tellmar::test
