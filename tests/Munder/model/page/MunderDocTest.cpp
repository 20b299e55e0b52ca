// The page document: opening, saving and closing pages, the title, linked pages, other entries and transforms.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include "PageDocFixture.h"
#include "model/catalogue/XslTransform.h"
#include "model/project/ProjectDocument.h"
#include "model/project/ProjectItem.h"
#include "model/project/ProjectItemFactory.h"
#include "model/text/PageText.h"

namespace tellmar::test {
namespace {

using namespace std::string_literals;

// Checks the page document against real files: a page is written to disk, opened through an entry,
// perhaps changed or transformed, saved and read back. Most checks compare three forms of the same
// page: the bytes in the file, the text held while editing, with its own DOCTYPE and encoded
// scripts, and the HTML for the design view. The shell around the document is a set of fakes that
// record messages, launches and updates, and tests set the profile or the entry's fields before
// opening because the opening depends on them. The last test swaps the fake entry for items of a
// real project.
const std::string kDecl = "<?xml version=\"1.0\"?>\n";
const std::string kPublic =
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n";
const std::string kDeck = "<wml><card id=\"c1\"><p>Hello</p></card></wml>\n";

// The declaration expected in the text while a page is edited: it names the DTD installed under
// the fixtures instead of the page's own identifier. Finding it in the markup is how the tests
// tell that the DOCTYPE was switched.
std::string EditingDocType() {
  return "<!DOCTYPE wml SYSTEM \"" + std::string(TELLMAR_FIXTURES_DIR) + "/install/dtd/wml.dtd\">";
}

class MunderDocTest : public PageDocTest {
 protected:
  // Opens a page written from `bytes`; fails the test when it does not open.
  FakePageEntry& Open(CMunderDoc& doc, const std::string& bytes, const std::string& name = "page.wml") {
    // Uses EXPECT because a gtest ASSERT needs a function that returns nothing. A failed opening
    // is therefore recorded and the test goes on.
    FakePageEntry& entry = Page(name, bytes);
    EXPECT_TRUE(doc.OpenEntry(&entry, entry.fullPath)) << ::testing::PrintToString(Messages());
    return entry;
  }
};

// Opening a page and saving it unchanged gives the file back byte for byte,
// whatever its encoding, line ends, DOCTYPE, scripts and parse status.
TEST_F(MunderDocTest, OpenAndSaveRoundTrips) {
  // Each row is a whole file. The two middle flags say whether it parses and whether it validates;
  // a page without a DOCTYPE still validates, since the editing one is put in for it. The UTF-16
  // row needs its s suffix, because a plain literal would end at the first NUL byte.
  struct Case {
    const char* label;
    std::string bytes;
    bool parsed, valid;
    bool editingDocType;  // the editing declaration stands in the text while it is edited
  } cases[] = {
      {"public DOCTYPE", kDecl + kPublic + kDeck, true, true, true},
      {"no DOCTYPE", kDecl + kDeck, true, true, true},
      {"no declaration at all", kDeck, true, true, true},
      {"invalid", kDecl + kPublic + "<wml><p>No card</p></wml>\n", true, false, true},
      {"not well-formed", kDecl + kPublic + "<wml><card><p>open</card></wml>\n", false, false, true},
      {"server scripts",
       "<%@ Language=VBScript %>\n" + kDecl + kPublic +
           "<wml><card id=\"<%=id%>\"><p><% Response.Write(\"x\") %>and <?php echo 1; ?></p></card></wml>\n",
       true, true, true},
      {"entities", kDecl + kPublic + "<wml><card title=\"a&nbsp;b\"><p>x&nbsp;y&shy;z</p></card></wml>\n", true, true,
       true},
      {"CR LF",
       "<?xml version=\"1.0\"?>\r\n" + kPublic.substr(0, kPublic.size() - 1) +
           "\r\n<wml>\r\n<card>\r\n<p>x</p>\r\n</card>\r\n</wml>\r\n",
       true, true, true},
      {"Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<wml><card><p>caf\xE9 \xFC</p></card></wml>\n",
       true, true, true},
      {"UTF-16", "\xFF\xFE<\0w\0m\0l\0>\0<\0c\0a\0r\0d\0>\0\xAC <\0/\0c\0a\0r\0d\0>\0<\0/\0w\0m\0l\0>\0"s, true, true,
       true},
  };
  for (const auto& c : cases) {
    CMunderDoc doc;
    Open(doc, c.bytes);
    EXPECT_TRUE(doc.IsLoaded()) << c.label;
    EXPECT_EQ(doc.GetXmlDocument().IsParsed(), c.parsed) << c.label;
    EXPECT_EQ(doc.GetXmlDocument().IsValid(), c.valid) << c.label << doc.GetXmlDocument().GetParseErrorText();
    const std::string markup = Markup(doc);
    EXPECT_EQ(markup.find(EditingDocType()) != std::string::npos, c.editingDocType) << c.label << markup;
    // Server scripts stand encoded in the edited text, so neither script opener may appear there,
    // while the file must get them back as they were.
    EXPECT_EQ(markup.find("<%"), std::string::npos) << c.label;
    EXPECT_EQ(markup.find("<?php"), std::string::npos) << c.label;
    EXPECT_FALSE(doc.IsModified()) << c.label;
    // Nothing was edited, so the mark is set by hand; the check after the save then shows that
    // saving cleared it.
    doc.SetModified(TRUE);
    EXPECT_TRUE(doc.Save()) << c.label;
    EXPECT_FALSE(doc.IsModified()) << c.label;
    EXPECT_EQ(ReadBack("page.wml"), c.bytes) << c.label;
    doc.OnCloseDocument();
  }
  // Not even the invalid and the unparsable page may bring up a message on opening or saving.
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MunderDocTest, ParseStatusDecidesWhatTheShellIsTold) {
  // Three outcomes side by side: one page parses and validates, one parses but has a p directly in
  // wml, and one lacks its end tag.
  CMunderDoc valid, invalid, broken;
  Open(valid, kDecl + kPublic + kDeck, "valid.wml");
  Open(invalid, kDecl + "<wml><p/></wml>", "invalid.wml");
  Open(broken, kDecl + "<wml>", "broken.wml");
  // Only a page that parsed and validated goes to the simulators and the font list.
  EXPECT_EQ(shell().mainFrame.simulatorUpdates, std::vector<CMunderDoc*>{&valid});
  EXPECT_EQ(shell().mainFrame.fontSizeUpdates, std::vector<CMunderDoc*>{&valid});
  // A page that parsed waits for its refresh; one that did not empties the explorer.
  EXPECT_TRUE(valid.IsRefreshPending());
  // The single clear belongs to the broken page; the valid and the invalid one leave the explorer
  // alone while opening.
  EXPECT_EQ(shell().propertiesExplorer.clears, 1);
  EXPECT_EQ(valid.GetPlatformUI(), 128u);
  int line = 0;
  std::string text;
  broken.GetParseErrorText(nullptr, &line, nullptr, text);
  EXPECT_GT(line, 0);
  EXPECT_NE(text.find("Line: "), std::string::npos);
}

TEST_F(MunderDocTest, SpecialCharactersAreWrittenAsEntitiesOnlyInContentAndValues) {
  CMunderDoc doc;
  // The same no-break space stands in four places. In the attribute value and in the paragraph it
  // becomes &nbsp;, and the soft hyphen becomes &shy;. In the comment and inside the script it
  // stays a character, since XML does not read references in comments and the script would get a
  // different string.
  Open(doc,
       kDecl +
           "<wml><card title=\"a\u00a0b\"><!-- keep\u00a0--><p>x\u00a0y\u00adz<% s = \"\u00a0\" %></p></card></wml>\n");
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(
      ReadBack("page.wml"),
      kDecl +
          "<wml><card title=\"a&nbsp;b\"><!-- keep\u00a0--><p>x&nbsp;y&shy;z<% s = \"\u00a0\" %></p></card></wml>\n");
}

TEST_F(MunderDocTest, MarkersNeverReachTheFile) {
  CMunderDoc doc;
  // The file itself holds a start and an end marker, so they must be removed on saving even when
  // no view put them there: "a", marker, "b", marker is written as "ab".
  Open(doc, kDecl + "<wml><card><p>a<?ZORVEKTELLMAR_START ?>b<?ZORVEKTELLMAR_END ?></p></card></wml>\n");
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(ReadBack("page.wml"), kDecl + "<wml><card><p>ab</p></card></wml>\n");
}

TEST_F(MunderDocTest, DtdSwitchingOffLeavesTheDocTypeAlone) {
  // With switching off the page's own relative "wml.dtd" is used for validation, so the DTD has to
  // lie beside the page.
  std::filesystem::copy_file(std::string(TELLMAR_FIXTURES_DIR) + "/install/dtd/wml.dtd", PathOf("wml.dtd"));
  // The setting is read without regard to case.
  for (const char* off : {"off", "OFF"}) {
    shell().app.profile.WriteProfileString("Settings", "DTDSwitching", off);
    const std::string bytes = kDecl + "<!DOCTYPE wml SYSTEM \"wml.dtd\">\n" + kDeck;
    CMunderDoc doc;
    Open(doc, bytes);
    EXPECT_TRUE(doc.GetXmlDocument().IsValid());
    EXPECT_EQ(Markup(doc), bytes);
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(ReadBack("page.wml"), bytes);
  }
  // Any other value switches.
  shell().app.profile.WriteProfileString("Settings", "DTDSwitching", "on");
  CMunderDoc doc;
  Open(doc, kDecl + kDeck);
  // The editing DOCTYPE is inserted right behind "?>", ahead of the line end that followed the
  // declaration, so no extra line appears.
  EXPECT_EQ(Markup(doc), "<?xml version=\"1.0\"?>" + EditingDocType() + "\n" + kDeck);
}

TEST_F(MunderDocTest, SavingNeverWritesTheEditingDocType) {
  // Switching turned off while the page is open leaves the editing
  // declaration in its text: the save is refused, the file stays as it was.
  const std::string bytes = kDecl + kPublic + kDeck;
  CMunderDoc doc;
  Open(doc, bytes);
  // Makes sure that switching really happened on opening; without the editing DOCTYPE in the text
  // the refusal below would prove nothing.
  ASSERT_NE(Markup(doc).find(EditingDocType()), std::string::npos);
  shell().app.profile.WriteProfileString("Settings", "DTDSwitching", "off");
  doc.SetModified(TRUE);
  EXPECT_FALSE(doc.Save());
  EXPECT_EQ(ReadBack("page.wml"), bytes);
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages().back().find("was not saved"), std::string::npos) << Messages().back();
  // The refused save keeps the mark, so the page still counts as unsaved. Once the setting is back
  // the same document saves, and the file gets its public DOCTYPE again.
  EXPECT_TRUE(doc.IsModified());
  shell().app.profile.WriteProfileString("Settings", "DTDSwitching", "on");
  EXPECT_TRUE(doc.Save());
  EXPECT_EQ(ReadBack("page.wml"), bytes);
}

TEST_F(MunderDocTest, PlatformWithoutEntityDtdOrMissingFromTheCatalogueSwitchesNothing) {
  // Each platform is tried with a page that has a DOCTYPE and one that has none. In all four cases
  // the text while editing equals the file's bytes.
  for (const char* platform : {"plain:1.0", "nowhere:1.0"}) {
    for (const std::string& bytes : {kDecl + kDeck, kDecl + kPublic + kDeck}) {
      CMunderDoc doc;
      FakePageEntry& entry = Page("page.wml", bytes);
      // The platform has to be set before OpenEntry, because opening decides about the DOCTYPE
      // switch.
      entry.platformId = platform;
      ASSERT_TRUE(doc.OpenEntry(&entry, entry.fullPath));
      EXPECT_EQ(Markup(doc), bytes) << platform;
      doc.SetModified(TRUE);
      ASSERT_TRUE(doc.Save());
      EXPECT_EQ(ReadBack("page.wml"), bytes) << platform;
    }
  }
}

TEST_F(MunderDocTest, PagesThatCannotBeReadDoNotOpen) {
  CMunderDoc missing;
  // The entry is built by hand because Page would write the file that has to be missing.
  FakePageEntry entry;
  entry.fullPath = PathOf("gone.wml");
  EXPECT_FALSE(missing.OpenEntry(&entry, entry.fullPath));
  EXPECT_EQ(entry.openDocument, nullptr);
  // The s suffix keeps the NUL inside the string; it is what makes these bytes unacceptable as
  // text.
  FakePageEntry& binary = Page("binary.wml", "<wml>\0</wml>"s);
  CMunderDoc notText;
  EXPECT_FALSE(notText.OpenEntry(&binary, binary.fullPath));
  EXPECT_FALSE(notText.IsLoaded());
  // The reasons are the system's own texts for ENOENT and EILSEQ, so the second page fails as
  // badly encoded text and not as a missing file.
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{
                "Error opening " + PathOf("gone.wml") + " - No such file or directory",
                "Error opening " + PathOf("binary.wml") + " - Invalid or incomplete multibyte or wide character",
            }));
}

