// The HTML view over the editing component: event routing, its designer, change tracking, read-only refusals, pointers and marker elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorSupport.h"
#include "ui/CmdUI.h"
#include "views/ZorvekHtmlView.h"

namespace tellmar::test {
namespace {

using namespace tellmar::htmledit;
using htmledit_test::At;
using htmledit_test::Show;

// Records which handlers and hooks ran, in order.
class RecordingView : public CZorvekHtmlView {
 public:
  using CZorvekHtmlView::SetReadOnlyFlag;

  // Notes the id with the name, then lets the base answer, so that callers get the view's real
  // result code.
  HRESULT OnUnhandledEvent(DISPID id) override {
    calls.push_back("Unhandled " + std::to_string(id));
    return CZorvekHtmlView::OnUnhandledEvent(id);
  }
  // The base still has to run, or the view would miss its own work on completion.
  HRESULT OnDocumentComplete() override {
    calls.push_back("Complete");
    return CZorvekHtmlView::OnDocumentComplete();
  }
  HRESULT OnHtmlContextMenu(EventObject* e) override { return Note("OnHtmlContextMenu", e); }
  HRESULT OnHtmlKeyUp(EventObject* e) override { return Note("OnHtmlKeyUp", e); }
  HRESULT OnHtmlSelectionChange(EventObject* e) override { return Note("OnHtmlSelectionChange", e); }
  HookResult PreEditContextMenu(EventObject* e) override { return NoteHook("PreEditContextMenu", e); }
  HookResult NotifyEditContextMenu(EventObject* e) override { return NoteHook("NotifyEditContextMenu", e); }
  HookResult NotifyEditKeyUp(EventObject* e) override { return NoteHook("NotifyEditKeyUp", e); }
  HookResult PreEditKeyPress(EventObject* e) override {
    Note("PreEditKeyPress", e);
    // Handled ends the matter in the hook and keeps the key from the component; Continue lets it
    // through.
    return refuseKeyPress ? HookResult::Handled : HookResult::Continue;
  }
  HookResult PostEditKeyPress(EventObject* e) override { return NoteHook("PostEditKeyPress", e); }
  HookResult NotifyEditKeyPress(EventObject* e) override { return NoteHook("NotifyEditKeyPress", e); }

  std::vector<std::string> calls;
  bool refuseKeyPress = false;

 private:
  HRESULT Note(const char* name, EventObject* event) {
    calls.push_back(name);
    // The event handed to a handler must be the one the view itself reports as current during the
    // call.
    EXPECT_EQ(event, GetEvent()) << name;
    return S_FALSE;
  }
  HookResult NoteHook(const char* name, EventObject* event) {
    (void)Note(name, event);
    return HookResult::Continue;
  }
};

// Its fixed width of 300 sets the edge for the client area test: x 299 is inside and x 300 is
// outside.
struct TestWindow : IHtmlViewWindow {
  void HideMousePointer() override { ++hidden; }
  void GetClientAreaSize(int& width, int& height) override {
    width = 300;
    height = 200;
  }
  int hidden = 0;
};

struct RecordedUI : CCmdUI {
  UINT GetId() const override { return 0; }
  IMenuItems* GetSubMenu() override { return nullptr; }
  void Enable(bool enable) override { enabled = enable; }
  void SetCheck(bool check) override { checked = check; }
  void SetText(const std::string&) override {}
  bool enabled = false;
  bool checked = false;
};

class HtmlViewTest : public ::testing::Test {
 protected:
  HtmlViewTest() : editor(host) {
    // The view is attached to the component before its first update, which gets no document: these
    // tests need the component alone.
    view.OnCreate(editor, &window);
    view.OnInitialUpdate(nullptr);
  }
  void Load(const std::string& body) {
    // The body is editable so that keys, cuts and pastes sent to the component can change it.
    ASSERT_EQ(view.LoadFromBuffer("<html><head><title>t</title></head><body contenteditable=\"true\">" + body +
                                  "</body></html>"),
              S_OK);
    // LoadFromBuffer only starts the load. The host's pending work completes it, and until then
    // the view has no complete document.
    host.RunPending();
  }
  Document& doc() { return editor.GetDocument(); }
  // The bar in the marked text shows the caret's place, and the text around it has to describe the
  // document as it is now.
  void Caret(const std::string& marked) { editor.GetSelection().SetCaret(At(doc(), marked)); }
  std::string Body() { return doc().Body()->InnerHtml(); }

