// The colour button and its popup on screen: opening, mouse and keys, "More Colors...", notifications to the parent, placement.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <optional>
#include <vector>

#include "WxTestSupport.h"
#include "ui/wx/ColorButton.h"
#include "ui/wx/ColorChooser.h"
#include "ui/wx/ColorPopup.h"

namespace {

using namespace tellmar::ui;
using tellmar::test::Pump;
using tellmar::test::PumpUntil;

// Drives a colour button and its popup with pointer moves, key events and direct calls, and checks
// what the parent hears. The fixture binds one recorder to five event types on the panel, so
// heard_ keeps message, colour and id in order of arrival, while a scripted chooser answers in
// place of the dialog. Clicks and keys take effect through the event loop, so the tests pump it,
// or wait until the popup pointer turns null, before they look at colours and events.
struct Heard {
  unsigned message;
  COLORREF color;
  int id;
  friend bool operator==(const Heard&, const Heard&) = default;
};

// GoogleTest finds this by the argument's type when a comparison fails. The message is printed as
// an offset: 0x7E9 - 0x400 is 1001, so a selection change reads WM_USER+1001. The switch back to
// decimal keeps the id, and later numbers in the stream, out of hex.
void PrintTo(const Heard& h, std::ostream* os) {
  *os << "WM_USER+" << (h.message - 0x400) << "(" << std::hex << h.color << std::dec << ", id " << h.id << ")";
}

constexpr unsigned kSelChange = 0x7E9, kDropDown = 0x7EA, kCloseUp = 0x7EB, kSelEndOk = 0x7EC, kSelEndCancel = 0x7ED;
constexpr int kButtonId = 1042;

// Answers "More Colors..." as the test says, without a dialog.
struct ScriptedChooser : IColorChooser {
  std::optional<COLORREF> ChooseColor(wxWindow*, COLORREF initial) override {
    offered = initial;
    return answer;
  }
  std::optional<COLORREF> answer;
  COLORREF offered = 0;
};

class ColorButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    // The previous chooser is kept and put back in TearDown, since this one is a member and dies
    // with the fixture.
    previousChooser_ = SetColorChooser(&chooser_);
    frame_ = new wxFrame(nullptr, wxID_ANY, "Colours", wxPoint(0, 0), wxSize(400, 300));
    auto* panel = new wxPanel(frame_);
    button_ = new CColorButton(panel, kButtonId, wxPoint(20, 20), wxSize(70, 26));
    auto record = [this](ColorButtonEvent& e) { heard_.push_back({e.GetMessage(), e.GetColor(), e.GetId()}); };
    panel->Bind(EVT_COLOR_SELCHANGE, record);
    panel->Bind(EVT_COLOR_DROPDOWN, record);
    panel->Bind(EVT_COLOR_CLOSEUP, record);
    panel->Bind(EVT_COLOR_SELENDOK, record);
    panel->Bind(EVT_COLOR_SELENDCANCEL, record);
    frame_->Show();
    Pump();
  }

  void TearDown() override {
    frame_->Destroy();
    Pump();
    SetColorChooser(previousChooser_);
  }

  // Hands the key to the button's own handler, so the result does not depend on which window holds
  // the real focus.
  void Key(int code) {
    wxKeyEvent down(wxEVT_CHAR_HOOK);
    down.m_keyCode = code;
    down.SetEventObject(button_);
    button_->GetEventHandler()->ProcessEvent(down);
    Pump(3);
  }

  // The screen point in the middle of a popup cell.
  wxPoint CellPoint(int cell) {
    // Works only while the popup is open, because the cell layout and the screen offset both come
    // from it.
    const Rect r = button_->GetPopup()->Layout().CellRect(cell);
    return button_->GetPopup()->ClientToScreen(wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  }

  void Move(wxPoint where) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(where);
    Pump(5);
  }

  void ClickAt(wxPoint where) {
    Move(where);
    wxUIActionSimulator mouse;
    mouse.MouseClick();
    Pump();
  }

  ScriptedChooser chooser_;
  IColorChooser* previousChooser_ = nullptr;
  wxFrame* frame_ = nullptr;
  CColorButton* button_ = nullptr;
  std::vector<Heard> heard_;
};

