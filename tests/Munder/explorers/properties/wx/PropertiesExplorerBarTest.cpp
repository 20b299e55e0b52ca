// The Properties Explorer bar in a window over the sample project's page: path box, editors, keys, commits and follow-up.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/odcombo.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "PageDocFixture.h"
#include "PropertyTestSupport.h"
#include "WxTestSupport.h"
#include "explorers/PropertyDocument.h"
#include "explorers/PropertyRow.h"
#include "explorers/wx/PropertiesExplorerBar.h"
#include "explorers/wx/PropertyGrid.h"
#include "model/page/MarkupCommit.h"
#include "model/testing/FakeClock.h"
#include "ui/wx/ColorButton.h"
#include "ui/wx/DockManager.h"

namespace tellmar::test {
namespace {

using xml::Node;

// A page window's frame that records each refresh of the page's views.
class RecordingFrame : public IDocumentFrame {
 public:
  void TitleChanged(const std::string&) override {}
  void ModifiedChanged(bool) override {}
  // Appends the sender of each refresh, so the length of updates counts refreshes; a test compares
  // the length before and after an edit.
  void UpdateAllViews(IMunderView* sender, std::intptr_t, void*) override { updates.push_back(sender); }
  IMunderView* GetActiveView() override { return nullptr; }
  std::vector<IMunderView*> updates;
};

// Stands in for the dialogs behind the browse button: each call notes the text it was handed and
// returns the answer set beforehand, with no window shown. An answer left unset comes back as an
// empty optional.
class ScriptedDialogs : public IPropertyDialogs {
 public:
  std::optional<std::string> EditContents(wxWindow*, const std::string& text) override {
    contentsAsked.push_back(text);
    return contentsAnswer;
  }
  std::optional<std::string> ChooseLink(wxWindow*, IPropertyDocument*, const std::string& current) override {
    linksAsked.push_back(current);
    return linkAnswer;
  }
  std::optional<std::string> contentsAnswer;
  std::optional<std::string> linkAnswer;
  std::vector<std::string> contentsAsked;
  std::vector<std::string> linksAsked;
};

// Reads in binary mode so that line ends reach the test unchanged. A file that can't be opened
// gives an empty string, which Open() turns into a failure.
std::string SamplePage(const std::string& name) {
  std::ifstream in(std::string(TELLMAR_SOURCE_DIR) + "/data/Sample/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Puts the bar in a real frame beside a text control that stands for the page. A test calls Open()
// and then ShowAt(); rows are chosen and keys sent through Choose() and Key(), or through
// simulated input where focus matters.
class PropertiesBarTest : public PageDocTest {
 protected:
  PropertiesBarTest() : PageDocTest(TELLMAR_TEST_INSTALL_DIR) {}

  void SetUp() override {
    PageDocTest::SetUp();
    frame_ = new wxFrame(nullptr, wxID_ANY, "Properties", wxPoint(0, 0), wxSize(700, 520));
    dock_ = std::make_unique<CDockManager>(frame_);
    pageText_ = new wxTextCtrl(frame_, wxID_ANY, "page", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    dock_->AddPane(pageText_, wxAuiPaneInfo().Name("page").CenterPane());
    ASSERT_EQ(fixtureDescriptions_.Load(PropertyFixture("attributes.xml")), S_OK);
    // The catalogue's descriptions, and for the platform "fixture" the test's own.
    bar_ = new CPropertiesExplorerBar(&dialogs_, [this](const std::string& id) -> CElementPropertiesDocument* {
      // The bar gets the address of a member, so fixtureDescriptions_ must outlive it; TearDown()
      // destroys the frame, and the bar with it, while the fixture still exists.
      return id == "fixture" ? &fixtureDescriptions_ : CatalogueAttributeDescriptions(id);
    });
    bar_->Sizes().Set(ui::BarOrientation::Vertical, {320, 500});
    ASSERT_TRUE(bar_->Create(frame_, WS_VISIBLE | CBRS_ALIGN_LEFT | CBRS_SIZE_DYNAMIC));
    dock_->Update();
    frame_->Show();
    Pump();
    // Makes this bar the one that code going through the shell's main frame finds.
    shell().mainFrame.propertiesExplorer = bar_;
  }

  // The order matters: the document closes while the bar and the frame still exist, and the dock
  // manager goes before the frame it manages. Destroy() on a top-level window only schedules its
  // deletion, so Pump() runs the event loop before the base fixture is torn down.
  void TearDown() override {
    if (doc_) doc_->OnCloseDocument();
    doc_.reset();
    dock_.reset();
    frame_->Destroy();
    Pump();
    PageDocTest::TearDown();
  }

  // Opens a page of the sample (with `edit` applied to its text) in a page
  // document; one of the all-devices node in its common form.
  void Open(const std::function<void(std::string&)>& edit = nullptr,
            const std::string& sample = "Generic WAP/index.wml") {
    std::string text = SamplePage(sample);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_FALSE(text.empty());
    // Edits the text before the page is registered, so the change is part of the opened page and
    // adds no undo step.
    if (edit) edit(text);
    // The entry is named by what follows the last slash: "Generic WAP/index.wml" becomes
    // "index.wml". Without a slash, rfind gives npos, and npos + 1 wraps to 0, which keeps the
    // whole name.
    FakePageEntry& entry = Page(sample.substr(sample.rfind('/') + 1), text);
    // rfind with position 0 can match only at the start, so this is a prefix test: "All
    // Devices/index.all" gives true, "Generic WAP/index.wml" false.
    entry.commonForm = sample.rfind("All Devices/", 0) == 0;
    doc_ = std::make_unique<CMunderDoc>();
    doc_->SetClock(clock_);
    doc_->SetFrame(&frame);
    ASSERT_TRUE(doc_->OpenEntry(&entry, entry.fullPath));
  }
  // Evaluates the path in the document's present DOM. A commit can replace that DOM, so select
  // again after one instead of keeping the node. A path that finds nothing fails the test but lets
  // it run on.
  Node Select(const std::string& xpath) {
    auto node = doc_->GetXmlDocument().GetDomDocument().AsNode().SelectSingleNode(xpath);
    EXPECT_TRUE(node.ok() && !node->IsNull()) << xpath;
    return node.ok() ? *node : Node();
  }
  void ShowAt(const std::string& xpath) {
    bar_->ShowNode(doc_.get(), Select(xpath));
    Pump();
  }
  CPropertyGrid& Grid() { return *bar_->Grid(); }
  // Looks a row up by its attribute name, so tests don't depend on the order of rows. The loop
  // ends at the first null row; an unknown name fails the test and gives -1, which is no usable
  // index.
  int RowIndex(const std::string& name) {
    for (int i = 0; Grid().GetRow(i) != nullptr; ++i) {
      if (Grid().GetRow(i)->GetName() == name) return i;
    }
    ADD_FAILURE() << "no row " << name;
    return -1;
  }
  // Setting the selection from code sends no event in wx, so the list event a click would cause is
  // built and sent by hand; the grid then reacts as it does to a user's choice.
  void Choose(int row) {
    Grid().SetSelection(row);
    wxCommandEvent event(wxEVT_LISTBOX, Grid().GetId());
    event.SetInt(row);
    event.SetEventObject(&Grid());
    Grid().ProcessWindowEvent(event);
    Pump();
  }
  // Hands the key straight to the grid's handlers, so it works without keyboard focus, unlike the
  // simulated input used in other tests.
  void Key(int code) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetEventObject(&Grid());
    Grid().ProcessWindowEvent(event);
    Pump();
  }
  std::string Markup() const {
    std::string text;
    doc_->GetMarkup(text);
    return text;
  }

  CElementPropertiesDocument fixtureDescriptions_;
  RecordingFrame frame;
  FakeClock clock_;
  ScriptedDialogs dialogs_;
  // Null until Open() is called; TearDown() allows for that.
  std::unique_ptr<CMunderDoc> doc_;
  // wx owns the windows behind the raw pointers: destroying the frame deletes its children,
  // pageText_ and bar_ among them.
  wxFrame* frame_ = nullptr;
  std::unique_ptr<CDockManager> dock_;
  wxTextCtrl* pageText_ = nullptr;
  CPropertiesExplorerBar* bar_ = nullptr;
};

TEST_F(PropertiesBarTest, StartsEmptyAndDisabled) {
  EXPECT_FALSE(bar_->PathBox()->IsEnabled());
  EXPECT_FALSE(Grid().IsEnabled());
  EXPECT_EQ(Grid().GetItemCount(), 0u);
  // With no row to edit, the call reports that no dialog was run.
  EXPECT_FALSE(bar_->EditContents());
}

TEST_F(PropertiesBarTest, ShowsThePathOfTheSamplePageAndTheRowsOfTheChosenNode) {
  Open();
  ShowAt("/wml/card[1]/p[2]/b/text()");
  wxOwnerDrawnComboBox* path = bar_->PathBox();
  // The path lists elements only: wml, card, p and b make four entries, 0 to 3. The text node has
  // none of its own, so its parent b, the last entry, is selected.
  ASSERT_EQ(path->GetCount(), 4u);
  EXPECT_EQ(path->GetSelection(), 3);
  const auto& sources = bar_->Path().GetSources();
  EXPECT_EQ(sources[0]->GetName(), "wml");
  EXPECT_EQ(sources[1]->GetIndent(), 1);
  EXPECT_EQ(sources[3]->GetName(), "b");
  EXPECT_EQ(bar_->NameText()->GetLabel(), "b");
  SaveScreenshot("properties-bold");

  // Friendly names unless the user turned them off; the profile is read on each request.
  EXPECT_EQ(bar_->EntryText(1), "Card");
  shell().app.profile.WriteProfileString("Settings", "UseFriendlyNames", "no");
  EXPECT_EQ(bar_->EntryText(1), "card");

  path->SetSelection(1);
  // Selecting an entry from code raises no event, so the rows are switched to the card by an
  // explicit call.
  bar_->ShowSource();
  Pump();
  EXPECT_EQ(Grid().GetRow(RowIndex("title"))->GetValue(), "Sample");
  EXPECT_EQ(Grid().GetRow(RowIndex("id"))->GetValue(), "home");
  EXPECT_EQ(bar_->NameText()->GetLabel(), "card");
  EXPECT_FALSE(bar_->HelpText()->GetLabel().empty());
  Choose(RowIndex("title"));
  SaveScreenshot("properties-card");
}

// A selection that marks no node (a whole card chosen in the design view)
// leaves nothing of the node shown before: no name over an empty grid.
TEST_F(PropertiesBarTest, NothingToShowLeavesNoNameOfTheNodeBefore) {
  Open();
  wxOwnerDrawnComboBox* box = bar_->PathBox();
  // Dark pixels of text in the closed box, left of its button.
  const auto inked = [&] {
    // Measures the drawn screen, because a control can hold no entries and still show old text
    // that was never painted over.
    const wxImage shot = SaveScreenshot("properties-path-box");
    const wxPoint origin = box->ClientToScreen(wxPoint(0, 0));
    int dark = 0;
    for (int y = 4; y < box->GetSize().y - 4; ++y) {
      // Stays four pixels inside the border and in the left half, which keeps the frame and the
      // drop-down button out of the count.
      for (int x = 4; x < box->GetSize().x / 2; ++x) {
        const wxColour c = PixelAt(shot, origin + wxPoint(x, y));
        // A pixel is dark when its three channels add up to less than 200: black gives 0 and
        // counts, a middle grey of 128 gives 384 and doesn't.
        dark += c.Red() + c.Green() + c.Blue() < 200 ? 1 : 0;
      }
    }
    return dark;
  };
  ShowAt("/wml/card[1]/p[3]/a[1]");
  // Proves that the measurement sees text at all; without it, the zero expected below could come
  // from looking in the wrong place.
  ASSERT_GT(inked(), 20) << "the path box shows no name";
  for (const bool cleared : {false, true}) {
    // Shows the link again in each round, so that both ways of emptying the bar start from a
    // filled one.
    ShowAt("/wml/card[1]/p[3]/a[1]");
    if (cleared) {
      bar_->Clear();
    } else {
      bar_->ShowNode(doc_.get(), Node());
    }
    Pump();
    EXPECT_EQ(box->GetCount(), 0u);
    EXPECT_EQ(inked(), 0) << "the closed path box still names the node before; cleared " << cleared;
    EXPECT_EQ(bar_->NameText()->GetLabel(), "") << cleared;
    EXPECT_EQ(Grid().GetItemCount(), 0u);
  }
  SaveScreenshot("properties-nothing-shown");
}

TEST_F(PropertiesBarTest, EachKindGetsItsEditor) {
  // Replaces the three characters of the paragraph's start tag, giving "<p><!-- greeting
  // -->Welcome", so that the card's second paragraph holds a comment node.
  Open([](std::string& text) { text.replace(text.find("<p>Welcome"), 3, "<p><!-- greeting -->"); });
  ShowAt("/wml/card[1]");
  // Which of the grid's editors must be visible for a row; the colour button must stay hidden for
  // all three.
  struct Case {
    const char* row;
    bool text, link, combo, browse;
  };
  const Case cases[] = {
      {"title", true, false, false, false},
      {"newcontext", false, false, true, false},
      {"onenterforward", false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Choose(RowIndex(c.row));
    EXPECT_EQ(Grid().TextField()->IsShown(), c.text);
    EXPECT_EQ(Grid().LinkField()->IsShown(), c.link);
    EXPECT_EQ(Grid().ValueCombo()->IsShown(), c.combo);
    EXPECT_EQ(Grid().BrowseButton()->IsShown(), c.browse);
    EXPECT_FALSE(Grid().ColorButton()->IsShown());
  }
  // The boolean list offers true, false and an empty choice.
  Choose(RowIndex("newcontext"));
  ASSERT_EQ(Grid().ValueCombo()->GetCount(), 3u);
  // The empty choice comes last, at index 2; picking it removes the attribute.
  EXPECT_EQ(Grid().ValueCombo()->GetString(2), "");
  SaveScreenshot("properties-choice");

  ShowAt("/wml/card[1]/p[2]/comment()");
  Choose(0);
  EXPECT_TRUE(Grid().TextField()->IsShown());
  EXPECT_TRUE(Grid().BrowseButton()->IsShown());
  // The spaces inside the comment's delimiters belong to its value and must not be trimmed.
  EXPECT_EQ(Grid().TextField()->GetValue(), " greeting ");
}

TEST_F(PropertiesBarTest, EditingAnAttributeIsOneStepThatTheViewsAndTheSimulatorsFollow) {
  Open([](std::string& text) { text.replace(text.find("<p>Welcome"), 3, "<p><?ZORVEKTELLMAR_CARET ?>"); });
  ShowAt("/wml/card[1]");
  // Both counts are taken once the card is shown, so that refreshes caused by opening the page
  // aren't credited to the edit.
  const size_t viewUpdates = frame.updates.size();
  const size_t simulatorUpdates = shell().mainFrame.simulatorUpdates.size();
  Choose(RowIndex("title"));
  Grid().TextField()->SetFocus();
  // Selects the old title so that the typed text replaces it instead of being added to it.
  Grid().TextField()->SelectAll();
  Pump();
  wxUIActionSimulator keys;
  keys.Text("Welcome");
  keys.Char(WXK_RETURN);
  // Simulated keys arrive through the system's event queue, so the result has to be waited for.
  ASSERT_TRUE(PumpUntil([&] { return Markup().find("title=\"Welcome\"") != std::string::npos; }));
  // Seven letters and Enter make a single undo step: the value is written when the edit ends, not
  // with each key.
  EXPECT_EQ(doc_->GetUndoStore().GetUndoCount(), 1u);
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_GT(frame.updates.size(), viewUpdates);  // every view shows the new text

  // At the next settled idle pass the simulators get the page and the bar is rebuilt.
  clock_.Advance(200);
  doc_->OnIdleSync();
  Pump();
  ASSERT_EQ(shell().mainFrame.simulatorUpdates.size(), simulatorUpdates + 1);
  EXPECT_EQ(shell().mainFrame.simulatorUpdates.back(), doc_.get());
  ASSERT_FALSE(bar_->Path().GetSources().empty());
  // Picks the card again, entry 1 of the path, before reading its rows, since the rebuilt bar need
  // not have it selected.
  bar_->PathBox()->SetSelection(1);
  bar_->ShowSource();
  EXPECT_EQ(Grid().GetRow(RowIndex("title"))->GetValue(), "Welcome");

  doc_->UndoRedo(TRUE);
  EXPECT_NE(Markup().find("title=\"Sample\""), std::string::npos);
}

TEST_F(PropertiesBarTest, ChoosingFromTheListSetsOrRemovesTheAttribute) {
  Open();
  ShowAt("/wml/card[1]/p[1]");
  Choose(RowIndex("align"));
  wxComboBox* combo = Grid().ValueCombo();
  int left = combo->FindString("left");
  ASSERT_NE(left, wxNOT_FOUND);
  // This alone sends no event; the one built below carries the choice to the grid.
  combo->SetSelection(left);
  wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
  chosen.SetString("left");
  chosen.SetEventObject(combo);
  combo->ProcessWindowEvent(chosen);
  EXPECT_NE(Markup().find("<p align=\"left\">"), std::string::npos);

  Choose(RowIndex("align"));
  // Only the event carries the empty string; the combo's own selection is left as it is.
  chosen.SetString("");
  combo->ProcessWindowEvent(chosen);
  // The empty choice takes the attribute out altogether and doesn't leave align="" behind.
  EXPECT_NE(Markup().find("<p><img"), std::string::npos);
  EXPECT_EQ(doc_->GetUndoStore().GetUndoCount(), 2u);
}

// The all-devices page is not validated as it is edited; a value set in the
// explorer is judged by its DTD all the same.
TEST_F(PropertiesBarTest, ARefusedValueLeavesTheAttributeAsItWasHoweverTheEditorLosesTheFocus) {
  Open(nullptr, "All Devices/index.all");
  const std::string original = Markup();
  const std::string link = "/wml/card[1]/p[3]/a[1]";  // "Today's news"
  const std::string refusal = "Unable to set attribute - 'home' is not a valid value according to the DTD.";
  wxUIActionSimulator input;
  const auto clickPage = [&] {
    input.MouseMove(pageText_->GetScreenRect().GetPosition() + wxPoint(20, 20));
    input.MouseClick();
  };
  struct Case {
    const char* how;
    std::function<void()> leave;
    bool boxTakesFocus;  // as a real message box does, while it shows
  };
  const Case cases[] = {
      {"Enter", [&] { input.Char(WXK_RETURN); }, false},
      {"Enter, then the message takes the focus", [&] { input.Char(WXK_RETURN); }, true},
      {"Tab", [&] { input.Char(WXK_TAB); }, true},
      {"a click on the page", clickPage, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    shell().prompter.messages.clear();
    // Runs while the message is up. Moving the focus away makes the editor lose it in the middle
    // of the refusal, which would bring a second message if the loss of focus tried to write the
    // value again.
    shell().prompter.whileShown = [&](const FakePrompter::Message&) {
      if (!c.boxTakesFocus) return;
      pageText_->SetFocus();
      EXPECT_TRUE(PumpUntil([&] { return !Grid().TextField()->HasFocus(); }));
    };
    ShowAt(link);
    Choose(RowIndex("id"));
    // Simulated keys go to whichever window has the focus, so typing must wait until the field has
    // it.
    ASSERT_TRUE(PumpUntil([&] { return Grid().TextField()->HasFocus(); }));
    input.Text("home");
    ASSERT_TRUE(PumpUntil([&] { return Grid().TextField()->GetValue() == "home"; }));
    c.leave();
    ASSERT_TRUE(PumpUntil([&] { return !shell().prompter.messages.empty(); }));
    // Lets any late second message arrive before the count is checked.
    Pump();
    ASSERT_EQ(shell().prompter.messages.size(), 1u);
    EXPECT_EQ(shell().prompter.messages[0].text, refusal);
    // The page, its DOM and the rebuilt grid keep the link without an id.
    EXPECT_EQ(Markup(), original);
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_EQ(doc_->GetUndoStore().GetUndoCount(), 0u);
    EXPECT_FALSE(Select(link).HasAttribute("id"));
    EXPECT_EQ(Grid().GetRow(RowIndex("id"))->GetValue(), "");
    // The editor may be open or closed afterwards, depending on how it was left; if open, it must
    // not still hold the refused "home".
    if (Grid().TextField()->IsShown()) {
      EXPECT_EQ(Grid().TextField()->GetValue(), "");
    }
  }
  SaveScreenshot("properties-refused");

  // A paragraph's alignment outside its choices, typed into the list.
  shell().prompter.messages.clear();
  ShowAt("/wml/card[1]/p[1]");
  Choose(RowIndex("align"));
  ASSERT_TRUE(PumpUntil([&] { return Grid().ValueCombo()->HasFocus(); }));
  input.Text("bogus");
  ASSERT_TRUE(PumpUntil([&] { return Grid().ValueCombo()->GetValue() == "bogus"; }));
  // The handler set by the last case above is still installed, so the page takes the focus during
  // this message too.
  input.Char(WXK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !shell().prompter.messages.empty(); }));
  Pump();
  EXPECT_EQ(shell().prompter.messages.size(), 1u);
  EXPECT_EQ(Markup(), original);
  EXPECT_EQ(Select("/wml/card[1]/p[1]").GetAttribute("align"), "center");
  EXPECT_EQ(Grid().GetRow(RowIndex("align"))->GetValue(), "center");

  // A value the DTD takes goes in after a refusal as ever.
  shell().prompter.messages.clear();
  ShowAt(link);
  Choose(RowIndex("id"));
  ASSERT_TRUE(PumpUntil([&] { return Grid().TextField()->HasFocus(); }));
  input.Text("today");
  input.Char(WXK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return Markup().find("<a href=\"news.wml\" id=\"today\">") != std::string::npos; }));
  EXPECT_TRUE(shell().prompter.messages.empty());
  // One step for the accepted value; the refusals before it left none.
  EXPECT_EQ(doc_->GetUndoStore().GetUndoCount(), 1u);
}

// What the bar shows and where its rows write: a node shown again after a
// commit must leave the bar as one filled anew with that node would be.
struct BarState {
  std::vector<std::string> entries;
  int selection = -1;
  bool enabled = false;
  std::vector<std::string> rows;  // name=value
  // Compared as nodes, not by name, so a row that points into another DOM makes the states differ.
  std::vector<Node> elements;     // each attribute row's element
  std::string name, help;
  bool asFilled = false;
  // The defaulted comparison covers every member, so a field added here is compared without
  // further work.
  bool operator==(const BarState&) const = default;
};

TEST_F(PropertiesBarTest, ANodeShownAgainLooksAsIfFilledAnewAndIsFilledOnlyWhenItsLookChanged) {
  const auto state = [&] {
    BarState s;
    for (int i = 0; i < static_cast<int>(bar_->PathBox()->GetCount()); ++i) {
      s.entries.push_back(bar_->EntryText(i).utf8_string());
    }
    s.selection = bar_->PathBox()->GetSelection();
    s.enabled = bar_->PathBox()->IsEnabled() && Grid().IsEnabled();
    for (int i = 0; i < static_cast<int>(Grid().GetItemCount()); ++i) {
      const CPropertyRow* row = Grid().GetRow(i);
      s.rows.push_back(row->GetName() + "=" + row->GetValue());
      // Rows of other kinds have no element and are skipped, so elements can be shorter than rows.
      if (const auto* attribute = dynamic_cast<const CAttributeRow*>(row))
        s.elements.push_back(attribute->GetElement());
    }
    s.name = bar_->NameText()->GetLabel().utf8_string();
    s.help = bar_->HelpText()->GetLabel().utf8_string();
    s.asFilled = Grid().IsAsFilled();
    return s;
  };
  struct Case {
    const char* what;
    const char* before;  // the node shown first
    bool chooseRow;      // the user chose a row of it
    // An empty string means that the text stays as it is; the page is still committed and parsed
    // anew.
    const char* find;    // the edit of the page text
    const char* replace;
    const char* after;  // the node shown after the commit
    // Whether the second showing must fill the bar again. The first and last cases make the same
    // edit and differ only in the chosen row, which alone forces a fill.
    bool filled;
  };
  const Case cases[] = {
      {"a key typed into the text", "/wml/card[1]/p[2]/b/text()", false, "<b>Sample", "<b>Samples",
       "/wml/card[1]/p[2]/b/text()", false},
      {"text typed around the element", "/wml/card[1]/p[2]/b", false, "Welcome to", "Welcome all to",
       "/wml/card[1]/p[2]/b", false},
      {"the caret moved within the element", "/wml/card[1]/p[2]/text()[1]", false, "", "",
       "/wml/card[1]/p[2]/text()[2]", false},
      {"an attribute of the element added", "/wml/card[1]/p[2]/text()[1]", false, "<p>Welcome",
       "<p align=\"right\">Welcome", "/wml/card[1]/p[2]/text()[1]", true},
      {"an attribute of an ancestor changed", "/wml/card[1]/p[2]/b", false, "title=\"Sample\"", "title=\"Samples\"",
       "/wml/card[1]/p[2]/b", true},
      {"the element renamed", "/wml/card[1]/p[2]/b/text()", false, "<b>Sample</b>", "<i>Sample</i>",
       "/wml/card[1]/p[2]/i/text()", true},
      {"another element shown", "/wml/card[1]/p[2]", false, "", "", "/wml/card[2]/p", true},
      {"a row chosen before the key", "/wml/card[1]/p[2]/b/text()", true, "<b>Sample", "<b>Samples",
       "/wml/card[1]/p[2]/b/text()", true},
  };
  // Keeps each finished page alive: the bar was given a raw pointer to it and goes on showing it
  // until the next case shows its own node.
  std::vector<std::unique_ptr<CMunderDoc>> pages;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    ShowAt(c.before);
    if (c.chooseRow) Choose(1);
    // Read after the first showing and the row choice, so the difference below counts only what
    // the commit and the second showing cause.
    const int fills = bar_->FillCount();
    std::string text = Markup();
    if (*c.find != '\0') {
      const size_t at = text.find(c.find);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, std::strlen(c.find), c.replace);
    }
    // A commit parses the text into a new DOM, as a view's commit does.
    ASSERT_TRUE(doc_->SetMarkup(text, nullptr, kMarkupEdit, TRUE));
    ShowAt(c.after);
    EXPECT_EQ(bar_->FillCount() - fills, c.filled ? 1 : 0);
    const BarState again = state();
    EXPECT_TRUE(again.asFilled);
    EXPECT_FALSE(again.elements.empty());
    // Even when the bar isn't filled again, its rows must have moved to the new DOM; otherwise a
    // later edit would write into the tree that the commit replaced.
    for (const Node& element : again.elements) EXPECT_EQ(element.OwnerDocument(), Select(c.after).OwnerDocument());
    // Clearing first forces a real fill, whose result is then compared with what the bar showed
    // before.
    bar_->Clear();
    ShowAt(c.after);
    EXPECT_EQ(state(), again);
    pages.push_back(std::move(doc_));
  }
  // The pages were moved out of doc_, so TearDown() has nothing to close and it must be done here.
  for (auto& page : pages) page->OnCloseDocument();
}