  // Member order matters: the editor is built on the host, and the view, declared last, goes first
  // while the editor and window it was given still exist.
  htmledit_test::TestHost host;
  HtmlEditor editor;
  TestWindow window;
  RecordingView view;
};

TEST_F(HtmlViewTest, ReadinessCompletesTheDocumentOnceItIsComplete) {
  ASSERT_EQ(view.LoadFromBuffer("<html><body><p>a</p></body></html>"), S_OK);
  EXPECT_FALSE(view.IsDocumentComplete());
  // A readiness change that comes too early is answered as not found, and neither completes the
  // document nor reaches the unhandled hook.
  EXPECT_EQ(view.OnDocumentEvent(dispid::kReadyStateChange, nullptr), DISP_E_MEMBERNOTFOUND);
  EXPECT_TRUE(view.calls.empty());
  host.RunPending();
  EXPECT_TRUE(view.IsDocumentComplete());
  EXPECT_EQ(view.calls, (std::vector<std::string>{"Complete"}));
  EXPECT_EQ(view.OnDocumentEvent(dispid::kReadyStateChange, nullptr), S_OK);
  EXPECT_EQ(view.OnDocumentEvent(dispid::kClick, nullptr), DISP_E_MEMBERNOTFOUND);
  // A click has no handler of its own here, so it falls through with its id, -600.
  EXPECT_EQ(view.calls.back(), "Unhandled -600");
}

TEST_F(HtmlViewTest, EventsReachTheHandlersAndHooksTheTableNames) {
  Load("<p>Hello</p>");
  // Loading has already recorded a completion, which would stand in front of the events tested
  // here.
  view.calls.clear();
  editor.ContextMenu(MouseInput{});
  EXPECT_EQ(view.calls, (std::vector<std::string>{"PreEditContextMenu", "OnHtmlContextMenu", "NotifyEditContextMenu"}));
  view.calls.clear();
  editor.KeyUp('A', {});
  // The list can show only what RecordingView overrides, so it proves the order of these calls and
  // not that no others were made.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"OnHtmlKeyUp", "NotifyEditKeyUp"}));
}

TEST_F(HtmlViewTest, EveryLoadedDocumentGetsTheDesignerOnce) {
  Load("<p>Hello</p>");
  // The second load is the point: a designer attached twice to this document would list the key
  // press hooks twice below.
  Load("<p>Again</p>");
  Caret("<p>Again|</p>");
  view.calls.clear();
  editor.KeyPress('!', {});
  // A key press has no handler of its own among the document events.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"PreEditKeyPress", "Unhandled -603", "OnHtmlSelectionChange",
                                                  "PostEditKeyPress", "NotifyEditKeyPress"}));
  // Until the next load completes there is no designer to ask.
  ASSERT_EQ(view.LoadFromBuffer("<html><body contenteditable=\"true\"><p>x</p></body></html>"), S_OK);
  view.calls.clear();
  editor.KeyPress('!', {});
  // Events may still arrive in this gap, so only the designer's hook is counted and the rest of
  // the list is left open.
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "PreEditKeyPress"), 0);
}

TEST_F(HtmlViewTest, AHookThatHandlesAKeyKeepsItFromTheComponent) {
  Load("<p>Hello</p>");
  Caret("<p>Hello|</p>");
  view.refuseKeyPress = true;
  editor.KeyPress('!', {});
  // The refused character never reached the text, though the caret stood ready at its end.
  EXPECT_EQ(Body(), "<p>Hello</p>");
}