TEST_F(ColorButtons, AClickOpensThePopupAndAcceptingABoxNotifiesInOrder) {
  button_->SetColor(PaletteColor(5));
  ClickAt(button_->GetScreenRect().GetPosition() + wxSize(20, 13));
  ASSERT_TRUE(PumpUntil([&] { return button_->GetPopup() != nullptr; }));
  CColorPopup* popup = button_->GetPopup();
  // GetBottomLeft names the last row of pixels inside the button, so one more pixel down is the
  // first row beneath it.
  EXPECT_EQ(popup->GetScreenPosition(), button_->GetScreenRect().GetBottomLeft() + wxSize(0, 1));
  EXPECT_EQ(popup->State().ChosenCell(), 5);

  Move(CellPoint(100));
  EXPECT_EQ(popup->State().CurrentCell(), 100);
  ClickAt(CellPoint(100));
  ASSERT_TRUE(PumpUntil([&] { return button_->GetPopup() == nullptr; }));

  const COLORREF c = PaletteColor(100);
  // The drop-down event still carries the old colour 5 and the rest carry the new one. The
  // selection change is heard twice, once before the popup closes and once after the accept.
  EXPECT_EQ(heard_, (std::vector<Heard>{{kDropDown, PaletteColor(5), kButtonId},
                                        {kSelChange, c, kButtonId},
                                        {kCloseUp, c, kButtonId},
                                        {kSelEndOk, c, kButtonId},
                                        {kSelChange, c, kButtonId}}));
  EXPECT_EQ(button_->GetColor(), c);
  EXPECT_EQ(button_->GetColorString(), FormatColorString(c));
}

TEST_F(ColorButtons, ShowsTheEntriesAndTheWholePalette) {
  button_->SetColor(kAutomaticColor);
  button_->OpenPopup();
  Pump();
  CColorPopup* popup = button_->GetPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->State().ChosenCell(), kDefaultCell);
  // Parks the pointer on the custom entry, so hover drawing stays off the boxes sampled below.
  Move(CellPoint(kCustomCell));
  const wxImage shot = tellmar::test::SaveScreenshot("color-popup");
  EXPECT_EQ(tellmar::test::PixelAt(shot, CellPoint(215)), *wxWHITE);
  EXPECT_EQ(tellmar::test::PixelAt(shot, CellPoint(0)), *wxBLACK);
  EXPECT_EQ(tellmar::test::PixelAt(shot, CellPoint(5)), wxColour(0, 0, 0xFF));
  popup->End(false);
}

TEST_F(ColorButtons, EscapeRestoresTheColourAndSendsNoAccept) {
  button_->SetColor(PaletteColor(3));
  button_->SetTrackSelection(TRUE);
  button_->OpenPopup();
  Pump();
  // A row holds 18 boxes, so Down leads from 3 to 21 and Right from there to 22.
  Key(WXK_DOWN);
  Key(WXK_RIGHT);
  EXPECT_EQ(button_->GetColor(), PaletteColor(22)) << "tracked while moving";
  Key(WXK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return button_->GetPopup() == nullptr; }));
  EXPECT_EQ(button_->GetColor(), PaletteColor(3));
  // Tracking may add selection changes of its own, so only the last two events are compared; the
  // size check also keeps size() - 2 from wrapping.
  ASSERT_GE(heard_.size(), 2u);
  EXPECT_EQ(heard_[heard_.size() - 2], (Heard{kCloseUp, PaletteColor(3), kButtonId}));
  EXPECT_EQ(heard_.back(), (Heard{kSelEndCancel, PaletteColor(3), kButtonId}));
  for (const Heard& h : heard_) EXPECT_NE(h.message, kSelEndOk);
}

TEST_F(ColorButtons, MoreColorsTakesTheChoosersAnswerAndItsCancelCancels) {
  button_->SetColor(0x00123456);
  button_->OpenPopup();
  Pump();
  ASSERT_EQ(button_->GetPopup()->State().ChosenCell(), kCustomCell);
  Key(WXK_UP);    // from the custom entry to the last box
  Key(WXK_DOWN);  // and back
  Key(WXK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return button_->GetPopup() == nullptr; }));
  // The chooser is offered the button's current colour; its empty answer ends the popup as a
  // cancel.
  EXPECT_EQ(chooser_.offered, 0x00123456u);
  EXPECT_EQ(heard_.back(), (Heard{kSelEndCancel, 0x00123456, kButtonId}));

  chooser_.answer = 0x00ABCDEF;
  button_->OpenPopup();
  Pump();
  Move(CellPoint(kCustomCell));
  ClickAt(CellPoint(kCustomCell));
  ASSERT_TRUE(PumpUntil([&] { return button_->GetPopup() == nullptr; }));
  EXPECT_EQ(button_->GetColor(), 0x00ABCDEFu);
  EXPECT_EQ(heard_.back(), (Heard{kSelChange, 0x00ABCDEF, kButtonId}));
}

