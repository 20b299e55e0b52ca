// The editing-view base against a real page document: commits and change flags, keys, commands and their state, undo, activation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeTextEditor.h"
#include "PageDocFixture.h"
#include "model/page/Markers.h"
#include "model/testing/FakeClock.h"
#include "ui/CmdUI.h"

namespace tellmar::test {
namespace {

// Drives the editing-view base with a fake editor and a real document. A test opens a deck, raises
// a change flag on the view, sets readBack to the text the view is to hand over, and lets an idle
// pass commit it. What counts afterwards is the flag, the document's text and its undo count. Text
// is compared without markers, so a caret left in the markup does not disturb it.
const std::string kDeck = "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\"><p>Hello</p></card></wml>\n";

// The optionals stay empty until the view calls Enable or SetCheck, which tells a state left alone
// from one set to false.
struct RecordedUI : CCmdUI {
  UINT GetId() const override { return 0; }
  IMenuItems* GetSubMenu() override { return nullptr; }
  void Enable(bool enable) override { enabled = enable; }
  void SetCheck(bool check) override { checked = check; }
  void SetText(const std::string&) override {}
  std::optional<bool> enabled;
  std::optional<bool> checked;
};

class EditViewTest : public PageDocTest {
 protected:
  // Opens a valid deck into `doc` with `view` as its design view.
  void Open(CMunderDoc& document, TestEditView& view, const std::string& name, const std::string& body = kDeck) {
    document.SetClock(clock);
    FakePageEntry& entry = Page(name, body);
    // A failed assertion here leaves only this helper; the test that called it runs on.
    ASSERT_TRUE(document.OpenEntry(&entry, entry.fullPath));
    view.OnInitialUpdate(&document);
    document.SetDesignView(&view);
  }
  std::string Text(const CMunderDoc& document) {
    std::string text = Markup(document);
    StripMarkers(text);
    return text;
  }
  // The page text with `from` replaced by `to`.
  std::string Edited(const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced, and it has to exist: a failed find gives npos, and
    // replace then throws std::out_of_range.
    std::string text = Text(doc);
    text.replace(text.find(from), from.size(), to);
    return text;
  }
  void Idle() {
    // The document was given this clock in Open, so time passes for it only when a test moves it.
    // It has to move before the sync.
    clock.Advance(200);
    doc.OnIdleSync();
  }

