// After an edit only what changed is laid out again, and the result is the same as laying the page out anew.
#include <gtest/gtest.h>

#include <functional>

#include "LayoutSupport.h"

namespace layout_test {
namespace {

// Holds the places the edits below aim at: wrapping text, an inline block, a hidden span, table
// cells and a paragraph that may not wrap. Cp() finds them by their words, so changing the text
// here breaks those lookups.
constexpr const char* kPage =
    "<html><head><style>body{margin:6px;font-size:10px} p{margin:0px 0px 4px 0px} .w-hide{display:none}"
    " .card{display:block;margin:0px 0px 8px 0px;padding:3px;border:1px solid #3a5a9a}"
    " span.w-do{display:inline-block;padding:0px 3px;border:1px solid #a0a0a0}"
    " .w-table{display:table} .w-tr{display:table-row} .w-td{display:table-cell;padding:1px}"
    " .nowrap{white-space:nowrap}</style></head>"
    "<body contenteditable='true'>"
    "<div class='card'><p>First paragraph with some words in it</p><p>Second <span class='w-do'>do it</span>"
    " here<span id='mark' class='w-hide'>x</span></p></div>"
    "<div class='card'><div class='w-table'><div class='w-tr'><div class='w-td'>cell one</div>"
    "<div class='w-td'>cell two</div></div></div><p>Last</p><p class='nowrap'>one line</p></div></body></html>";

// Keeps one editor and one layout of its page. The page carries over from edit to edit within a
// test, while the layout is replaced after each Check().
class Incremental : public ::testing::Test {
 protected:
  Incremental() : editor_(host_) {
    (void)editor_.LoadXml(kPage);
    host_.RunPending();
    Fresh();
  }

  // A new layout, so that the next edit starts from a laid-out page.
  void Fresh() {
    // The old layout goes before the new one is made; assigning alone would have two of them on
    // the same editor for a moment.
    layout_.reset();
    layout_ = std::make_unique<HtmlLayout>(editor_, text_);
    layout_->SetViewportSize(120, 100);
    layout_->Update();
  }

  // Runs an edit; the layout made after it step by step must match a new
  // one, and so must the page's size.
  void Check(const std::string& what, const std::function<void()>& edit) {
    // The old layout is asked straight after the edit, without Update(), so Dump() has to bring it
    // up to date itself. Its text and size must be read before Fresh() replaces it.
    edit();
    const std::string incremental = layout_->Dump();
    const int width = layout_->ContentWidth(), height = layout_->ContentHeight();
    Fresh();
    EXPECT_EQ(incremental, layout_->Dump()) << what;
    EXPECT_EQ(width, layout_->ContentWidth()) << what;
    EXPECT_EQ(height, layout_->ContentHeight()) << what;
  }

  // Tries each position from 0 to the document's length and returns the first whose marked page
  // contains the given text. The text needs its '|' and enough around it to be unique; with no
  // match the test fails and -1 is returned.
  long Cp(const std::string& marked) {
    Document& doc = editor_.GetDocument();
    for (long cp = 0; cp <= doc.Length(); ++cp) {
      if (Show(doc, {cp}).find(marked) != std::string::npos) return cp;
    }
    ADD_FAILURE() << marked;
    return -1;
  }

  // Sends one key press per byte, so the text must be ASCII. The caret is set once and moves on
  // with the typing.
  void Type(const std::string& at, const std::string& text) {
    editor_.GetSelection().SetCaret(Cp(at));
    for (char c : text) editor_.KeyPress(static_cast<char32_t>(c), {});
  }