// The design sheet compiles on a thread beside the page's read and parse:
// what it compiled transforms as a sheet compiled before any page opened,
// and an open that fails early or finds nothing to parse ends with the
// thread done.
TEST_F(MunderDocTest, DesignSheetCompiledBesideAnOpenTransformsAsOneCompiledBefore) {
  const std::string deck = kDecl + kPublic + kDeck;
  // Fetches the sheet from the given catalogue, so the same lookup serves the one compiled up
  // front and those compiled beside an opening.
  auto designSheet = [](CCatalogue& catalogue) -> CXslTransform& {
    return catalogue.GetPublishers().Find(kDesignWindowPlatform)->GetTransform();
  };
  std::string expected;
  {
    CCatalogue before;
    ASSERT_TRUE(before.LoadPlatforms() && before.LoadTransformers());
    shell().app.catalogue = &before;
    // Compiling before any page opens gives the reference result that the deck case below is
    // measured against.
    ASSERT_EQ(designSheet(before).Compile(), S_OK);
    CMunderDoc doc;
    Open(doc, deck);
    ASSERT_TRUE(doc.TransformToDesignText(doc.GetXmlDocument(), expected));
  }
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // none: no file
    bool opens;
  };
  for (const Case& c : {Case{"deck", deck, true}, Case{"empty", "", true}, Case{"missing", std::nullopt, false}}) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh catalogue, so its design sheet has not been compiled when the opening
    // starts.
    CCatalogue beside;
    ASSERT_TRUE(beside.LoadPlatforms() && beside.LoadTransformers());
    shell().app.catalogue = &beside;
    FakePageEntry gone;
    gone.fullPath = PathOf("gone.wml");
    FakePageEntry* entry = c.bytes ? &Page(std::string(c.name) + ".wml", *c.bytes) : &gone;
    {
      // The document lives in an inner scope, so it is gone before the sheet is used again below
      // and before the catalogue it works with is destroyed.
      CMunderDoc doc;
      EXPECT_EQ(doc.OpenEntry(entry, entry->fullPath) != FALSE, c.opens);
      // Only the deck has something to transform. An entry without bytes compares unequal to any
      // string, so the missing file skips this too.
      if (c.bytes == deck) {
        std::string design;
        ASSERT_TRUE(doc.TransformToDesignText(doc.GetXmlDocument(), design));
        EXPECT_EQ(design, expected);
      }
    }
    // Whatever way the opening ended, the sheet must be usable afterwards and report success.
    EXPECT_EQ(designSheet(beside).Compile(), S_OK);
  }
  // The shell still holds the address of a catalogue local to the loop, so the fixture's own is
  // put back before the test ends.
  shell().app.catalogue = &catalogue;
}

