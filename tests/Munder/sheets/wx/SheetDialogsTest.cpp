// The sheets' dialogs on screen, opened on a page of the sample project: controls loaded, edits stored, screenshots.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "SheetFixture.h"
#include "WxTestSupport.h"
#include "model/testing/FakePrompter.h"
#include "sheets/wx/PagePropertiesSheet.h"
#include "sheets/wx/SelectSheetDialog.h"
#include "sheets/wx/TaskSheetDialog.h"

namespace tellmar::test {
namespace {

// Opens the real wx dialogs on records read from a sample deck, works their controls, and checks
// what comes back. Each test calls OpenSample first, fills a record with ReadElement or by hand,
// and builds a dialog over it. Edits reach the record through StoreRecord, or through OK when the
// dialog runs modally; the page properties sheet hands its record out through GetData. Show and
// Find serve the tests that keep the dialog modeless, and screenshots are saved along the way.
class SheetDialogsTest : public SheetTest {
 protected:
  // The sample project's contact deck, with an anchor, an event and a timer
  // added to its first card so that every sheet has an element to open on.
  void OpenSample() {
    std::ifstream in(std::string(TELLMAR_SOURCE_DIR) + "/data/Sample/Generic WAP/contact.wml");
    std::string deck((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string card = "<card id=\"contact\" title=\"Contact\">";
    // The position found is used by the replace below, which would throw if the card were not
    // there.
    ASSERT_NE(deck.find(card), std::string::npos);
    deck.replace(deck.find(card), card.size(),
                 card +
                     "<onevent type=\"onenterforward\"><refresh><setvar name=\"who\" value=\"\"/></refresh></onevent>"
                     "<timer name=\"t\" value=\"300\"/>");
    // Only the three characters of "<p>" are replaced. The new text ends in a "<p>" of its own, so
    // "Your name" still starts a paragraph, now after the one with the anchor.
    deck.replace(deck.find("<p>Your name"), 3,
                 "<p><anchor title=\"Home\">Home<go href=\"index.wml\" method=\"post\">"
                 "<postfield name=\"from\" value=\"contact\"/></go></anchor></p><p>");
    // Open supplies the prolog and the wml element itself, so only the text between the wml tags
    // is passed on; 5 skips "<wml>".
    const size_t open = deck.find("<wml>") + 5;
    Open(deck.substr(open, deck.rfind("</wml>") - open));
  }
  void Show(wxDialog& dialog, const std::string& shot) {
    dialog.Move(0, 0);
    dialog.Show();
    // Pending events have to run before the picture is taken, or the controls may not be painted
    // yet.
    Pump();
    const wxImage image = SaveScreenshot(shot);
    EXPECT_TRUE(image.IsOk()) << shot;
  }
  template <typename T>
  T* Find(wxWindow& parent, int id) {
    // Null stands for a missing window as well as for one of another class; both are recorded as
    // failures.
    auto* found = dynamic_cast<T*>(parent.FindWindow(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
  }
  FakePrompter prompter;
};

TEST_F(SheetDialogsTest, TaskSheetsLoadTheirElementAndStoreEdits) {
  OpenSample();
  CWmlTaskHelper helper = Helper();

  CAnchorData anchor;
  anchor.ReadElement(At("//anchor"), helper);
  {
    // Takes the place of the link chooser: it is given the current destination and returns the new
    // one.
    auto chooser = [](const std::string& href) -> std::optional<std::string> {
      EXPECT_EQ(href, "index.wml");
      return "news.wml";
    };
    CTaskSheetDialog dialog(nullptr, anchor, prompter, chooser);
    EXPECT_EQ(dialog.GetTitle(), "Anchor Properties");
    Show(dialog, "sheet-anchor-general");
    EXPECT_EQ(Find<wxTextCtrl>(dialog, kIdTitle)->GetValue(), "Home");
    EXPECT_TRUE(Find<wxRadioButton>(dialog, kIdGo)->GetValue());
    EXPECT_EQ(dialog.FindWindow(kIdNoop), nullptr) << "an anchor offers no NOOP";
    EXPECT_EQ(Find<wxChoice>(dialog, kIdMethod)->GetStringSelection(), "post");
    dialog.Pages()->SetSelection(1);
    Pump();
    SaveScreenshot("sheet-anchor-advanced");
    // The task is a go, the kind that can carry post fields, so the grid is open for editing.
    EXPECT_TRUE(Find<CGridListCtrl>(dialog, kIdPostFields)->IsEnabled());
    EXPECT_EQ(Find<CGridListCtrl>(dialog, kIdPostFields)->GetRowCount(), 1);
    // ChangeValue sets the text without a text event, so the dialog gets no notice of this edit
    // before "..." is pressed.
    Find<wxTextCtrl>(dialog, kIdTitle)->ChangeValue("Start");
    // "..." keeps what was typed and takes the chosen link as destination.
    wxCommandEvent browse(wxEVT_BUTTON, kIdBrowse);
    // The event goes straight to the button's handler, which needs neither a pointer nor the page
    // with the button in front.
    Find<wxButton>(dialog, kIdBrowse)->GetEventHandler()->ProcessEvent(browse);
    EXPECT_EQ(Find<wxTextCtrl>(dialog, kIdDestination)->GetValue(), "news.wml");
    EXPECT_EQ(Find<wxTextCtrl>(dialog, kIdTitle)->GetValue(), "Start");
    // Copies the controls into anchor, which is checked once the dialog is gone.
    dialog.StoreRecord();
  }
  EXPECT_EQ(anchor.m_strTitle, "Start");
  EXPECT_EQ(anchor.task.m_strHref, "news.wml");
  // The post field was never touched; it has to pass through the grid unchanged.
  EXPECT_EQ(anchor.m_postFields, (CGridRowList{{"from", "contact"}}));

  CAssignKeyData key;
  key.ReadElement(At("//do"), helper);
  {
    CTaskSheetDialog dialog(nullptr, key, prompter);
    Show(dialog, "sheet-key-general");
    EXPECT_EQ(Find<wxChoice>(dialog, kIdKey)->GetStringSelection(), "accept");
    EXPECT_EQ(Find<wxTextCtrl>(dialog, kIdLabel)->GetValue(), "Send");
    auto* noop = Find<wxRadioButton>(dialog, kIdNoop);
    noop->SetValue(true);
    // SetValue sends no event, so the click is built by hand. Without it the dialog would not
    // learn of the new task kind, and the variables grid would not be switched off.
    wxCommandEvent click(wxEVT_RADIOBUTTON, kIdNoop);
    click.SetEventObject(noop);
    noop->GetEventHandler()->ProcessEvent(click);
    dialog.Pages()->SetSelection(1);
    Pump();
    SaveScreenshot("sheet-key-advanced");
    EXPECT_FALSE(Find<CGridListCtrl>(dialog, kIdSetVars)->IsEnabled()) << "NOOP sets no variables";
    Find<wxCheckBox>(dialog, kIdOptional)->SetValue(true);
    dialog.StoreRecord();
  }
  EXPECT_EQ(key.task.m_strKind, "noop");
  EXPECT_TRUE(key.m_bOptional);

  CAssignEventData event;
  event.ReadElement(At("//onevent"), helper);
  {
    CTaskSheetDialog dialog(nullptr, event, prompter);
    Show(dialog, "sheet-event-general");
    EXPECT_EQ(Find<wxChoice>(dialog, kIdEvent)->GetStringSelection(), "onenterforward");
    EXPECT_TRUE(Find<wxRadioButton>(dialog, kIdRefresh)->GetValue());
    EXPECT_EQ(Find<CGridListCtrl>(dialog, kIdSetVars)->GetRowCount(), 1);
  }

  CTimerData timer;
  timer.ReadElement(At("//timer"), helper);
  {
    CTaskSheetDialog dialog(nullptr, timer, prompter);
    Show(dialog, "sheet-timer-general");
    EXPECT_EQ(Find<wxTextCtrl>(dialog, kIdDuration)->GetValue(), "300");
    // A timer read without a task leaves all four kinds off; none of them is preset.
    for (int id : {kIdGo, kIdPrev, kIdRefresh, kIdNoop}) EXPECT_FALSE(Find<wxRadioButton>(dialog, id)->GetValue());
  }
}

TEST_F(SheetDialogsTest, SelectSheetMovesRowsWithItsButtons) {
  OpenSample();
  CWmlTaskHelper helper = Helper();
  CSelectWMLData data;
  data.ReadElement(At("//select"), helper);
  {
    // The dialog takes two record pointers, and the one left null is not in use; here it works on
    // the WML record.
    CSelectSheetDialog dialog(nullptr, nullptr, &data, prompter);
    Show(dialog, "sheet-select-general");
    EXPECT_EQ(Find<wxTextCtrl>(dialog, kIdSelectName)->GetValue(), "topic");
    CGridListCtrl* grid = dialog.Grid();
    ASSERT_EQ(grid->GetRowCount(), 2);
    // The cursor decides which row the button moves: row 0 goes down, so "other" becomes the first
    // option.
    grid->SetGridCursor(0, 0);
    Pump();
    wxCommandEvent down(wxEVT_BUTTON, kIdRowDown);
    Find<wxButton>(dialog, kIdRowDown)->GetEventHandler()->ProcessEvent(down);
    Pump();
    SaveScreenshot("sheet-select-moved");
    dialog.Pages()->SetSelection(1);
    Pump();
    SaveScreenshot("sheet-select-advanced");
    EXPECT_EQ(Find<wxTextCtrl>(dialog, 1010)->GetValue(), "Topic");
    dialog.StoreRecord();
  }
  ASSERT_EQ(data.m_options.size(), 2u);
  EXPECT_EQ(data.m_options[0].m_strValue, "other");
  // StoreRecord changed the record only. WriteElement puts the new order into the DOM, and
  // CommitSheetChanges has to follow before the deck text is compared.
  data.WriteElement(At("//select"), helper);
  EXPECT_TRUE(CommitSheetChanges(doc, true));
  const std::string deck = Deck();
  // The order is checked by position in the text: "other" has to start before "site".
  EXPECT_LT(deck.find("<option value=\"other\">Something else</option>"), deck.find("<option value=\"site\">"));
}

TEST_F(SheetDialogsTest, PagePropertiesShowThePagesOfThePlatform) {
  OpenSample();
  CPagePropertiesData data;
  data.m_strDomain = "example.com";
  // The third value is written three ways on its trip: "TRUE" in the record, "Yes" in the grid,
  // and "true" once it is stored again.
  data.m_names = {{"author", "me", "TRUE"}};
  {
    CPagePropertiesSheet sheet(nullptr, doc.GetPlatformUI(), prompter);
    sheet.SetData(data);
    Show(sheet, "sheet-page-wap");
    ASSERT_EQ(sheet.Pages()->GetPageCount(), 2u);
    EXPECT_EQ(sheet.Pages()->GetPageText(0), "WAP");
    sheet.Pages()->SetSelection(1);
    Pump();
    SaveScreenshot("sheet-page-meta");
    CGridRow row;
    ASSERT_TRUE(sheet.NameGrid()->GetRow(row, 0));
    EXPECT_EQ(row, (CGridRow{"author", "me", "Yes"}));
    // The order matters: StoreRecord takes the values from the controls, and GetData then copies
    // them out to data.
    sheet.StoreRecord();
    sheet.GetData(data);
  }
  EXPECT_EQ(data.m_names, (CMetaTagArray{{"author", "me", "true"}}));
  // With no platform flags the sheet has a single page, and the name grid has two columns, without
  // the one that showed "Yes".
  CPagePropertiesSheet bare(nullptr, 0, prompter);
  EXPECT_EQ(bare.Pages()->GetPageCount(), 1u);
  EXPECT_EQ(bare.NameGrid()->GetNumberCols(), 2);
}

// Every sheet opens with the keys in the first field of its first page, the
// one that shows its text selected: typing replaces that text, no click first.
TEST_F(SheetDialogsTest, TypedKeysGoToTheFirstFieldOfTheSheet) {
  OpenSample();
  CWmlTaskHelper helper = Helper();
  CSelectWMLData select;
  select.ReadElement(At("//select"), helper);
  CAnchorData anchor;
  anchor.ReadElement(At("//anchor"), helper);
  CTimerData timer;
  timer.ReadElement(At("//timer"), helper);
  CPagePropertiesData page;
  // Text is put in beforehand so that it matters whether it was selected: keys added to it would
  // give something like "example.comsubject".
  page.m_strDomain = "example.com";
  struct Case {
    const char* sheet;
    std::function<std::unique_ptr<wxDialog>()> open;
    // Both functions capture the records by reference, so this one reads the field as it stands
    // after the dialog has stored it.
    std::function<std::string()> firstField;
  };
  const Case cases[] = {
      {"select list", [&] { return std::make_unique<CSelectSheetDialog>(nullptr, nullptr, &select, prompter); },
       [&] { return select.m_strName; }},
      {"anchor", [&] { return std::make_unique<CTaskSheetDialog>(nullptr, anchor, prompter); },
       [&] { return anchor.m_strTitle; }},
      {"timer", [&] { return std::make_unique<CTaskSheetDialog>(nullptr, timer, prompter); },
       [&] { return timer.m_strName; }},
      {"page properties",
       [&] {
         auto sheet = std::make_unique<CPagePropertiesSheet>(nullptr, doc.GetPlatformUI(), prompter);
         sheet->SetData(page);
         return sheet;
       },
       [&] { return page.m_strDomain; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    std::unique_ptr<wxDialog> dialog = c.open();
    // Set up before ShowModal, which does not return until the dialog closes; the typing and the
    // click on OK therefore have to run from inside it.
    WhenModal([&] {
      // No window manager here: the keys go to the window under the pointer.
      wxUIActionSimulator pointer;
      // Two pixels in from the corner is enough to have the pointer over the dialog.
      pointer.MouseMove(dialog->GetScreenPosition() + wxPoint(2, 2));
      PumpUntil([&] { return dialog->IsActive(); }, std::chrono::seconds(2));  // for the picture only
      SaveScreenshot(std::string("sheet-first-field-") + c.sheet);
      EXPECT_TRUE(XType("subject"));
      Click(dialog.get(), wxID_OK);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    // The other dialogs write into the record they were built on; this sheet has to be asked for
    // its data before the comparison.
    if (auto* sheet = dynamic_cast<CPagePropertiesSheet*>(dialog.get())) sheet->GetData(page);
    EXPECT_EQ(c.firstField(), "subject");
  }
}

}  // namespace
}  // namespace tellmar::test
