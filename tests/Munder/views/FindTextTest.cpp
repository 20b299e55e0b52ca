// Find and replace of the editing-view base, one table run over a plain-text editor and over the HTML editing component.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EditorSupport.h"
#include "FakeTextEditor.h"
#include "htmledit/HtmlEditor.h"
#include "model/testing/ScopedShellServices.h"
#include "views/ZorvekHtmlView.h"

namespace tellmar::test {
namespace {

// One editor with one line of text; positions in the table are offsets
// into that line.
class Bench {
 public:
  virtual ~Bench() = default;
  virtual CZorvekEditView& View() = 0;
  virtual void Load(const std::string& line) = 0;
  // Takes offsets into the line, end exclusive: in "one two one" the range 4 to 7 is "two".
  // Selected() must answer in the same terms, so that one table serves both editors.
  virtual void Select(long start, long end) = 0;
  virtual std::string Line() = 0;
  virtual EditSpan Selected() = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
};

// Works on the fake editor's fields directly, so loading and selecting bypass the view and do not
// count as edits made through it.
class TextBench : public Bench {
 public:
  CZorvekEditView& View() override { return view_; }
  void Load(const std::string& line) override { view_.editor.text = line; }
  void Select(long start, long end) override { view_.editor.selection = {start, end}; }
  std::string Line() override { return view_.editor.text; }
  EditSpan Selected() override { return view_.editor.selection; }
  void SetReadOnly(bool readOnly) override { view_.SetReadOnly(readOnly ? TRUE : FALSE); }

 private:
  TestEditView view_;
};

// The line is the text of the body's one paragraph.
class HtmlBench : public Bench {
 public:
  // The using declaration makes the base's read-only setter callable from the bench.
  class ReadOnlyView : public CZorvekHtmlView {
   public:
    using CZorvekHtmlView::SetReadOnlyFlag;
  };

  // The view is attached to an editor that needs the host, so the members are declared in the
  // order host, editor, view and are destroyed in reverse.
  HtmlBench() : editor_(host_) { view_.OnCreate(editor_, nullptr); }
  CZorvekEditView& View() override { return view_; }
  // The line goes into the markup unescaped, so a table line must not hold "<" or "&". A failed
  // ASSERT returns from Load alone; the caller carries on with the case.
  void Load(const std::string& line) override {
    ASSERT_TRUE(editor_.LoadXml("<html><body contenteditable=\"true\"><p>" + line + "</p></body></html>").ok());
    host_.RunPending();
  }
  // Shifts the table's offsets to document positions. If First() is 5, the range 4 to 7 is
  // selected as 9 to 12, and Selected() subtracts the same 5 again.
  void Select(long start, long end) override { editor_.GetSelection().SetRange(First() + start, First() + end); }
  std::string Line() override { return Paragraph().InnerText(); }
  EditSpan Selected() override {
    const tellmar::htmledit::Selection& sel = editor_.GetSelection();
    return {sel.Start() - First(), sel.End() - First()};
  }
  void SetReadOnly(bool readOnly) override { view_.SetReadOnlyFlag(readOnly); }

 private:
  tellmar::htmledit::Element& Paragraph() { return *editor_.GetDocument().ElementsByTagName("p").front(); }
  // The paragraph's begin tag takes one position, so its text starts one past BeginCp. The value
  // is worked out anew on each call rather than kept across edits.
  long First() { return editor_.GetDocument().BeginCp(Paragraph()) + 1; }