TEST_F(MunderDocTest, LinkedPagesAreReadOnlyAndNeverSaved) {
  const std::string onDisk = "last generated";
  // The file's content differs from the linked markup, so a write to the file would show in the
  // final comparison.
  FakePageEntry& entry = Page("linked.wml", onDisk, kTypeLinkedPage);
  entry.linkedMarkup = kDecl + "<!DOCTYPE wml SYSTEM \"/gen/wml.dtd\">\n" + kDeck;
  CMunderDoc doc;
  ASSERT_TRUE(doc.OpenEntry(&entry, entry.fullPath));
  EXPECT_TRUE(doc.IsReadOnly());
  EXPECT_EQ(entry.openDocument, &doc);
  // Both DOCTYPE getters return the declaration without its angle brackets. The substr below drops
  // the leading "<" and the closing ">" with its line end from kPublic.
  EXPECT_EQ(doc.GetEditingDocType(), "!DOCTYPE wml SYSTEM \"/gen/wml.dtd\"");
  EXPECT_EQ(doc.GetPageDocType(), kPublic.substr(1, kPublic.size() - 3));
  doc.SetTitle("linked.wml");
  // A read-only page ignores the mark: the flag stays off and the title gets no star.
  doc.SetModified(TRUE);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetTitle(), "linked.wml");
  EXPECT_FALSE(doc.Save());
  // SaveModified succeeds although Save fails, because a page that cannot be modified has nothing
  // to ask about and must not hold up closing.
  EXPECT_FALSE(doc.SaveModified() == FALSE);
  EXPECT_EQ(ReadBack("linked.wml"), onDisk);
  EXPECT_TRUE(Messages().empty());

  // A source that is not there is an error, not an empty page.
  entry.generated = S_FALSE;
  CMunderDoc orphan;
  EXPECT_FALSE(orphan.OpenEntry(&entry, entry.fullPath));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Error opening " + entry.fullPath + " - No such file or directory"});

  // Every failure says why: a source that does not parse, a failed run, a
  // code of no known meaning.
  for (const HRESULT failure : {XSLT_E_NOTWELLFORMED, E_FAIL, static_cast<HRESULT>(0x8004FFFF)}) {
    // Cleared for each code so that the size check below counts the messages of one opening.
    shell().prompter.messages.clear();
    entry.generated = failure;
    CMunderDoc failed;
    EXPECT_FALSE(failed.OpenEntry(&entry, entry.fullPath));
    ASSERT_EQ(Messages().size(), 1u);
    const std::string prefix = "Error opening " + entry.fullPath + " - ";
    EXPECT_EQ(Messages()[0].rfind(prefix, 0), 0u) << Messages()[0];
    // The wording may differ for each code, so only the prefix and the presence of some reason
    // after it are checked.
    EXPECT_GT(Messages()[0].size(), prefix.size()) << "no reason given for " << failure;
  }
}