TEST_F(HtmlViewTest, TypingMarksTheContentChangedButMovingDoesNot) {
  Load("<p>Hello</p>");
  Caret("<p>Hel|lo</p>");
  // A caret key, a modifier alone and a copy: three key downs that leave the text as it is.
  editor.KeyDown(keys::kLeft, {});
  editor.KeyDown(keys::kShift, {});
  editor.KeyDown('C', {false, true, false});  // Ctrl+C
  EXPECT_FALSE(view.IsContentChanged());
  EXPECT_GE(window.hidden, 1);  // the pointer hides while the user types
  editor.KeyDown(keys::kBack, {});
  EXPECT_TRUE(view.IsContentChanged());
}

TEST_F(HtmlViewTest, ACharacterWithoutAKeyDownStillCounts) {
  Load("<p>Hello</p>");
  Caret("<p>Hello|</p>");
  // No key down comes first, so the flag has to be raised on the way of the key press itself.
  editor.KeyPress(U'\u00e9', {});  // what an input method commits
  EXPECT_EQ(Body(), "<p>Hello\u00e9</p>");
  EXPECT_TRUE(view.IsContentChanged());
}

TEST_F(HtmlViewTest, CutsPastesAndDropsAreEditsWhileEditableAndRefusedWhileReadOnly) {
  struct Case {
    const char* name;
    bool readOnly;
    std::string body;
    bool changed;
  };
  const Case cases[] = {
      {"cut", false, "<p>Ho</p>", true},      {"paste", false, "<p>HXo</p>", true},
      {"drop", false, "<p>HelYlo</p>", true}, {"cut", true, "<p>Hello</p>", false},
      {"paste", true, "<p>Hello</p>", false}, {"drop", true, "<p>Hello</p>", false},
  };
  // The fixture's view lets go of the component first, so that each row's own view is the one
  // answering its events.
  view.Close();
  for (const Case& c : cases) {
    // A new view for each row starts with its change flag down.
    RecordingView fresh;
    fresh.OnCreate(editor, &window);
    // Loads through the component and not through the view, which still has to notice the new
    // document by its events.
    ASSERT_TRUE(editor.LoadXml("<html><body contenteditable=\"true\"><p>Hello</p></body></html>").ok());
    host.RunPending();
    fresh.SetReadOnlyFlag(c.readOnly);
    // Selects "ell". A cut leaves H and o, giving "Ho"; a paste puts X in its place, giving "HXo".
    editor.GetSelection().SetRange(At(doc(), "<p>H|ello</p>"), At(doc(), "<p>Hell|o</p>"));
    host.clipText = "X";
    // With no HTML on the clipboard, the paste has to take the plain text.
    host.clipHtml.reset();
    const std::string name = c.name;
    if (name == "cut") {
      (void)editor.ExecCommand("Cut");
    } else if (name == "paste") {
      (void)editor.ExecCommand("Paste");
    } else {
      // Collapses the selection first, so the drop adds Y between the two l's and replaces
      // nothing: "HelYlo".
      editor.GetSelection().SetCaret(At(doc(), "<p>Hel|lo</p>"));
      DataTransfer data;
      data.SetData("Text", "Y");
      (void)editor.Drop(data, MouseInput{});
    }
    EXPECT_EQ(Body(), c.body) << c.name << (c.readOnly ? " read-only" : "");
    EXPECT_EQ(fresh.IsContentChanged(), c.changed) << c.name << (c.readOnly ? " read-only" : "");
  }
}

TEST_F(HtmlViewTest, ASelectionMovedOutOfTheViewIsAnEdit) {
  Load("<p>Hello</p>");
  DataTransfer data;
  // A copy leaves the dragged text where it was, so the page is unchanged; a move takes it away
  // from here.
  data.dropEffect = "copy";
  editor.DragEnd(data, MouseInput{});
  EXPECT_FALSE(view.IsContentChanged());
  data.dropEffect = "move";
  editor.DragEnd(data, MouseInput{});
  EXPECT_TRUE(view.IsContentChanged());
}