TEST_F(PropertiesBarTest, UpAndDownMoveTheEditorAndStopAtTheEnds) {
  Open();
  ShowAt("/wml/card[1]");
  const int last = static_cast<int>(Grid().GetItemCount()) - 1;
  Choose(0);
  Key(WXK_UP);
  EXPECT_EQ(Grid().GetCurrentRow(), 0);
  Key(WXK_DOWN);
  EXPECT_EQ(Grid().GetCurrentRow(), 1);
  // The name below the grid follows moves made by key as well as by mouse.
  EXPECT_EQ(bar_->NameText()->GetLabel(), wxString::FromUTF8(Grid().GetRow(1)->GetName()));
  Choose(last);
  Key(WXK_DOWN);
  EXPECT_EQ(Grid().GetCurrentRow(), last);
  EXPECT_EQ(doc_->GetUndoStore().GetUndoCount(), 0u);  // moving writes nothing
}

TEST_F(PropertiesBarTest, BrowseButtonsRunTheirDialogs) {
  Open([](std::string& text) { text.replace(text.find("<p>Welcome"), 3, "<p><!-- greeting -->"); });
  ShowAt("/wml/card[1]");
  Choose(RowIndex("title"));
  // A plain text row has no contents dialog, so the call returns false.
  EXPECT_FALSE(bar_->EditContents());

  Choose(RowIndex("onenterforward"));
  dialogs_.linkAnswer = "news.wml";
  Grid().OnBrowse();
  EXPECT_NE(Markup().find("onenterforward=\"news.wml\""), std::string::npos);

  ShowAt("/wml/card[1]/p[2]/comment()");
  Choose(0);
  dialogs_.contentsAnswer = " hello -- there ";  // ends the comment early: refused
  // The result tells that the dialog was run, not that its text was accepted: this answer is
  // refused with a message and the call still returns true.
  EXPECT_TRUE(bar_->EditContents());
  EXPECT_EQ(dialogs_.contentsAsked, (std::vector<std::string>{" greeting "}));
  EXPECT_EQ(shell().prompter.messages.size(), 1u);
  dialogs_.contentsAnswer = " hello ";
  EXPECT_TRUE(bar_->EditContents());
  EXPECT_NE(Markup().find("<!-- hello -->"), std::string::npos);
  // One step for the link and one for the accepted comment; the refused text adds none.
  EXPECT_EQ(doc_->GetUndoStore().GetUndoCount(), 2u);
}