  htmledit_test::TestHost host_;
  tellmar::htmledit::HtmlEditor editor_;
  ReadOnlyView view_;
};

struct FindCase {
  const char* name;
  std::string line;
  EditSpan selection;
  DWORD flags;
  std::string find;
  std::string replace;
  // Used up in order, one for each question. A row without answers expects no question.
  std::vector<int> answers;  // to the question whether to go on from the top
  bool readOnly;
  // What follows.
  BOOL result;
  std::string lineAfter;
  // After a Replace All the caret keeps its place in the text, not its number. At 4 in "one two
  // one" it ends at 2, since "one" before it shrank to "1"; at 2 in "a b a" it ends at 3, since
  // "a" grew to "aa".
  EditSpan selectionAfter;
  // A search that reaches the end asks once whether to go on from the top. Replace All never asks
  // in these rows, even when it starts in the middle of the line.
  int questions;
  // An empty search text gives the hand sound and a search without result one asterisk. A Replace
  // All that changes nothing gives two.
  std::vector<UINT> beeps;
};

constexpr UINT kHand = MB_ICONSTOP;
constexpr UINT kAsterisk = MB_ICONASTERISK;
constexpr DWORD kReplace = SEARCH_REPLACE;
constexpr DWORD kReplaceAll = SEARCH_REPLACE_ALL;

// A search starts behind a selected match, so {0, 3} moves on to {8, 11}. Going round and landing
// on the match already selected counts as nothing found. Replace changes the selection only if it
// is a match, then finds the next: "one two one" becomes "1 two one" and the second match moves
// from {8, 11} to {6, 9}. Replace All does not search its own insertions, or "a" to "aa" would
// never end. In a read-only view Replace still finds the next match, while Replace All fails.
const FindCase kCases[] = {
    {"finds from the caret", "one two one", {0, 0}, 0, "one", "", {}, false, TRUE, "one two one", {0, 3}, 0, {}},
    {"a selected match moves on", "one two one", {0, 3}, 0, "one", "", {}, false, TRUE, "one two one", {8, 11}, 0, {}},
    {"goes on from the top when told",
     "one two one",
     {8, 11},
     0,
     "one",
     "",
     {IDOK},
     false,
     TRUE,
     "one two one",
     {0, 3},
     1,
     {}},
    {"stays at the end when told",
     "one two one",
     {8, 11},
     0,
     "one",
     "",
     {IDCANCEL},
     false,
     FALSE,
     "one two one",
     {8, 11},
     1,
     {}},
    {"the only match found again is nothing found",
     "one two",
     {0, 3},
     0,
     "one",
     "",
     {IDOK},
     false,
     FALSE,
     "one two",
     {0, 3},
     1,
     {kAsterisk}},
    {"nothing anywhere", "one two", {2, 2}, 0, "six", "", {IDOK}, false, FALSE, "one two", {2, 2}, 1, {kAsterisk}},
    {"case is ignored", "One one", {0, 0}, 0, "one", "", {}, false, TRUE, "One one", {0, 3}, 0, {}},
    {"case is matched", "One one", {0, 0}, SEARCH_MATCH_CASE, "one", "", {}, false, TRUE, "One one", {4, 7}, 0, {}},
    {"parts of words match", "bone one", {0, 0}, 0, "one", "", {}, false, TRUE, "bone one", {1, 4}, 0, {}},
    {"whole words only", "bone one", {0, 0}, SEARCH_WHOLE_WORD, "one", "", {}, false, TRUE, "bone one", {5, 8}, 0, {}},
    {"no text to find", "one", {0, 0}, 0, "", "", {}, false, FALSE, "one", {0, 0}, 0, {kHand}},
    {"replaces the selected match and finds the next",
     "one two one",
     {0, 3},
     kReplace,
     "one",
     "1",
     {},
     false,
     TRUE,
     "1 two one",
     {6, 9},
     0,
     {}},
    {"a selection that is no match is not replaced",
     "one two one",
     {4, 7},
     kReplace,
     "one",
     "1",
     {},
     false,
     TRUE,
     "one two one",
     {8, 11},
     0,
     {}},
    {"replaces all", "one two one", {4, 4}, kReplaceAll, "one", "1", {}, false, TRUE, "1 two 1", {2, 2}, 0, {}},
    {"replaces all with a text that holds the match",
     "a b a",
     {2, 2},
     kReplaceAll,
     "a",
     "aa",
     {},
     false,
     TRUE,
     "aa b aa",
     {3, 3},
     0,
     {}},
    {"replaces nothing and says so twice",
     "one two",
     {0, 0},
     kReplaceAll,
     "six",
     "6",
     {},
     false,
     FALSE,
     "one two",
     {0, 0},
     0,
     {kAsterisk, kAsterisk}},
    {"a read-only view finds but does not replace",
     "one two one",
     {0, 3},
     kReplace,
     "one",
     "1",
     {},
     true,
     TRUE,
     "one two one",
     {8, 11},
     0,
     {}},
    {"a read-only view replaces nothing at all",
     "one two one",
     {0, 0},
     kReplaceAll,
     "one",
     "1",
     {},
     true,
     FALSE,
     "one two one",
     {0, 0},
     0,
     {kAsterisk, kAsterisk}},
};

// The parameter picks the editor: true for the HTML component, false for plain text. Both must
// give the same results for each row.
class FindTextTest : public ::testing::TestWithParam<bool> {
 protected:
  std::unique_ptr<Bench> MakeBench() {
    if (GetParam()) return std::make_unique<HtmlBench>();
    return std::make_unique<TextBench>();
  }
};

TEST_P(FindTextTest, FindsReplacesAndAsksAsTheTableSays) {
  for (const FindCase& c : kCases) {
    // A new shell for each row keeps answers, messages and beeps from carrying over. It is
    // declared before the bench and so outlives the view that uses it.
    FakeShell shell;
    shell.prompter.answers.assign(c.answers.begin(), c.answers.end());
    std::unique_ptr<Bench> bench = MakeBench();
    bench->Load(c.line);
    bench->Select(c.selection.start, c.selection.end);
    bench->SetReadOnly(c.readOnly);
    CSearchRequest request;
    request.flags = c.flags;
    request.findText = c.find;
    request.replaceText = c.replace;

    EXPECT_EQ(bench->View().FindText(request), c.result) << c.name;
    EXPECT_EQ(bench->Line(), c.lineAfter) << c.name;
    EXPECT_EQ(bench->Selected(), c.selectionAfter) << c.name;
    EXPECT_EQ(static_cast<int>(shell.prompter.messages.size()), c.questions) << c.name;
    EXPECT_EQ(shell.prompter.beeps, c.beeps) << c.name;
    // The changed flag can be checked against the text because no row replaces a match with the
    // same text.
    EXPECT_EQ(bench->View().IsContentChanged(), c.lineAfter != c.line) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Editors, FindTextTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Html" : "Text"; });

// The only match is already selected, so the search runs to the end at once and has to ask. Cancel
// keeps it from going on to a second message.
TEST(FindText, TheQuestionIsTheProgramsOwn) {
  FakeShell shell;
  shell.prompter.answers = {IDCANCEL};
  TextBench bench;
  bench.Load("one");
  bench.Select(0, 3);
  CSearchRequest request;
  request.findText = "one";
  bench.View().FindText(request);
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  EXPECT_EQ(shell.prompter.messages[0].text,
            "Munder has finished searching the document.\n\nPress OK to search from the top of the document.");
  // The mask leaves just the button bits, so an icon in the flags does not affect the comparison.
  EXPECT_EQ(shell.prompter.messages[0].flags & MB_TYPEMASK, MB_OKCANCEL);
}

}  // namespace
}  // namespace tellmar::test