TEST_F(HtmlViewTest, TheSeamAnswersForTheComponent) {
  Load("<p><b>Bold</b> plain</p>");
  RecordedUI cut, bold;
  Caret("<p><b>Bo|ld</b> plain</p>");
  view.UpdateCommandUI(cut, "Cut", kClipboardCommandsMask);
  view.UpdateCommandUI(bold, "Bold", kClipboardCommandsMask);
  EXPECT_FALSE(cut.enabled);  // a caret only
  EXPECT_TRUE(bold.checked);
  // Moves from inside the bold element to "pla" in the plain text, which turns both answers
  // around: there is now something to cut, and it is not bold.
  editor.GetSelection().SetRange(At(doc(), "<p><b>Bold</b> |plain</p>"), At(doc(), "<p><b>Bold</b> pla|in</p>"));
  view.UpdateCommandUI(cut, "Cut", kClipboardCommandsMask);
  view.UpdateCommandUI(bold, "Bold", kClipboardCommandsMask);
  EXPECT_TRUE(cut.enabled);
  EXPECT_FALSE(bold.checked);
  EXPECT_TRUE(view.HasSelection());
  EXPECT_TRUE(view.OnEditCommand(EditCommand::Cut));
  EXPECT_EQ(Body(), "<p><b>Bold</b> in</p>");
  EXPECT_EQ(host.clipText, "pla");
}

TEST_F(HtmlViewTest, MarkerElementsGiveTheirPlacesAndGo) {
  // Where probeIn is TRUE, the end moves on from the caret over inline tags until it meets text or
  // the end of a block. "He</i><b>llo" gives the start after He and the end before llo; with only
  // text next to the caret, both stay together. probeOut is TRUE when such a stop was found. With
  // a start and an end marker the two places are simply theirs, and the probe comes back FALSE.
  struct Case {
    const char* name;
    std::string body;
    BOOL probeIn;
    std::string shown;  // the body afterwards, start '|' and end '^'
    BOOL probeOut;
  };
  const std::string caret = "<span id=\"ZORVEKTELLMAR_CARET\" style=\"display: none\"></span>";
  const std::string start = "<span id=\"ZORVEKTELLMAR_START\" style=\"display: none\"></span>";
  const std::string end = "<span id=\"ZORVEKTELLMAR_END\" style=\"display: none\"></span>";
  const Case cases[] = {
      {"caret", "<p>He" + caret + "llo</p>", FALSE, "<p>He|^llo</p>", FALSE},
      {"caret before text", "<p>He" + caret + "llo</p>", TRUE, "<p>He|^llo</p>", TRUE},
      {"caret before tags and text", "<p><i>He" + caret + "</i><b>llo</b></p>", TRUE, "<p><i>He|</i><b>^llo</b></p>",
       TRUE},
      {"caret at a paragraph's end", "<p>He" + caret + "</p><p>x</p>", TRUE, "<p>He|^</p><p>x</p>", TRUE},
      {"caret before a division's end", "<div><i>He" + caret + "</i></div>", TRUE, "<div><i>He|</i>^</div>", TRUE},
      // Nothing but end tags to the end of the document: the end lies past the body.
      {"caret at the very end", "<i>He" + caret + "</i>", TRUE, "<i>He|</i>", FALSE},
      {"selection", "<p>H" + start + "el" + end + "lo</p>", TRUE, "<p>H|el^lo</p>", FALSE},
  };
  for (const Case& c : cases) {
    // Extraction takes the marker elements out of the page, so each row needs its body loaded
    // anew.
    Load(c.body);
    MarkupPointer first(doc()), second(doc());
    // Goes in as the request and comes back as the answer, so it is set again for each row.
    BOOL probe = c.probeIn;
    EXPECT_TRUE(view.ExtractMarkerSpans(first, second, &probe)) << c.name;
    // The shown body has no marker spans left, which checks their removal along with the two
    // places.
    EXPECT_EQ(Show(doc(), {first.Position(), second.Position()}), c.shown) << c.name;
    EXPECT_EQ(probe, c.probeOut) << c.name;
  }
  Load("<p>Hello</p>");
  MarkupPointer first(doc()), second(doc());
  // A caller that does not need the probe may pass null.
  EXPECT_FALSE(view.ExtractMarkerSpans(first, second, nullptr));  // no marker in the page
}