TEST_F(MunderDocTest, OtherEntriesAreRegeneratedAndHandedToTheDesktop) {
  tellmar::testing::ScopedEnvironment environment;
  // The path is put together as "%TELLMAR_TEST_SITE%logo.gif" with no separator between, so the
  // value has to end in one.
  environment.Set("TELLMAR_TEST_SITE", PathOf(""));
  FakePageEntry& plain = Page("logo.gif", "GIF89a", kTypeFile);
  FakePageEntry& linkedFile = Page("copy.txt", "old text", kTypeLinkedFile);
  FakePageEntry& linkedImage = Page("logo.wbmp", "", kTypeLinkedImage);

  CMunderDoc doc;
  // FALSE means here that no page document opened; the file is still launched, with the variable
  // in its path expanded.
  EXPECT_FALSE(doc.OpenEntry(&plain, "%TELLMAR_TEST_SITE%logo.gif"));
  EXPECT_FALSE(doc.OpenEntry(&linkedFile, linkedFile.fullPath));
  // A linked file is copied anew before it is launched and a linked image is converted anew. The
  // plain file is launched as it is.
  EXPECT_EQ(linkedFile.copies, 1);
  EXPECT_EQ(plain.copies + linkedImage.copies, 0);
  EXPECT_FALSE(doc.OpenEntry(&linkedImage, linkedImage.fullPath));
  EXPECT_EQ(linkedImage.conversions, 1);
  // Without an entry there is nothing to regenerate, and the path alone is launched.
  EXPECT_FALSE(doc.OpenEntry(nullptr, PathOf("other.txt")));
  EXPECT_EQ(shell().launcher.launched, (std::vector<std::string>{PathOf("logo.gif"), PathOf("copy.txt"),
                                                                 PathOf("logo.wbmp"), PathOf("other.txt")}));
  EXPECT_FALSE(doc.IsLoaded());
  EXPECT_EQ(plain.openDocument, nullptr);
  EXPECT_TRUE(Messages().empty());

  // When the launcher fails, the message names the path as it was given, with the variable
  // unexpanded.
  shell().launcher.result = EPERM;
  EXPECT_FALSE(doc.OpenEntry(&plain, "%TELLMAR_TEST_SITE%logo.gif"));
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Error launching '%TELLMAR_TEST_SITE%logo.gif' - Operation not permitted"});
}