  // Declared ahead of the document that uses it, so it is destroyed after it.
  FakeClock clock;
  CMunderDoc doc;
  TestEditView view;
};

TEST_F(EditViewTest, AContentCommitIsAnEditAndClearsTheFlag) {
  Open(doc, view, "page.wml");
  view.SetContentChanged();
  view.readBack = Edited("Hello", "Hello!");
  Idle();
  EXPECT_FALSE(view.IsContentChanged());
  EXPECT_NE(Text(doc).find("Hello!"), std::string::npos);
  // One commit makes one undo step.
  EXPECT_EQ(doc.GetUndoStore().GetUndoCount(), 1u);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(EditViewTest, AFailedReadBackKeepsTheEditPendingUntilItCanBeHandedOver) {
  Open(doc, view, "page.wml");
  view.SetContentChanged();
  Idle();  // the view cannot read its text yet
  EXPECT_TRUE(view.IsContentChanged());
  // A commit that failed must leave no trace: no undo step and no modified mark, while the flag
  // keeps the typing from being forgotten.
  EXPECT_EQ(doc.GetUndoStore().GetUndoCount(), 0u);
  EXPECT_FALSE(doc.IsModified());

  view.readBack = Edited("Hello", "Hello!");
  Idle();  // the next idle pass tries again
  EXPECT_FALSE(view.IsContentChanged());
  EXPECT_NE(Text(doc).find("Hello!"), std::string::npos);
  EXPECT_EQ(doc.GetUndoStore().GetUndoCount(), 1u);
}

TEST_F(EditViewTest, ASelectionCommitRecordsNoStepAndClearsItsFlagInEveryCase) {
  Open(doc, view, "page.wml");
  view.SetSelectionChanged();
  Idle();  // no text to read: the caret move is dropped
  EXPECT_FALSE(view.IsSelectionChanged());
  // The view was asked once, so the flag went down after an attempt and not for want of one.
  EXPECT_EQ(view.readBacks, 1);

  view.SetSelectionChanged();
  // Gives Hel, the caret instruction, then lo: the text is the same and only the caret has moved.
  view.readBack = Edited("Hello", "Hel" + std::string(kCaretMarker.instruction) + "lo");
  Idle();
  EXPECT_FALSE(view.IsSelectionChanged());
  // Looks at the raw markup, since Text would strip the very marker that is sought.
  EXPECT_NE(Markup(doc).find(kCaretMarker.instruction), std::string::npos);
  EXPECT_EQ(doc.GetUndoStore().GetUndoCount(), 0u);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(EditViewTest, AContentCommitThatDoesNotParseIsStillHandedOver) {
  Open(doc, view, "page.wml");
  view.SetContentChanged();
  // Without its end tag the paragraph is still open when the card closes, so the deck is not
  // well-formed.
  view.readBack = Edited("</p>", "");
  Idle();
  EXPECT_FALSE(view.IsContentChanged());  // the text reached the document, which keeps it
  EXPECT_EQ(Text(doc), *view.readBack);
  EXPECT_TRUE(view.IsReadOnly());  // the design view turns read-only
}

TEST_F(EditViewTest, KeysMarkTheContentChangedAsTheyEditIt) {
  // The rows check both sides of a boundary: 33 to 37 and 40 leave the flag alone, while their
  // neighbours 32 and 41 raise it. Key 65 raises it alone but not with Ctrl, so the modifier
  // decides as well as the key.
  struct Case {
    int keyCode;
    bool ctrl;
    bool changes;
  };
  const Case cases[] = {
      {9, false, false},  {16, false, false}, {17, false, false}, {18, false, false}, {33, false, false},
      {34, false, false}, {35, false, false}, {36, false, false}, {37, false, false}, {40, false, false},
      {8, false, true},   {46, false, true},  {65, false, true},  {13, false, true},  {27, false, true},
      {112, false, true}, {32, false, true},  {41, false, true},  {65, true, false},  {86, true, false},
  };
  for (const Case& c : cases) {
    // A new view for each key, because a raised flag would stay up and hide the result of the next
    // row.
    TestEditView fresh;
    fresh.TrackKeyDown(c.keyCode, c.ctrl);
    EXPECT_EQ(fresh.IsContentChanged(), c.changes) << "key " << c.keyCode << (c.ctrl ? " with Ctrl" : "");
    TestEditView readOnly;
    readOnly.SetReadOnly(TRUE);
    readOnly.TrackKeyDown(c.keyCode, c.ctrl);
    EXPECT_FALSE(readOnly.IsContentChanged()) << "read-only, key " << c.keyCode;
  }
}

TEST_F(EditViewTest, ClipboardEditsAreAllowedAndTrackedOnlyWhileEditable) {
  // The question has a side effect: a yes also marks the content changed, so it is to be asked
  // only when an edit is about to happen.
  EXPECT_TRUE(view.AllowClipboardEdit());
  EXPECT_TRUE(view.IsContentChanged());
  TestEditView readOnly;
  readOnly.SetReadOnly(TRUE);
  EXPECT_FALSE(readOnly.AllowClipboardEdit());
  EXPECT_FALSE(readOnly.IsContentChanged());
}

TEST_F(EditViewTest, ClipboardCommandStateFollowsReadOnlyMaskAndSelection) {
  // An empty optional in the last two fields means that the view must not make that call at all.
  struct Case {
    const char* name;
    bool readOnly;
    DWORD mask;
    bool selection;
    bool loaded;
    std::optional<bool> enabled;
    std::optional<bool> checked;
  };
  const DWORD kClip = kClipboardCommandsMask;
  const Case cases[] = {
      // Read-only: all but Copy and Select All disabled, the check left alone.
      {"Cut", true, kClip, true, true, false, std::nullopt},
      {"Paste", true, kClip, true, true, false, std::nullopt},
      {"Delete", true, kClip, true, true, false, std::nullopt},
      {"Copy", true, kClip, true, true, true, false},
      {"SelectAll", true, kClip, false, true, true, false},
      // Cut and Copy need a selection; Paste, Delete and Select All do not.
      {"Cut", false, kClip, false, true, false, false},
      {"Copy", false, kClip, false, true, false, false},
      {"Copy", false, kClip, true, true, true, false},
      {"Paste", false, kClip, false, true, true, false},
      {"Delete", false, kClip, false, true, true, false},
      // A command outside the platform's mask is disabled and unchecked.
      {"Bold", false, 0x1, true, true, false, false},
      {"Bold", false, 0x80, true, true, true, true},
      // A selection that cannot be read leaves Cut and Copy disabled.
      {"Copy", false, kClip, true, false, false, false},
  };
  Open(doc, view, "page.wml");  // PlatformUI 0x80 and the clipboard bit
  // Bold is on in the editor for every row. With mask 0x1, which shares no bit with the page's
  // 0x80, it must still come out unchecked; with 0x80 it is checked.
  view.editor.onCommands = {"Bold"};
  for (const Case& c : cases) {
    view.SetReadOnly(c.readOnly ? TRUE : FALSE);
    // The span 0 to 2 holds text; 1 to 1 is a bare caret and counts as no selection.
    view.editor.selection = c.selection ? EditSpan{0, 2} : EditSpan{1, 1};
    view.editor.loaded = c.loaded;
    // Must be new for each row, or a check set by an earlier one would pass for a call made in
    // this one.
    RecordedUI ui;
    view.UpdateCommandUI(ui, c.name, c.mask);
    EXPECT_EQ(ui.enabled, c.enabled) << c.name << (c.readOnly ? " read-only" : "") << " mask " << c.mask;
    EXPECT_EQ(ui.checked, c.checked) << c.name << (c.readOnly ? " read-only" : "") << " mask " << c.mask;
  }
}

TEST_F(EditViewTest, EditCommandsReachTheEditorTheDocumentAndTheFindSheet) {
  Open(doc, view, "page.wml");
  EXPECT_TRUE(view.OnEditCommand(EditCommand::Cut));
  EXPECT_TRUE(view.OnEditCommand(EditCommand::SelectAll));
  EXPECT_FALSE(view.OnEditCommand(EditCommand::Delete));  // the frame's
  // Delete was turned down, so it does not appear among the editor's commands.
  EXPECT_EQ(view.editor.commands, (std::vector<std::string>{"Cut", "SelectAll"}));

  EXPECT_TRUE(view.OnEditCommand(EditCommand::Find));
  EXPECT_TRUE(view.OnEditCommand(EditCommand::Replace));
  using Call = std::pair<IEditView*, int>;
  // The number tells the two uses of the one sheet apart: 0 for Find and 1 for Replace.
  EXPECT_EQ(shell().mainFrame.findReplaceCalls, (std::vector<Call>{{&view, 0}, {&view, 1}}));

  RecordedUI undo, redo;
  view.OnUpdateEditCommand(EditCommand::Undo, undo);
  view.OnUpdateEditCommand(EditCommand::Redo, redo);
  EXPECT_EQ(undo.enabled, false);
  EXPECT_EQ(redo.enabled, false);
  // An edit made straight on the document, with no pending typing in the view, gives Undo its
  // first step.
  ASSERT_TRUE(doc.SetMarkup(Edited("Hello", "Hello!"), &view, 0, FALSE));
  view.OnUpdateEditCommand(EditCommand::Undo, undo);
  EXPECT_EQ(undo.enabled, true);
  EXPECT_TRUE(view.OnEditCommand(EditCommand::Undo));
  EXPECT_EQ(Text(doc).find("Hello!"), std::string::npos);
  view.OnUpdateEditCommand(EditCommand::Redo, redo);
  EXPECT_EQ(redo.enabled, true);
}

TEST_F(EditViewTest, UndoTakesBackThePendingTypingFirst) {
  Open(doc, view, "page.wml");
  ASSERT_TRUE(doc.SetMarkup(Edited("Hello", "Hello there"), &view, 0, FALSE));
  view.SetContentChanged();  // typed, not yet committed
  view.readBack = Edited("Hello there", "Hello there!");
  // Undo commits the pending text first, as a second step, and then takes back that step. The page
  // goes from "Hello there" to "Hello there!" and back to "Hello there", and the typing is kept
  // for Redo.
  view.UndoRedo(TRUE);
  EXPECT_FALSE(view.IsContentChanged());
  // The trailing < matters: "Hello there" alone would also be found in "Hello there!".
  EXPECT_NE(Text(doc).find("Hello there<"), std::string::npos) << Text(doc);
  EXPECT_EQ(doc.GetUndoStore().GetRedoCount(), 1u);
  view.UndoRedo(FALSE);
  EXPECT_NE(Text(doc).find("Hello there!"), std::string::npos) << Text(doc);
}

TEST_F(EditViewTest, ActivatingAnotherPageTellsItOnce) {
  CMunderDoc other;
  TestEditView otherView;
  TestEditView secondView;  // another view of the first page
  Open(doc, view, "one.wml");
  Open(other, otherView, "two.wml");
  secondView.OnInitialUpdate(&doc);
  std::vector<CMunderDoc*>& told = shell().mainFrame.fontSizeUpdates;
  // Drops whatever opening the pages reported, so that only the activations below are counted.
  told.clear();

  view.OnActivateView(true, &view, nullptr);
  secondView.OnActivateView(true, &secondView, &view);  // the same page: nothing
  view.OnActivateView(false, &otherView, &view);        // a deactivation: nothing
  otherView.OnActivateView(true, &otherView, &view);
  view.OnActivateView(true, &view, &otherView);
  // Five calls give three entries. Coming back to the first page counts again, because what
  // matters is a change from the page last active, not whether a page was ever told.
  EXPECT_EQ(told, (std::vector<CMunderDoc*>{&doc, &other, &doc}));
  EXPECT_TRUE(doc.IsRefreshPending());
}

}  // namespace
}  // namespace tellmar::test