TEST_F(HtmlViewTest, ASelectionGoesBackAndForthBetweenPointersAndTheComponent) {
  Load("<p>Hello</p><p>World</p>");
  MarkupPointer start(doc()), end(doc());
  start.MoveToPosition(doc(), At(doc(), "<p>He|llo</p><p>World</p>"));
  end.MoveToPosition(doc(), At(doc(), "<p>Hello</p><p>Wo|rld</p>"));
  view.SelectBetweenPointers(start, end);
  // Separate pointers, so the selection is really read back and not compared with itself.
  MarkupPointer readStart(doc()), readEnd(doc());
  ASSERT_TRUE(view.GetSelectionPointers(readStart, readEnd));
  EXPECT_TRUE(CZorvekHtmlView::ArePointersEqual(&readStart, &start));
  EXPECT_TRUE(CZorvekHtmlView::ArePointersEqual(&readEnd, &end));
  EXPECT_TRUE(view.HasSelection());

  // Moving the caret collapses the selection, so both ends are now read at the place of the old
  // end.
  ASSERT_TRUE(view.MoveCaretToPointer(end, CaretDirection::Forward));
  ASSERT_TRUE(view.GetSelectionPointers(readStart, readEnd));
  EXPECT_EQ(readStart.Position(), end.Position());
  EXPECT_EQ(readEnd.Position(), end.Position());
  EXPECT_FALSE(view.HasSelection());

  editor.GetSelection().Empty();
  EXPECT_FALSE(view.GetSelectionPointers(readStart, readEnd));
  // Both pointers still held places from the reading before; a failed read must clear them and not
  // leave old positions to be used.
  EXPECT_FALSE(CZorvekHtmlView::IsPointerPositioned(&readStart));
}

TEST_F(HtmlViewTest, TheCaretMovedBeforeAPlaceholderTakesItsPlace) {
  Load("<p>Hello<span id=\"temp\"></span></p>");
  MarkupPointer at(doc());
  at.MoveToPosition(doc(), At(doc(), "<p>Hello|<span></span></p>"));
  ASSERT_TRUE(view.MoveCaretToPointer(at, CaretDirection::Forward));
  // The empty span is gone, and the caret stands where it was, at the end of the text.
  EXPECT_EQ(Body(), "<p>Hello</p>");
  EXPECT_EQ(Show(doc(), {editor.GetSelection().CaretPosition()}), "<p>Hello|</p>");
}

TEST_F(HtmlViewTest, ElementHelpersReadWhatTheyName) {
  Load("<p class=\"i-wml-card\" title=\"T\">a</p><div>b</div>text<i>c</i>");
  const ElementPtr p = doc().ElementsByTagName("p").front();
  const ElementPtr div = doc().ElementsByTagName("div").front();
  std::string value = "old";
  // Attribute names match whatever their case, while the class names further down have to match
  // exactly.
  EXPECT_TRUE(CZorvekHtmlView::GetAttributeText(p.get(), "TITLE", value));
  EXPECT_EQ(value, "T");
  EXPECT_FALSE(CZorvekHtmlView::GetAttributeText(p.get(), "alt", value));
  EXPECT_TRUE(CZorvekHtmlView::HasClassName(p.get(), "i-wml-card"));
  EXPECT_FALSE(CZorvekHtmlView::HasClassName(p.get(), "I-WML-CARD"));
  ElementPtr previous, next;
  // FALSE because the paragraph has no element before it; the next sibling is filled in all the
  // same, so the result alone does not tell which side is missing.
  EXPECT_FALSE(CZorvekHtmlView::GetSiblingElements(p.get(), previous, next));
  EXPECT_EQ(next, div);
  EXPECT_FALSE(CZorvekHtmlView::GetNextSiblingElement(div.get(), next));  // a text node follows

  EventObject inside, outside;
  inside.clientX = 299;
  inside.clientY = 10;
  // One past the last column inside. The left edge counts from 0, so a width of 300 ends at 299.
  outside.clientX = 300;
  EXPECT_FALSE(view.IsOutsideBodyClientArea(&inside));
  EXPECT_TRUE(view.IsOutsideBodyClientArea(&outside));
}

}  // namespace
}  // namespace tellmar::test