// A write that fails part-way (the file size limit, with its signal ignored
// so that the write reports EFBIG) leaves the old file whole.
TEST_F(MunderDocTest, FailedSaveIsReportedAndKeepsTheOldFile) {
  const std::string bytes = kDecl + kPublic + kDeck;
  CMunderDoc doc;
  Open(doc, bytes, "deck.wml");
  // The first title after opening gives way to the entry's own path, which is why "deck.wml *" is
  // expected below.
  doc.SetTitle("ignored");
  doc.SetModified(TRUE);

  struct sigaction ignore {
  }, previousAction{};
  // The default action of SIGXFSZ ends the process; ignoring it turns the exceeded limit into an
  // EFBIG error from the write.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previousAction);
  rlimit previous{};
  ::getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  // 16 bytes are fewer than the page has, so the write fails part-way. Only the soft limit is
  // lowered, since a lowered hard limit could not be raised again without privileges.
  small.rlim_cur = 16;
  ::setrlimit(RLIMIT_FSIZE, &small);
  // The path passed in is not used: the page is saved to its entry's file, as the message about
  // deck.wml shows. The result is only stored here, so that limit and signal are restored before
  // any check writes output.
  const BOOL saved = doc.OnSaveDocument("/elsewhere.wml");
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::sigaction(SIGXFSZ, &previousAction, nullptr);

  EXPECT_FALSE(saved);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Error saving deck.wml: File too large"});
  EXPECT_EQ(ReadBack("deck.wml"), bytes);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetTitle(), "deck.wml *");
  std::error_code ec;
  // One directory entry means that the failed save left no temporary file beside the page.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(PathOf(""), ec), {}), 1);
}

TEST_F(MunderDocTest, AProtectedPageIsNeverReplaced) {
  const std::string bytes = kDecl + kDeck;
  CMunderDoc doc;
  Open(doc, bytes, "deck.wml");
  // Renaming a new file over this one needs only write access to the directory and would succeed,
  // so the save has to respect the file's own mode.
  ASSERT_EQ(::chmod(PathOf("deck.wml").c_str(), 0444), 0);
  doc.SetModified(TRUE);
  EXPECT_FALSE(doc.Save());
  EXPECT_EQ(Messages(), std::vector<std::string>{"Error saving deck.wml: Permission denied\n\n"
                                                 "This could be caused by your file being set to 'Read-only'."});
  EXPECT_EQ(ReadBack("deck.wml"), bytes);
  EXPECT_TRUE(doc.IsModified());
  ::chmod(PathOf("deck.wml").c_str(), 0644);
}

// Keeps titles and modified notices in the order they arrive, so a test can see repeated or
// needless notices as well as the final state.
struct RecordingFrame : IDocumentFrame {
  void UpdateAllViews(IMunderView*, std::intptr_t, void*) override {}
  IMunderView* GetActiveView() override { return nullptr; }
  void TitleChanged(const std::string& title) override { titles.push_back(title); }
  void ModifiedChanged(bool modified) override { flags.push_back(modified); }
  std::vector<std::string> titles;
  std::vector<bool> flags;
};

