/*
 * Checks the order in which the editor offers an event to its designers and event sinks, and how
 * each can stop the default action. A designer stops a key by answering Handled, a sink by setting
 * the event's returnValue to false. The two recording classes write one line per call into a log
 * that the test owns and compares with the expected sequence. Completion of a load depends on the
 * host's task queue, so a test that loads by itself must run that queue before it can see the
 * editor complete.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorSupport.h"

using namespace tellmar::htmledit;
using htmledit_test::EditorFixture;
using htmledit_test::TestHost;

namespace {

// Records every call, and answers Handled where told to.
class RecordingDesigner : public IEditDesigner {
 public:
  explicit RecordingDesigner(std::vector<std::string>& log, std::string name = "d") : log_(log), name_(name) {}
  HookResult PreHandleEvent(std::int32_t id, EventObject& e) override { return Note("pre", id, e, refusePre); }
  HookResult PostHandleEvent(std::int32_t id, EventObject& e) override { return Note("post", id, e, 0); }
  HookResult TranslateAccelerator(std::int32_t id, EventObject& e) override {
    return Note("accel", id, e, refuseAccel);
  }
  HookResult PostEditorEventNotify(std::int32_t id, EventObject& e) override { return Note("notify", id, e, 0); }

  int refusePre = 0;    // key code (or character) to handle in PreHandleEvent
  int refuseAccel = 0;  // key code to handle in TranslateAccelerator
  bool shiftEnter = false;

 private:
  // The call is logged before the answer is chosen, so a refused event still shows in the log. A
  // refuse value of 0 never matches, which is why the post and notify hooks always answer
  // Continue. With refusePre set to 'x', a keypress with keyCode 'x' gives Handled and 'y' gives
  // Continue.
  HookResult Note(const char* what, std::int32_t id, EventObject& e, int refuse) {
    log_.push_back(name_ + ":" + what + ":" + std::string(EventName(id)));
    // Changes the caller's event in place, so whatever handles the key afterwards sees Shift as
    // held.
    if (shiftEnter && id == dispid::kKeyPress && e.keyCode == 13) e.shiftKey = true;
    return refuse != 0 && e.keyCode == refuse ? HookResult::Handled : HookResult::Continue;
  }
  std::vector<std::string>& log_;
  std::string name_;
};

class RecordingSink : public IDocumentEventSink {
 public:
  explicit RecordingSink(std::vector<std::string>& log, HtmlEditor* editor = nullptr) : log_(log), editor_(editor) {}
  void OnDocumentEvent(std::int32_t id, EventObject& e) override {
    log_.push_back("doc:" + std::string(EventName(id)));
    // Overwritten on each event, so sawCurrent speaks only for the latest one.
    if (editor_) sawCurrent = editor_->CurrentEvent() == &e;
    // Compared after logging, so a cancelled event is still recorded. Tests set cancel back to 0
    // to let events through again.
    if (id == cancel) e.returnValue = false;
  }
  std::int32_t cancel = 0;
  bool sawCurrent = false;

 private:
  std::vector<std::string>& log_;
  HtmlEditor* editor_;
};

}  // namespace

// Two loads are made before the queue runs, yet a single readystatechange is expected, and the
// body must hold the second load's text.
TEST(Events, DocumentCompleteComesOnTheNextTurnAndOnlyForTheLastLoad) {
  TestHost host;
  HtmlEditor editor(host);
  std::vector<std::string> log;
  RecordingSink sink(log);
  editor.AddEventSink(&sink);
  ASSERT_TRUE(editor.LoadXml("<html><body><p>one</p></body></html>").ok());
  EXPECT_EQ(editor.ReadyState(), "loading");
  EXPECT_EQ(editor.GetDocument().Body()->InnerText(), "one");  // the tree is there at once
  ASSERT_TRUE(editor.LoadHtml("<p>two</p>").ok());
  EXPECT_TRUE(log.empty());
  host.RunPending();
  EXPECT_TRUE(editor.IsComplete());
  EXPECT_EQ(log, (std::vector<std::string>{"doc:readystatechange"}));
  EXPECT_EQ(editor.GetDocument().Body()->InnerText(), "two");
}

// The host outlives the editor, so a completion task still in its queue runs after the editor's
// destructor. Nothing is left to compare; the test passes by getting through RunPending.
TEST(Events, CompletionAfterTheEditorWentAwayDoesNothing) {
  TestHost host;
  {
    HtmlEditor editor(host);
    ASSERT_TRUE(editor.LoadHtml("<p>x</p>").ok());
  }
  host.RunPending();  // must not touch the destroyed editor
  SUCCEED();
}

TEST(Events, KeyGoesThroughTheChainInOrder) {
  EditorFixture f("<p>ab</p>");
  std::vector<std::string> log;
  RecordingDesigner designer(log);
  RecordingSink sink(log, &f.editor);
  // Placed before the sink is attached, so no selection event from this step gets into the log.
  f.Select("<p>a|b</p>");
  f.editor.AddDesigner(&designer);
  f.editor.AddEventSink(&sink);
  EXPECT_FALSE(f.editor.KeyDown('X', {}));  // a plain letter does nothing on keydown
  const std::vector<std::string> keydown = {"d:accel:keydown", "d:pre:keydown", "doc:keydown", "d:post:keydown",
                                            "d:notify:keydown"};
  EXPECT_EQ(log, keydown);
  EXPECT_TRUE(sink.sawCurrent);
  EXPECT_EQ(f.editor.CurrentEvent(), nullptr);
  log.clear();
  f.editor.KeyPress('X', {});
  // The selectionchange between the document event and the post hook marks where the default
  // action runs: inserting X moves the caret. Unlike keydown, a keypress is not offered to
  // TranslateAccelerator.
  EXPECT_EQ(log, (std::vector<std::string>{"d:pre:keypress", "doc:keypress", "doc:selectionchange", "d:post:keypress",
                                           "d:notify:keypress"}));
  EXPECT_EQ(f.Html(), "<p>aXb</p>");
}

TEST(Events, DesignerRefusesAKeyOnTheSpot) {
  EditorFixture f("<p>ab</p>");
  std::vector<std::string> log;
  RecordingDesigner first(log, "one"), second(log, "two");
  first.refusePre = 'x';
  first.refuseAccel = keys::kBack;
  f.editor.AddDesigner(&first);
  f.editor.AddDesigner(&second);
  f.Select("<p>ab|</p>");
  EXPECT_TRUE(f.editor.KeyPress('x', {}));
  EXPECT_EQ(f.Html(), "<p>ab</p>");
  // The refusing designer stops the others' pre hooks and every post hook; all are notified.
  EXPECT_EQ(log, (std::vector<std::string>{"one:pre:keypress", "one:notify:keypress", "two:notify:keypress"}));
  // Refused in TranslateAccelerator this time, so Backspace must not delete the b before the
  // caret.
  EXPECT_TRUE(f.editor.KeyDown(keys::kBack, {}));
  EXPECT_EQ(f.Html(), "<p>ab</p>");
  // 'y' matches neither refusal, so it is inserted, which also shows that the caret stayed after
  // b.
  f.editor.KeyPress('y', {});
  EXPECT_EQ(f.Html(), "<p>aby</p>");
}

TEST(Events, DesignerTurnsEnterIntoALineBreak) {
  EditorFixture f("<p>abcd</p>");
  std::vector<std::string> log;
  RecordingDesigner designer(log);
  designer.shiftEnter = true;
  f.editor.AddDesigner(&designer);
  f.Select("<p>ab|cd</p>");
  // '\r' is 13, the code Note() looks for. The pre hook sets shiftKey before the default action,
  // so the paragraph gets a br and is not split in two.
  f.editor.KeyPress('\r', {});
  EXPECT_EQ(f.Html(), "<p>ab<br>cd</p>");
}

TEST(Events, ReturnValueFalseCancelsTheDefault) {
  EditorFixture f("<p>ab</p>");
  std::vector<std::string> log;
  RecordingSink sink(log);
  sink.cancel = dispid::kKeyPress;
  f.editor.AddEventSink(&sink);
  f.Select("<p>a|b</p>");
  // True here means the key was dealt with, although nothing was inserted.
  EXPECT_TRUE(f.editor.KeyPress('x', {}));
  EXPECT_EQ(f.Html(), "<p>ab</p>");
}

TEST(Events, DesignersAreDroppedWithTheirDocument) {
  EditorFixture f("<p>ab</p>");
  std::vector<std::string> log;
  RecordingDesigner designer(log);
  f.editor.AddDesigner(&designer);
  ASSERT_TRUE(f.editor.LoadXml("<html><body contenteditable=\"true\"><p>c</p></body></html>").ok());
  // The key is sent without running the host's queue, so the old designer must already be silent
  // before the new document completes.
  f.editor.KeyDown(keys::kLeft, {});
  EXPECT_TRUE(log.empty());
}

TEST(Events, MouseDownOnAnImageSelectsItAsAUnit) {
  EditorFixture f("<p>a<img src=\"x.png\"/>b</p>");
  std::vector<std::string> log;
  RecordingSink sink(log);
  f.editor.AddEventSink(&sink);
  MouseInput click;
  click.target = f.doc().ElementsByTagName("img")[0];
  EXPECT_TRUE(f.editor.MouseDown(click));
  EXPECT_EQ(log, (std::vector<std::string>{"doc:mousedown", "doc:controlselect", "doc:selectionchange"}));
  EXPECT_EQ(f.editor.GetSelection().TypeName(), "Control");
  // With the image selected as a unit, Delete removes the element and leaves the texts on both
  // sides.
  f.editor.KeyDown(keys::kDelete, {});
  EXPECT_EQ(f.Html(), "<p>ab</p>");

  // The same sink now refuses controlselect in a second editor. The target has to be looked up
  // again, because the earlier one belongs to the first document.
  sink.cancel = dispid::kControlSelect;
  EditorFixture g("<p><img src=\"x.png\"/></p>");
  g.editor.AddEventSink(&sink);
  click.target = g.doc().ElementsByTagName("img")[0];
  g.editor.MouseDown(click);
  EXPECT_NE(g.editor.GetSelection().TypeName(), "Control");
}

TEST(Events, ContextMenuReportsWhetherItMayOpen) {
  EditorFixture f("<p>a</p>");
  std::vector<std::string> log;
  RecordingSink sink(log);
  f.editor.AddEventSink(&sink);
  // True means the menu may open, so cancelling gives false, the reverse of KeyPress.
  EXPECT_TRUE(f.editor.ContextMenu({}));
  sink.cancel = dispid::kContextMenu;
  EXPECT_FALSE(f.editor.ContextMenu({}));
}

TEST(Events, ClipboardEventsCanBeRefused) {
  EditorFixture f("<p>abc</p>");
  std::vector<std::string> log;
  RecordingSink sink(log);
  f.editor.AddEventSink(&sink);
  f.Select("<p>a|b^c</p>");
  sink.cancel = dispid::kCut;
  // A cancelled command still reports ok; the refusal shows only in the unchanged body and the
  // clipboard that was never filled.
  ASSERT_TRUE(f.editor.ExecCommand("Cut").ok());
  EXPECT_EQ(f.Html(), "<p>abc</p>");
  EXPECT_FALSE(f.host.clipText);
  sink.cancel = 0;
  ASSERT_TRUE(f.editor.ExecCommand("Cut").ok());
  EXPECT_EQ(f.Html(), "<p>ac</p>");
  EXPECT_EQ(f.host.clipText, "b");
  // The clipboard holds "b" from the cut above, so an unchanged body proves that the paste was
  // refused and not merely empty.
  sink.cancel = dispid::kPaste;
  ASSERT_TRUE(f.editor.ExecCommand("Paste").ok());
  EXPECT_EQ(f.Html(), "<p>ac</p>");
}

TEST(Events, DropInsertsTheDataUnlessCancelled) {
  EditorFixture f("<p>ab</p>");
  std::vector<std::string> log;
  RecordingSink sink(log);
  f.editor.AddEventSink(&sink);
  f.Select("<p>a|b</p>");
  DataTransfer data;
  data.SetData("Text", "x\ny");
  // "Text" and "text/plain" name the same entry.
  EXPECT_EQ(data.GetData("text/plain"), "x\ny");
  EXPECT_TRUE(f.editor.DragEnter(data, {}));
  EXPECT_TRUE(f.editor.Drop(data, {}));
  EXPECT_EQ(f.Html(), "<p>ax<br>yb</p>");
  // The dropped content stays selected, with the line feed turned into a br.
  EXPECT_EQ(f.Shown(), "<p>a|x<br>y^b</p>");
  sink.cancel = dispid::kDrop;
  EXPECT_FALSE(f.editor.Drop(data, {}));
  EXPECT_EQ(f.Html(), "<p>ax<br>yb</p>");
  sink.cancel = dispid::kDragEnter;
  EXPECT_FALSE(f.editor.DragEnter(data, {}));
}

TEST(Events, FocusPutsTheCaretIntoTheElement) {
  EditorFixture f("<p>a</p><p>b</p>");
  ElementPtr second = f.doc().ElementsByTagName("p")[1];
  f.editor.Focus(*second);
  EXPECT_EQ(f.Shown(), "<p>a</p><p>|b</p>");
  EXPECT_EQ(f.host.focusRequests, 1);
}
