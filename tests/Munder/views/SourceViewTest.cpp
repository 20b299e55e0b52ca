// The source view over a plain editor: loading a page, the read-only rule, commits with markers, Tab, undo through the document, the parse-error line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakeSourceEditor.h"
#include "PageDocFixture.h"
#include "ViewTestSupport.h"
#include "model/page/Markers.h"
#include "model/services/MainFrame.h"
#include "model/services/ShellServices.h"
#include "model/testing/FakeMainFrame.h"
#include "model/testing/FakeClock.h"
#include "views/SourceView.h"

namespace tellmar::test {
namespace {

// Runs the source view against a fake editor, a fake clock and a page document. The tests play the
// user: they change the editor's text or selection directly and then notify the view, which marks
// itself changed. The change reaches the document when the idle sync runs, and the caret or
// selection arrives there as markers in the page text. Going the other way, a load takes the
// markers out of the text and sets the editor's selection from them.
const std::string kDeck = "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\"><p>Hello</p></card></wml>\n";

// Keeps only the last call of each kind. A null active view therefore means that activation was
// not asked for.
class RecordingChildFrame : public IChildFrame {
 public:
  void ShowSource(bool show) override { shown = show; }
  void SetActiveView(IEditView* view) override { active = view; }
  bool shown = false;
  IEditView* active = nullptr;
};

class SourceViewTest : public PageDocTest {
 protected:
  void SetUp() override {
    // The base has to run first, as the document reads its script kinds when it is made.
    PageDocTest::SetUp();
    docHolder = std::make_unique<CMunderDoc>();
    docPtr = docHolder.get();
    view.AttachEditor(&editor);
    view.SetChildFrame(&childFrame);
    docPtr->SetClock(clock);
    docPtr->SetFrame(&frame);
    frame.document = docPtr;
    // The frame lists the view, so a page opened through the document reaches it; one test empties
    // the list to see what showing the view does alone.
    frame.views = {&view};
    frame.activeView = &view;
  }

  void Open(const std::string& text, bool commonForm = false, DWORD type = kTypePageEntry) {
    FakePageEntry& entry = Page(commonForm ? "page.all" : "page.wml", text, type);
    entry.commonForm = commonForm;
    if (commonForm) entry.platformId = "~alldevices:1.0";
    ASSERT_TRUE(docPtr->OpenEntry(&entry, entry.fullPath));
    // The view loads only while shown, so it is shown before the first update. When this helper
    // returns, the editor holds the page.
    view.OnShowWindow(true);
    view.OnInitialUpdate(docPtr);
  }

  // The user types `text` at the caret.
  void Type(const std::string& text) {
    const EditSpan at = editor.plain.selection;
    const auto after = editor.plain.ReplaceSpan(at, text);
    // The caret is moved behind the new text before the view is told, so a commit sees it where
    // the user would.
    editor.plain.selection = {*after, *after};
    view.OnEditorTextChanged();
  }
  // Puts the caret right after the first place where the given text stands, so "<p>Hel" lands
  // between the two l's of Hello. The text must occur in the editor.
  void CaretAt(const std::string& before) {
    const long at = static_cast<long>(editor.plain.text.find(before) + before.size());
    editor.plain.selection = {at, at};
    view.OnEditorSelectionChange();
  }
  void Idle() {
    // The document takes its time from this clock, so the test decides how much time has passed
    // since the typing.
    clock.Advance(200);
    docPtr->OnIdleSync();
  }
  std::string Markup() {
    std::string text;
    docPtr->GetMarkup(text);
    return text;
  }