  // The order matters: editor_ is built on host_, and layout_ uses editor_ and text_, so layout_
  // comes last and is destroyed first.
  FixedTextBackend text_;
  TestHost host_;
  HtmlEditor editor_;
  std::unique_ptr<HtmlLayout> layout_;
};

TEST_F(Incremental, TypingLaysOutOneParagraphAgain) {
  const LayoutStats before = layout_->Stats();
  const int measured = text_.advanceCalls;
  Type("First |paragraph", "new ");
  layout_->Update();
  const LayoutStats after = layout_->Stats();
  EXPECT_EQ(after.fullBuilds, before.fullBuilds);
  // Four keys were pressed before the single Update(), yet the paragraph is built once: edits
  // gather until the layout is next needed.
  EXPECT_EQ(after.blocksBuilt - before.blocksBuilt, 1);
  EXPECT_EQ(after.paragraphsBroken - before.paragraphsBroken, 1);
  // The paragraph, the card, the body, the html element and the root: their
  // later siblings only move.
  EXPECT_EQ(after.blocksLaidOut - before.blocksLaidOut, 5);
  EXPECT_LE(text_.advanceCalls - measured, 4);  // only the changed run is measured
}

// The steps depend on their order. "backspace joins" looks for the paragraph that "enter" split
// off, and "narrow again" removes what the step before it typed.
TEST_F(Incremental, EditsMatchAFreshLayout) {
  Selection& sel = editor_.GetSelection();
  Check("typing", [&] { Type("First |paragraph", "more words to wrap "); });
  Check("enter", [&] {
    sel.SetCaret(Cp("with |some"));
    editor_.KeyPress(U'\r', {});
  });
  Check("backspace joins", [&] {
    sel.SetCaret(Cp("<p>|some"));
    editor_.KeyDown(keys::kBack, {});
  });
  Check("line break", [&] {
    sel.SetCaret(Cp("Second |<span>"));
    editor_.KeyPress(U'\r', {true, false, false});
  });
  Check("bold", [&] {
    sel.SetRange(Cp("<p>|Last"), Cp("Last|</p>"));
    // ASSERT_TRUE leaves only this lambda; Check() still goes on to compare the layouts.
    ASSERT_TRUE(editor_.ExecCommand("Bold").ok());
  });
  Check("inside an inline block", [&] { Type("do |it", "really "); });
  Check("in a table cell", [&] { Type("cell |one", "number "); });
  Check("a line wider than the page", [&] {
    Type("one |line", "that does not wrap at all");
    // Asked before Check() calls Dump(), so the width has to take in the typing by itself.
    EXPECT_GT(layout_->ContentWidth(), 120);
  });
  Check("narrow again", [&] {
    // The text typed above is 25 characters long, one backspace for each.
    for (int i = 0; i < 25; ++i) editor_.KeyDown(keys::kBack, {});
    EXPECT_EQ(layout_->ContentWidth(), 120);
  });
  // No rule names the class "shown", so the span simply stops matching .w-hide and appears.
  Check("shown", [&] { editor_.GetDocument().AllNamed("mark").front()->SetAttribute("class", "shown"); });
  Check("hidden", [&] { editor_.GetDocument().AllNamed("mark").front()->SetAttribute("class", "w-hide"); });
  Check("undo", [&] {
    while (editor_.CanUndo()) editor_.Undo();
  });
  Check("style sheet", [&] {
    Document& doc = editor_.GetDocument();
    Text* sheet = doc.ElementsByTagName("style").front()->FirstChild()->AsText();
    // The added rule has the same weight as the first p rule and comes later, so the bottom margin
    // goes from 4px to 9px.
    doc.InsertChars(*sheet, sheet->Length(), " p{margin:0px 0px 9px 0px}");
  });
  Check("body font", [&] { editor_.GetDocument().Body()->SetStyleProperty("font-size", "14px"); });
  Check("remove a card", [&] {
    Document& doc = editor_.GetDocument();
    Element& body = *doc.Body();
    // Removes the first child that is an element, the first card, and stops, since the list has
    // changed under the loop.
    for (std::size_t i = 0; i < body.Children().size(); ++i) {
      if (body.Children()[i]->IsElement()) {
        doc.RemoveNode(body, i);
        break;
      }
    }
  });
}

TEST_F(Incremental, NewPageAndWidthLayOutEverything) {
  const long full = layout_->Stats().fullBuilds;
  (void)editor_.LoadXml("<html><body><p>other</p></body></html>");
  layout_->Update();
  EXPECT_EQ(layout_->Stats().fullBuilds, full + 1);
  EXPECT_NE(layout_->Dump().find("text \"other\""), std::string::npos);
  const long laid = layout_->Stats().blocksLaidOut;
  layout_->SetViewportSize(300, 100);
  layout_->Update();
  // A new width lays blocks out again but reuses those already built, so the count of full builds
  // stays where the new page left it.
  EXPECT_GT(layout_->Stats().blocksLaidOut, laid);
  EXPECT_EQ(layout_->Stats().fullBuilds, full + 1);
}

TEST(LayoutLifetime, TheDocumentMayGoFirst) {
  FixedTextBackend text;
  auto host = std::make_unique<TestHost>();
  auto editor = std::make_unique<HtmlEditor>(*host);
  (void)editor->LoadXml("<html><body><p>x</p></body></html>");
  HtmlLayout layout(*editor, text);
  layout.Update();
  // The layout outlives the editor it was made on. From here its queries must give empty answers
  // instead of reaching for the document.
  editor.reset();
  EXPECT_EQ(layout.PositionAtPoint(1, 1), -1);
  EXPECT_FALSE(layout.CaretRect().has_value());
  EXPECT_EQ(layout.Dump(), "");
}

}  // namespace
}  // namespace layout_test