TEST_F(MunderDocTest, TitleCarriesTheRelativePathAndOneModifiedMark) {
  CMunderDoc doc;
  RecordingFrame frame;
  doc.SetFrame(&frame);
  // With no entry yet, a title passes through unchanged.
  doc.SetTitle("before the entry");
  FakePageEntry& entry = Page("page.wml", kDecl + kDeck);
  entry.relativePath = "Phones/page.wml";
  ASSERT_TRUE(doc.OpenEntry(&entry, entry.fullPath));
  // The first title after opening is replaced by the entry's relative path: "page.wml" becomes
  // "Phones/page.wml".
  doc.SetTitle("page.wml");
  EXPECT_EQ(doc.GetTitle(), "Phones/page.wml");
  doc.SetModified(TRUE);
  // Marking twice must add one star and send one notice.
  doc.SetModified(TRUE);
  EXPECT_EQ(doc.GetTitle(), "Phones/page.wml *");
  doc.SetTitle("Later title");  // later titles pass unchanged
  EXPECT_EQ(doc.GetTitle(), "Later title");
  // The later title arrived without a star although the page was still modified. Marking again
  // adds it, but the flag did not change, so the frame gets a new title and no second modified
  // notice.
  doc.SetModified(TRUE);
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(doc.GetTitle(), "Later title");
  EXPECT_EQ(frame.titles, (std::vector<std::string>{"before the entry", "Phones/page.wml", "Phones/page.wml *",
                                                    "Later title", "Later title *", "Later title"}));
  // Four calls set the mark or cleared it by saving, yet only the two real changes are reported.
  EXPECT_EQ(frame.flags, (std::vector<bool>{true, false}));
}

TEST_F(MunderDocTest, SaveModifiedAsksUnlessSaveAllRuns) {
  // The first row answers Cancel to a question that must not be put: while all pages are being
  // saved the page is written without asking. In the others Yes writes, No goes on without
  // writing, and Cancel stops the caller with FALSE.
  struct Case {
    bool saveAll;
    int answer;
    BOOL result;
    bool written;
    size_t questions;
  } cases[] = {
      {true, IDCANCEL, TRUE, true, 0},
      {false, IDYES, TRUE, true, 1},
      {false, IDNO, TRUE, false, 1},
      {false, IDCANCEL, FALSE, false, 1},
  };
  for (const auto& c : cases) {
    shell().prompter.messages.clear();
    shell().projectExplorer.saving = c.saveAll;
    shell().prompter.answers = {c.answer};
    CMunderDoc doc;
    // The file holds a raw no-break space, which a save writes as &nbsp;. Finding that entity on
    // disk shows that the file was written although nothing was edited.
    Open(doc, kDecl + "<wml><card><p>\u00a0</p></card></wml>");
    doc.SetTitle("page.wml");
    EXPECT_TRUE(doc.SaveModified());  // not modified: nothing asked
    doc.SetModified(TRUE);
    EXPECT_EQ(doc.SaveModified(), c.result);
    EXPECT_EQ(ReadBack("page.wml").find("&nbsp;") != std::string::npos, c.written);
    ASSERT_EQ(Messages().size(), c.questions);
    if (c.questions > 0) {
      EXPECT_EQ(Messages()[0], "Save changes to page.wml?");
      // The mask takes the button set out of the flags, so the icon chosen for the question does
      // not matter.
      EXPECT_EQ(shell().prompter.messages[0].flags & MB_TYPEMASK, MB_YESNOCANCEL);
    }
  }
}

TEST_F(MunderDocTest, ClosingUnlinksTheEntry) {
  // The setting is written before the document is constructed, since the limit is already expected
  // before a page opens.
  shell().app.profile.WriteProfileInt("Settings", "UndoLevels", 7);
  CMunderDoc doc;
  EXPECT_EQ(doc.GetUndoLimit(), 7);
  FakePageEntry& entry = Open(doc, kDecl + kDeck);
  EXPECT_EQ(entry.openDocument, &doc);
  // Counted from here so that a clear during the opening is not taken for the one at closing.
  const int clears = shell().propertiesExplorer.clears;
  doc.OnCloseDocument();
  EXPECT_EQ(entry.openDocument, nullptr);
  EXPECT_EQ(doc.GetEntry(), nullptr);
  EXPECT_FALSE(doc.IsLoaded());
  EXPECT_FALSE(doc.GetXmlDocument().IsCreated());
  EXPECT_EQ(shell().propertiesExplorer.clears, clears + 1);
}

// -- Transforms between the page and the design view's HTML ---------------------