TEST_F(PropertiesBarTest, TheColumnSplitterStaysTenPixelsFromEitherSide) {
  Open();
  ShowAt("/wml/card[1]");
  Choose(0);
  const int width = Grid().GetClientSize().x;
  const int y = Grid().GetItemRect(0).GetTop() + 5;
  wxUIActionSimulator mouse;
  // Grabs the splitter at its present position, five pixels down in the first row. The short pumps
  // between the mouse steps let each be handled before the next is sent.
  mouse.MouseMove(Grid().ClientToScreen(wxPoint(Grid().GetSplitter(), y)));
  Pump(5);
  mouse.MouseDown();
  Pump(5);
  // Drags to 40 pixels left of the grid, which must stop at the lower limit of 10.
  mouse.MouseMove(Grid().ClientToScreen(wxPoint(-40, y)));
  Pump(5);
  mouse.MouseUp();
  Pump();
  EXPECT_EQ(Grid().GetSplitter(), 10);
  Grid().SetSplitter(width + 50);
  // The upper limit holds for calls from code too: in a grid 300 pixels wide, a request for 350
  // ends at 290.
  EXPECT_EQ(Grid().GetSplitter(), width - 10);
}

TEST_F(PropertiesBarTest, TheColourButtonShowsItsChoiceAndGivesItToTheRow) {
  CXmlDocument dom;
  ASSERT_EQ(dom.LoadXml("<wml><card bgcolor=\"#102030\"/></wml>", FALSE), S_OK);
  ASSERT_EQ(dom.LoadRootElement(), S_OK);
  FakePropertyDocument page(dom);
  // Selects the test's own descriptions through the callback given to the bar in SetUp().
  page.platformId = "fixture";
  bar_->ShowPropertyNode(&page, *dom.GetRootElement().SelectSingleNode("/wml/card"));
  Pump();
  Choose(RowIndex("bgcolor"));
  CColorButton* button = Grid().ColorButton();
  ASSERT_TRUE(button->IsShown());
  EXPECT_TRUE(Grid().TextField()->IsShown());
  EXPECT_EQ(button->GetColorString(), "#102030");
  EXPECT_EQ(button->GetDefaultText(), "Current (#102030)");
  EXPECT_LE(Grid().TextField()->GetRect().GetRight(), button->GetRect().GetLeft());
  SaveScreenshot("properties-colour");

  // Moving through the palette shows each colour in the field; accepting writes it.
  button->OpenPopup();
  Pump();
  // A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red and must appear as "#FF0000",
  // not as blue.
  button->OnPopupMessage(ui::ColorNotification::SelChange, COLORREF{0x0000FF});
  EXPECT_EQ(Grid().TextField()->GetValue(), "#FF0000");
  // Moving through the palette is only a preview: the field changes, but nothing is committed
  // until the choice is accepted.
  EXPECT_TRUE(page.commits.empty());
  button->OnPopupMessage(ui::ColorNotification::SelEndOk, COLORREF{0x0000FF});
  Pump();
  EXPECT_EQ(dom.GetRootElement().SelectSingleNode("/wml/card")->GetAttribute("bgcolor"), "#FF0000");
  EXPECT_EQ(page.commits.size(), 1u);
  EXPECT_TRUE(button->IsShown());  // the editor is shown again
  // The page and its DOM are locals of this test, so the bar must let go of them before they are
  // destroyed.
  bar_->Clear();
}