TEST_F(ColorButtons, AClickOutsideThePopupCancels) {
  button_->SetColor(PaletteColor(7));
  button_->OpenPopup();
  Pump();
  Move(CellPoint(50));
  ClickAt(frame_->GetScreenRect().GetBottomRight() - wxSize(10, 10));
  ASSERT_TRUE(PumpUntil([&] { return button_->GetPopup() == nullptr; }));
  EXPECT_EQ(button_->GetColor(), PaletteColor(7));
  EXPECT_EQ(heard_.back().message, kSelEndCancel);
}

TEST_F(ColorButtons, TheApplicationLosingTheFocusCancels) {
  button_->SetColor(PaletteColor(9));
  button_->OpenPopup();
  Pump();
  // Moves off the chosen box first, so the cancel has a changed selection to drop.
  Key(WXK_LEFT);
  wxActivateEvent away(wxEVT_ACTIVATE_APP, false);
  wxTheApp->ProcessEvent(away);
  ASSERT_TRUE(PumpUntil([&] { return button_->GetPopup() == nullptr; }));
  EXPECT_EQ(heard_.back(), (Heard{kSelEndCancel, PaletteColor(9), kButtonId}));
}

TEST_F(ColorButtons, TheTooltipTextComesFromTheParent) {
  button_->SetColor(0x00336699);
  button_->GetParent()->Bind(EVT_COLOR_NEEDTEXT,
                             [](ColorButtonEvent& e) { e.SetString(FormatColorString(e.GetColor())); });
  ASSERT_TRUE(button_->CreateToolTip());
  wxMouseEvent enter(wxEVT_ENTER_WINDOW);
  enter.SetEventObject(button_);
  button_->GetEventHandler()->ProcessEvent(enter);
  // The colour value holds blue, green, red from high to low: 0x336699 is red 99, green 66, blue
  // 33, written #996633.
  EXPECT_EQ(button_->GetToolTipText(), "#996633");
}

TEST_F(ColorButtons, NearTheScreensCornerThePopupOpensAboveAndInside) {
  const wxSize screen = wxGetDisplaySize();
  frame_->SetPosition(wxPoint(screen.x - 200, screen.y - 120));
  Pump();
  button_->OpenPopup();
  Pump();
  const wxRect popup = button_->GetPopup()->GetScreenRect();
  EXPECT_LE(popup.GetRight(), screen.x - 1);
  // GetBottom is the last row inside the popup, so one more is the button's top row: they touch
  // without overlap.
  EXPECT_EQ(popup.GetBottom() + 1, button_->GetScreenRect().y);
  button_->GetPopup()->End(false);
}

TEST_F(ColorButtons, AnAutomaticButtonShowsItsDefaultColourAndTextsExchangeAsRGB) {
  button_->SetDefaultColor(0x000000FF);  // red
  button_->SetColor(kAutomaticColor);
  Pump();
  const wxRect r = button_->GetScreenRect();
  const wxImage shot = tellmar::test::SaveScreenshot("color-button");
  EXPECT_EQ(tellmar::test::PixelAt(shot, wxPoint(r.x + 15, r.y + r.height / 2)), *wxRED);
  EXPECT_EQ(button_->GetColorString(), "#000000");

  button_->SetColorString("#FF8000");
  EXPECT_EQ(button_->GetColor(), 0x000080FFu);
  // Without the leading # the text is not taken as a colour and the button falls to 0.
  button_->SetColorString("FF8000");
  EXPECT_EQ(button_->GetColor(), 0u);

  COLORREF value = 0x00010203;
  // False copies the value into the button, true copies the button's colour out to the value.
  DDX_ColorButton(false, *button_, value);
  EXPECT_EQ(button_->GetColor(), 0x00010203u);
  button_->SetColor(0x00040506);
  DDX_ColorButton(true, *button_, value);
  EXPECT_EQ(value, 0x00040506u);
}

}  // namespace