TEST_F(MunderDocTest, PlatformPagesGoThroughThePlatformAndDesignSheets) {
  for (const char* platform : {"wap:1.1", "wap:1.1|phone:1.0"}) {  // the second through its parent
    CMunderDoc doc;
    // The file is Latin-1 with é as the byte E9, while the design HTML expected below is UTF-8, so
    // the conversion has to happen on opening.
    FakePageEntry& entry = Page("page.wml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + kPublic +
                                                "<wml><card id=\"c1\"><p>caf\xE9</p></card></wml>\n");
    entry.platformId = platform;
    ASSERT_TRUE(doc.OpenEntry(&entry, entry.fullPath));
    std::string text = Markup(doc);
    ASSERT_TRUE(doc.TransformTextToDesign(text)) << platform;
    // The imported attribute shows that the platform's sheet ran, and the div in place of the card
    // that the design sheet ran after it. The argument is input and output at once.
    EXPECT_EQ(text,
              "<html><body><wml imported=\"yes\"><div class=\"i-wml-card\" "
              "id=\"c1\"><p>caf\u00e9</p></div></wml></body></html>\n")
        << platform;
    // On the way back the div becomes a card again, and published stands where imported was, so
    // both sheets ran in this direction too.
    ASSERT_TRUE(doc.TransformFromDesign(text)) << platform;
    // The page keeps its own declaration and the DOCTYPE as its text has it.
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + EditingDocType() +
                        "\n<wml published=\"yes\"><card id=\"c1\"><p>caf\u00e9</p></card></wml>\n")
        << platform;
  }
}

TEST_F(MunderDocTest, CommonFormPagesAreNotValidatedAndUseTheDesignSheetsAlone) {
  CMunderDoc doc;
  FakePageEntry& entry = Page("page.wml", kDecl + kPublic + "<wml><p>No card</p></wml>\n");
  entry.platformId = "~alldevices:1.0";
  // The common form is switched on through the entry before opening; it turns validation off and
  // leaves the platform's sheets out of both transforms.
  entry.commonForm = true;
  ASSERT_TRUE(doc.OpenEntry(&entry, entry.fullPath));
  EXPECT_TRUE(doc.IsCommonForm());
  EXPECT_TRUE(doc.GetXmlDocument().IsValid());  // not validated
  // A deck without a card would fail validation and stay away from the simulators, so this update
  // confirms that the page passed unvalidated.
  EXPECT_EQ(shell().mainFrame.simulatorUpdates, std::vector<CMunderDoc*>{&doc});
  std::string text = Markup(doc);
  ASSERT_TRUE(doc.TransformTextToDesign(text));
  // No imported attribute here, and no published one below: the platform's sheets did not run. The
  // DOCTYPE is still switched for editing.
  EXPECT_EQ(text, "<html><body><wml><p>No card</p></wml></body></html>\n");
  ASSERT_TRUE(doc.TransformFromDesign(text));
  EXPECT_EQ(text, kDecl + EditingDocType() + "\n<wml><p>No card</p></wml>\n");
}

// "<b>Hot</b> <i>dog</i>" must not come back from the design view as
// "Hotdog": the blank survives loading, both transforms, the commit and the
// save, for a validated page, a page in the common form and a page whose
// platform has no DTD; the blank text between a deck's elements may go.
TEST_F(MunderDocTest, BlankTextBetweenInlineElementsSurvivesTheDesignRoundTrip) {
  // Holds both kinds of blank text: the space between b and i, which is content, and the line ends
  // between wml, card and p, which are only layout.
  const std::string deck = "<wml>\n<card id=\"c1\">\n<p><b>Hot</b> <i>dog</i></p>\n</card>\n</wml>\n";
  struct Case {
    const char* platform;
    bool commonForm;
  } cases[] = {{"wap:1.1", false}, {"~alldevices:1.0", true}, {"plain:1.0", false}};
  for (const auto& c : cases) {
    CMunderDoc doc;
    FakePageEntry& entry = Page("page.wml", kDecl + deck);
    entry.platformId = c.platform;
    entry.commonForm = c.commonForm;
    ASSERT_TRUE(doc.OpenEntry(&entry, entry.fullPath)) << c.platform;
    auto p = doc.GetXmlDocument().GetDomDocument().AsNode().SelectSingleNode("//p");
    ASSERT_TRUE(p.ok() && !p->IsNull()) << c.platform;
    // The three children are b, the blank text and i. Two would mean that parsing had dropped the
    // blank.
    EXPECT_EQ(p->ChildNodes().size(), 3u) << c.platform;
    // The line end after the wml tag is gone from the DOM, so the first child is the card element
    // itself.
    EXPECT_EQ(doc.GetXmlDocument().GetRootElement().FirstChild().Type(), tellmar::xml::NodeType::Element) << c.platform;
    if (std::string(c.platform) == "plain:1.0") continue;  // no transformers for it

    std::string text = Markup(doc);
    ASSERT_TRUE(doc.TransformTextToDesign(text)) << c.platform;
    EXPECT_NE(text.find("<b>Hot</b> <i>dog</i>"), std::string::npos) << c.platform << "\n" << text;
    ASSERT_TRUE(doc.TransformFromDesign(text)) << c.platform;
    EXPECT_NE(text.find("<b>Hot</b> <i>dog</i>"), std::string::npos) << c.platform << "\n" << text;
    // The text is committed without a sending view, so this tests the document's own path from
    // transformed text to file.
    ASSERT_TRUE(doc.SetMarkup(text, nullptr, kMarkupEdit, FALSE)) << c.platform;
    ASSERT_TRUE(doc.Save()) << c.platform;
    EXPECT_NE(ReadBack("page.wml").find("<p><b>Hot</b> <i>dog</i></p>"), std::string::npos) << c.platform;
  }
}