  // Declared ahead of the document, which is given this clock, so it is destroyed after it.
  FakeClock clock;
  // Made once the install folder is in place, so that it reads its script kinds.
  std::unique_ptr<CMunderDoc> docHolder;
  CMunderDoc* docPtr = nullptr;
  TestPageFrame frame;
  RecordingChildFrame childFrame;
  FakeSourceEditor editor;
  CSourceView view;
};

TEST_F(SourceViewTest, LoadsOnlyWhileShownAndPutsTheCaretBack) {
  frame.views.clear();  // only showing the view loads it
  FakePageEntry& entry = Page("page.wml", kDeck);
  ASSERT_TRUE(docPtr->OpenEntry(&entry, entry.fullPath));
  view.OnInitialUpdate(docPtr);
  // The first update registers the view with the document but loads nothing while the view is
  // hidden.
  EXPECT_EQ(editor.loads, 0);
  EXPECT_EQ(docPtr->GetSourceView(), &view);

  // The document's caret marker becomes the editor's caret.
  ASSERT_TRUE(docPtr->SetMarkup(
      "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\"><p>He<?ZORVEKTELLMAR_CARET ?>llo</p></card></wml>\n", nullptr,
      kMarkupSelection, FALSE));
  view.OnShowWindow(true);
  EXPECT_EQ(editor.loads, 1);
  // The marker does not show in the text; it is only turned into the selection checked below.
  EXPECT_EQ(editor.plain.text, kDeck);
  const long caret = static_cast<long>(kDeck.find("llo"));
  EXPECT_EQ(editor.plain.selection, (EditSpan{caret, caret}));
  // Setting the caret during a load does not count as the user moving it, so nothing is waiting to
  // be sent back.
  EXPECT_FALSE(view.IsSelectionChanged());
}

TEST_F(SourceViewTest, ReadOnlyRule) {
  struct Case {
    const char* allow;  // nullptr: no value
    bool commonForm;
    DWORD type;
    bool readOnly;
  };
  // Only common-form pages can be read-only here, and only when the setting has a value other than
  // "on" in any letter case. That is why "yes" locks the page while an empty or absent value does
  // not.
  const Case cases[] = {
      {nullptr, true, kTypePageEntry, false}, {"", true, kTypePageEntry, false},
      {"oN", true, kTypePageEntry, false},    {"Off", true, kTypePageEntry, true},
      {"yes", true, kTypePageEntry, true},    {"Off", false, kTypePageEntry, false},
  };
  for (const Case& c : cases) {
    CMunderDoc document;
    CSourceView source;
    FakeSourceEditor textEditor;
    source.AttachEditor(&textEditor);
    // Cleared for every case, so that the one without a value does not read the value of the case
    // before.
    shell().app.profile.values.clear();
    if (c.allow != nullptr) shell().app.profile.WriteProfileString("Settings", "AllowAllDevicesEditing", c.allow);
    FakePageEntry& entry = Page(c.commonForm ? "ro.all" : "ro.wml", kDeck, c.type);
    entry.commonForm = c.commonForm;
    if (c.commonForm) entry.platformId = "~alldevices:1.0";
    ASSERT_TRUE(document.OpenEntry(&entry, entry.fullPath));
    source.OnShowWindow(true);
    source.OnInitialUpdate(&document);
    const std::string label = std::string(c.allow ? c.allow : "(none)") + (c.commonForm ? " common" : " own");
    EXPECT_EQ(source.IsReadOnly() != FALSE, c.readOnly) << label;
    EXPECT_EQ(textEditor.readOnly, c.readOnly) << label;
    // A reload keeps the rule.
    source.OnUpdate();
    EXPECT_EQ(textEditor.readOnly, c.readOnly) << label;
    // The document lives only for this pass of the loop and is closed before the next one opens
    // its page.
    document.OnCloseDocument();
  }
}

TEST_F(SourceViewTest, TypingCommitsWithTheCaretAtItsPlace) {
  Open(kDeck);
  CaretAt("<p>Hel");
  Type("X");
  EXPECT_TRUE(view.IsContentChanged());
  Idle();
  EXPECT_FALSE(view.IsContentChanged());
  EXPECT_NE(Markup().find("<p>HelX<?ZORVEKTELLMAR_CARET ?>lo</p>"), std::string::npos) << Markup();
  // The colouring after the commit must have been made for the text the editor shows now.
  EXPECT_EQ(editor.restyledText, editor.plain.text);
  EXPECT_TRUE(docPtr->IsModified());
}

TEST_F(SourceViewTest, CaretInATagSelectsTheElement) {
  Open(kDeck);
  CaretAt("<ca");
  EXPECT_TRUE(view.IsSelectionChanged());
  Idle();
  // A caret cannot stand inside a tag, so "<ca|rd" grows to a selection around the whole start
  // tag.
  EXPECT_NE(Markup().find("<wml><?ZORVEKTELLMAR_START ?><card id=\"c1\"><?ZORVEKTELLMAR_END ?><p>"), std::string::npos)
      << Markup();
  // Only markers changed in the page, and moving the caret must not make it count as edited.
  EXPECT_FALSE(docPtr->IsModified());
}

TEST_F(SourceViewTest, APageThatReadsLikeAMarkerIsLeftAlone) {
  Open("<?xml version=\"1.0\"?>\n<wml><card id=\"c1\"><p>ZORVEKTELLMAR_CARET</p></card></wml>\n");
  CaretAt("<p>ZORV");
  Type("!");
  Idle();
  std::string text = Markup();
  // The caret instruction goes in after the typed "!" and splits the word, but the page's own
  // letters stay on both sides of it.
  EXPECT_NE(text.find("<p>ZORV!<?ZORVEKTELLMAR_CARET ?>EKTELLMAR_CARET</p>"), std::string::npos) << text;
  StripMarkers(text);
  EXPECT_NE(text.find("<p>ZORV!EKTELLMAR_CARET</p>"), std::string::npos) << text;
}

TEST_F(SourceViewTest, ServerScriptsShowRawAndGoBackEncoded) {
  Open("<?xml version=\"1.0\"?>\n<wml><card id=\"c1\"><p><% a < b %>x</p></card></wml>\n");
  EXPECT_NE(editor.plain.text.find("<p><% a < b %>x</p>"), std::string::npos) << editor.plain.text;
  // The document keeps the script in encoded form, while the editor shows it as written.
  EXPECT_EQ(Markup().find("<% a"), std::string::npos);
  CaretAt("%>x");
  Type("y");
  Idle();
  EXPECT_EQ(Markup().find("<% a"), std::string::npos) << Markup();
  // Decoded again for the comparison, as the stored text has no literal "<%".
  std::string raw = docPtr->GetRawForm(Markup());
  StripMarkers(raw);
  EXPECT_NE(raw.find("<p><% a < b %>xy</p>"), std::string::npos) << raw;
}

TEST_F(SourceViewTest, TabReplacesTheSelectionWithFourSpaces) {
  Open(kDeck);
  const long at = static_cast<long>(kDeck.find("Hello"));
  editor.plain.selection = {at, at + 5};
  // 9 is the key code of Tab. The five letters of Hello give way to four spaces, so the caret ends
  // at the start plus 4.
  EXPECT_TRUE(view.OnEditorKeyDown(9, false, false));
  EXPECT_TRUE(view.IsContentChanged());
  EXPECT_NE(editor.plain.text.find("<p>    </p>"), std::string::npos);
  EXPECT_EQ(editor.plain.selection, (EditSpan{at + 4, at + 4}));
  Idle();
  EXPECT_NE(Markup().find("<p>    <?ZORVEKTELLMAR_CARET ?></p>"), std::string::npos) << Markup();
}

TEST_F(SourceViewTest, ReadOnlyViewTakesNoTabAndNoEdits) {
  shell().app.profile.WriteProfileString("Settings", "AllowAllDevicesEditing", "off");
  Open(kDeck, true);
  ASSERT_TRUE(view.IsReadOnly());
  // False tells the editor that the view did not handle the key.
  EXPECT_FALSE(view.OnEditorKeyDown(9, false, false));
  // Even a change notice that still arrives leaves nothing to commit.
  view.OnEditorTextChanged();
  EXPECT_FALSE(view.IsContentChanged());
}

TEST_F(SourceViewTest, UndoReloadsTheViewAndEchoesWithoutAStep) {
  Open(kDeck);
  CaretAt("<p>Hello");
  Type(" world");
  Idle();
  ASSERT_NE(Markup().find("Hello world"), std::string::npos);
  // The whole " world" is one step, since it was committed by one idle sync.
  ASSERT_EQ(docPtr->GetUndoStore().GetUndoCount(), 1);
  CaretAt("<p>Hello world");
  Type("!");  // typed but not committed yet: undo takes it back first

  EXPECT_TRUE(view.OnEditorKeyDown('Z', true, false));
  EXPECT_NE(editor.plain.text.find("<p>Hello world</p>"), std::string::npos) << editor.plain.text;
  EXPECT_NE(Markup().find("Hello world<"), std::string::npos) << Markup();
  // Undo dealt with the pending "!" alone; the step for " world" is still on the stack.
  EXPECT_EQ(docPtr->GetUndoStore().GetUndoCount(), 1);

  EXPECT_TRUE(view.OnEditorKeyDown('Z', true, false));
  EXPECT_NE(editor.plain.text.find("<p>Hello</p>"), std::string::npos) << editor.plain.text;
  std::string text = docPtr->GetRawForm(Markup());
  StripMarkers(text);
  // The page is back to exactly what was loaded, so it no longer counts as modified either.
  EXPECT_EQ(text, kDeck);
  EXPECT_EQ(docPtr->GetUndoStore().GetUndoCount(), 0);
  EXPECT_FALSE(docPtr->IsModified());

  EXPECT_TRUE(view.OnEditorKeyDown('Y', true, false));
  EXPECT_NE(Markup().find("Hello world<"), std::string::npos) << Markup();
}

TEST_F(SourceViewTest, ParseErrorMarksItsLineUntilTheTextParses) {
  Open(kDeck);
  CaretAt("<card id=\"c1\">");
  Type("\n<p>");
  Idle();
  // The typed "<p>" is never closed, so the parser fails at "</card>". Lines count from 0, and the
  // new line break has moved that tag to index 2.
  EXPECT_EQ(editor.errorLine, 2) << Markup();  // where the parser stops: the third line
  CaretAt("\n<p>");
  // Closes the extra paragraph; the next sync parses and takes the mark away, shown as -1.
  Type("x</p>\n");
  Idle();
  EXPECT_EQ(editor.errorLine, -1) << Markup();
}

TEST_F(SourceViewTest, APageThatDoesNotParseShowsTheSourceRow) {
  // "</card>" comes while the paragraph is still open, so the page fails already on loading,
  // without any typing.
  Open("<?xml version=\"1.0\"?>\n<wml><card>\n<p>x</card>\n</wml>\n");
  EXPECT_TRUE(childFrame.shown);
  EXPECT_TRUE(view.IsSelectionChanged());
  EXPECT_GE(editor.errorLine, 0);
}

TEST_F(SourceViewTest, APageThatDoesNotParseMakesTheSourceViewActive) {
  Open(kDeck);
  // A page that parses leaves the choice of the active view alone.
  EXPECT_EQ(childFrame.active, nullptr);
  Open("<?xml version=\"1.0\"?>\n<wml><card>\n<p>x</card>\n</wml>\n");
  EXPECT_EQ(childFrame.active, &view);
}

TEST_F(SourceViewTest, APageTooLargeForTheDesignViewMakesTheSourceViewActive) {
  Open(kDeck);
  EXPECT_FALSE(childFrame.shown);
  std::string cards;
  // The page is well-formed, so its size alone has to bring up the source row: 20000 times the 7
  // characters of "<card/>".
  for (int i = 0; i < 20000; ++i) cards += "<card/>";
  Open("<?xml version=\"1.0\"?>\n<wml>" + cards + "</wml>\n", true);
  EXPECT_TRUE(childFrame.shown);
  EXPECT_EQ(childFrame.active, &view);
  // Being large does not lock the page; as no setting is stored, a common-form page stays
  // editable.
  EXPECT_FALSE(view.IsReadOnly());
}

// After each load the active page view gets the keyboard unless it has it.
TEST_F(SourceViewTest, ALoadHandsTheFocusToTheActiveView) {
  FakeMainFrame mainFrame;
  ShellServices services;
  services.mainFrame = &mainFrame;
  // Installed for the whole process, so it has to be taken out again before the local main frame
  // goes away.
  InstallShellServices(services);
  CSourceView other;
  FakeSourceEditor otherEditor;
  other.AttachEditor(&otherEditor);
  struct Case {
    CZorvekEditView* active;
    bool focusInActive;
    int thisTakes;
    int otherTakes;
  };
  const Case cases[] = {
      {&view, false, 1, 0},    // focus elsewhere (an explorer): this view takes it
      {&view, true, 0, 0},     // already inside: left alone
      {&other, false, 0, 1},   // another page window is active: that one takes it
      {nullptr, false, 0, 0},  // no active page window: nothing moves
  };
  for (const Case& c : cases) {
    mainFrame.activeView = c.active;
    editor.focused = c.active == &view && c.focusInActive;
    // Each case opens the page anew and counts only the focus changes of its own load.
    editor.focusTaken = otherEditor.focusTaken = 0;
    Open(kDeck);
    EXPECT_EQ(editor.focusTaken, c.thisTakes);
    EXPECT_EQ(otherEditor.focusTaken, c.otherTakes);
  }
  InstallShellServices({});
}

TEST_F(SourceViewTest, RefusesToolDragsOnly) {
  // Only text that begins with the tool prefix is refused. The same word further inside dragged
  // text is ordinary content.
  EXPECT_FALSE(CSourceView::AcceptsDrag("MUNDERTOOL:{12345678-1234-1234-1234-123456789012}"));
  EXPECT_TRUE(CSourceView::AcceptsDrag("<p>MUNDERTOOL:</p>"));
  EXPECT_TRUE(CSourceView::AcceptsDrag(""));
}

}  // namespace
}  // namespace tellmar::test