TEST_F(PropertiesBarTest, TheHelpTextWrapsAgainWhenTheBarNarrows) {
  Open();
  ShowAt("/wml/card[1]");
  // Wrapping puts line breaks into the label itself, so the number of lines is the breaks plus
  // one, or zero for an empty label.
  const auto lines = [this] {
    const wxString label = bar_->HelpText()->GetLabel();
    return label.empty() ? 0 : 1 + static_cast<int>(label.Freq('\n'));
  };
  const int wide = lines();
  // Makes sure there is help text to wrap before the bar is narrowed to a third of its width.
  ASSERT_GT(wide, 0);
  bar_->SetSize(bar_->GetSize().x / 3, bar_->GetSize().y);
  Pump();
  EXPECT_GT(lines(), wide);
}

TEST_F(PropertiesBarTest, TheHelpPaneIsDraggedWithinItsLimits) {
  Open();
  ShowAt("/wml/card[1]");
  const int top = bar_->GetHelpPaneTop();
  // The strip that can be dragged lies just below the grid; five pixels past its bottom edge is
  // inside it.
  const int boundary = bar_->Grid()->GetRect().GetBottom() + 5;
  wxUIActionSimulator mouse;
  mouse.MouseMove(bar_->ClientToScreen(wxPoint(60, boundary)));
  Pump(5);
  mouse.MouseDown();
  Pump(5);
  mouse.MouseMove(bar_->ClientToScreen(wxPoint(60, boundary - 100)));
  Pump(5);
  mouse.MouseUp();
  Pump();
  // The drag covers 100 pixels, but the check asks for more than 50, so it doesn't depend on the
  // exact point where the strip was grabbed.
  EXPECT_LT(bar_->GetHelpPaneTop(), top - 50);
  EXPECT_FALSE(bar_->MoveHelpPane(0));                            // the grid keeps one row
  EXPECT_FALSE(bar_->MoveHelpPane(bar_->GetClientSize().y - 2));  // the pane keeps a line
  // After both refused moves the grid must still be taller than a single row.
  EXPECT_GT(bar_->Grid()->GetSize().y, CPropertyGrid::kItemHeight);
  SaveScreenshot("properties-help-pane");
}

}  // namespace
}  // namespace tellmar::test