TEST_F(MunderDocTest, MissingTransformersFailAndChangeNothing) {
  CMunderDoc doc;
  FakePageEntry& entry = Page("page.wml", kDecl + kDeck);
  entry.platformId = "plain:1.0";
  ASSERT_TRUE(doc.OpenEntry(&entry, entry.fullPath));
  // The transform works on its argument in place, so a failure must leave the text as it was; it
  // is compared with a fresh copy of the markup.
  std::string text = Markup(doc);
  EXPECT_FALSE(doc.TransformTextToDesign(text));
  EXPECT_EQ(text, Markup(doc));
  std::string html = "<html><body><wml/></body></html>";
  EXPECT_FALSE(doc.TransformFromDesign(html));  // no publisher for the platform
  EXPECT_EQ(html, "<html><body><wml/></body></html>");
  // HTML that is not well-formed must fail in the same way, with the argument untouched.
  std::string broken = "<html><body>";
  EXPECT_FALSE(doc.TransformFromDesign(broken));
  EXPECT_EQ(broken, "<html><body>");
  EXPECT_EQ(doc.GetPlatformImporter(), nullptr);
}

}  // namespace
}  // namespace tellmar::test

namespace tellmar::test {
namespace {

// The entry the project tree is opening, as the project items give it.
TEST_F(MunderDocTest, OpensTheItemTheProjectTreeIsOpening) {
  CProjectDocument project;
  ASSERT_EQ(project.Create(PathOf("Test.zpj"), "Test"), S_OK);
  // Adds an entry to the project and wraps its element in an item, as the tree would hold it. The
  // caller owns the item.
  auto listed = [&](DWORD type, const std::string& name) {
    tellmar::xml::Node element;
    int id = 0;
    EXPECT_EQ(project.AddEntry(0, element, id, type, name), S_OK);
    CProjectItemFactory factory;
    return std::unique_ptr<CProjectItem>(factory.CreateItem(project, element, ProjectFolder()));
  };
  // Each stream is a temporary and closes at the end of its statement, so the files are complete
  // before anything reads them.
  std::ofstream(PathOf("page.wml")) << kDecl + kDeck;
  std::ofstream(PathOf("source.txt")) << "new text";
  std::ofstream(PathOf("copy.txt")) << "old text";
  auto page = listed(kTypePageEntry, "page.wml");
  auto copy = listed(kTypeLinkedFile, "copy.txt");
  copy->SetLinkedPath("source.txt");

  CMunderDoc doc;
  // The document takes its item from the project tree and not from the path, so the tree has to
  // name it before OnOpenDocument runs.
  shell().projectTree.openingItem = page.get();
  ASSERT_TRUE(doc.OnOpenDocument(page->GetFullPath()));
  EXPECT_EQ(doc.GetItem(), page.get());
  EXPECT_EQ(page->GetOpenDocument(), &doc);
  // Opening sets both the item's link to the document and its open flag, and closing has to undo
  // both.
  EXPECT_TRUE(page->GetOpenFlag());
  doc.SetTitle("page.wml");
  EXPECT_EQ(doc.GetTitle(), "page.wml");
  doc.OnCloseDocument();
  EXPECT_EQ(page->GetOpenDocument(), nullptr);
  EXPECT_FALSE(page->GetOpenFlag());

  CMunderDoc other;
  // A linked file opens no page: it is copied from its source first, so "old text" becomes "new
  // text", and is then launched. The document keeps no item.
  shell().projectTree.openingItem = copy.get();
  EXPECT_FALSE(other.OnOpenDocument(copy->GetFullPath()));
  EXPECT_EQ(ReadBack("copy.txt"), "new text");
  EXPECT_EQ(shell().launcher.launched, std::vector<std::string>{copy->GetFullPath()});
  EXPECT_EQ(other.GetItem(), nullptr);
  // The items were made from the project and its elements, so they are released before the project
  // closes.
  page.reset();
  copy.reset();
  EXPECT_EQ(project.Close(), S_OK);
}

}  // namespace
}  // namespace tellmar::test
