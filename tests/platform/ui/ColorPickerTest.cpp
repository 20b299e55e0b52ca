// The colour button's notifications: which, with which colour, in which order, from the popup's moves and endings.
#include <gtest/gtest.h>

#include <vector>

#include "ui/ColorPicker.h"

namespace {

using namespace tellmar::ui;
using N = ColorNotification;

// Replays the talk between a colour button and its popup without any window. Open prepares the
// button and builds the popup from its values, the popup's moves and endings go through ToButton
// into the button, and the button's own notifications go through Parent into a log. The tests
// compare that log, entry by entry and in order, and then the colour the button holds.
struct Heard {
  N what;
  COLORREF color;
  friend bool operator==(const Heard&, const Heard&) = default;
};

// Lets a failed comparison print readable entries. The hex setting stays on the stream, so the
// colour is written in hexadecimal too.
std::ostream& operator<<(std::ostream& os, const Heard& h) {
  return os << "0x" << std::hex << static_cast<unsigned>(h.what) << "(" << h.color << ")";
}

// A button and an open popup wired as the controls wire them: the popup's
// messages go to the button, the button's notifications to the parent log.
class Picker : public ::testing::Test {
 protected:
  // The button must have both colours before the popup is built, since the popup receives them as
  // constructor arguments. The DropDown entry is then the first in the log.
  void Open(COLORREF color) {
    button_.SetColor(color);
    button_.SetDefaultColor(kDefault);
    popup_.emplace(button_.GetColor(), button_.GetDefaultColor(), button_.Entries());
    button_.OnDropDown(Parent());
  }
  ColorSink Parent() {
    return [this](N what, COLORREF c) { parent_.push_back({what, c}); };
  }
  // The button may change its own colour on a message before the parent hears of it, so tests must
  // not send popup messages straight to Parent.
  ColorSink ToButton() {
    return [this](N what, COLORREF c) { button_.OnPopupMessage(what, c, Parent()); };
  }

  static constexpr COLORREF kDefault = 0x00ABABAB;
  ColorButtonState button_;
  // Optional because the popup needs the button's values to be constructed; it is empty until Open
  // runs.
  std::optional<ColorPopupState> popup_;
  std::vector<Heard> parent_;
};

TEST_F(Picker, AcceptingAnotherBoxSendsCloseUpAcceptThenSelectionChange) {
  Open(PaletteColor(5));
  ASSERT_EQ(popup_->ChosenCell(), 5);
  ASSERT_TRUE(popup_->MoveTo(40, ToButton()));
  // The chooser argument is empty because the current cell is a palette box. Accepting a colour
  // other than the opening one adds the last SelChange.
  popup_->End(true, {}, ToButton());

  const COLORREF c = PaletteColor(40);
  EXPECT_EQ(
      parent_,
      (std::vector<Heard>{
          {N::DropDown, PaletteColor(5)}, {N::SelChange, c}, {N::CloseUp, c}, {N::SelEndOk, c}, {N::SelChange, c}}));
  EXPECT_EQ(button_.GetColor(), c);
  EXPECT_EQ(button_.GetDefaultColor(), c) << "the accepted colour is the next default";
  EXPECT_FALSE(button_.IsPopupOpen());
}

TEST_F(Picker, AcceptingTheColourItOpenedWithSendsNoSecondSelectionChange) {
  Open(PaletteColor(7));
  popup_->End(true, {}, ToButton());
  EXPECT_EQ(parent_,
            (std::vector<Heard>{
                {N::DropDown, PaletteColor(7)}, {N::CloseUp, PaletteColor(7)}, {N::SelEndOk, PaletteColor(7)}}));
}

TEST_F(Picker, EscapeRestoresTheColourAndNeverAccepts) {
  button_.SetTrackSelection(true);
  Open(PaletteColor(3));
  // Rows have 18 boxes, so one step down from 3 is 3 + 18 = 21.
  popup_->MoveBy(PopupKey::Down, ToButton());  // box 21: tracked onto the button at once
  EXPECT_EQ(button_.GetColor(), PaletteColor(21));
  popup_->Escape(ToButton());
  popup_->End(true, {}, ToButton());  // a late second ending changes nothing

  EXPECT_EQ(button_.GetColor(), PaletteColor(3));
  EXPECT_EQ(parent_, (std::vector<Heard>{{N::DropDown, PaletteColor(3)},
                                         {N::SelChange, PaletteColor(21)},
                                         {N::CloseUp, PaletteColor(3)},
                                         {N::SelEndCancel, PaletteColor(3)}}));
}

TEST_F(Picker, WithoutTrackingMovesOnlyNotify) {
  Open(PaletteColor(3));
  popup_->MoveTo(100, ToButton());
  EXPECT_EQ(button_.GetColor(), PaletteColor(3));
  EXPECT_EQ(parent_.back(), (Heard{N::SelChange, PaletteColor(100)}));
}

TEST_F(Picker, TheDefaultEntryReportsTheDefaultColour) {
  Open(kAutomaticColor);
  ASSERT_EQ(popup_->ChosenCell(), kDefaultCell);
  // Moving away and back makes the default entry the current cell through real moves, not just
  // through the opening state.
  popup_->MoveTo(0, ToButton());
  popup_->MoveTo(kDefaultCell, ToButton());
  popup_->End(true, {}, ToButton());
  EXPECT_EQ(button_.GetColor(), kDefault);
  // The entry before the last is read because the accepted colour differs from the automatic one,
  // so a SelChange follows SelEndOk.
  EXPECT_EQ(parent_.at(parent_.size() - 2), (Heard{N::SelEndOk, kDefault}));
}

TEST_F(Picker, TheCustomEntryRunsTheChooserAndItsCancelIsACancellation) {
  // This colour is not in the palette, so the popup opens on the custom entry.
  Open(MakeColor(1, 2, 3));
  ASSERT_EQ(popup_->ChosenCell(), kCustomCell);
  popup_->MoveTo(0, ToButton());
  popup_->MoveTo(kCustomCell, ToButton());
  EXPECT_EQ(parent_.back(), (Heard{N::SelChange, MakeColor(1, 2, 3)})) << "the custom entry shows the initial colour";

  COLORREF offered = 0;
  bool openDuring = false;
  popup_->End(
      true,
      [&](COLORREF initial) -> std::optional<COLORREF> {
        offered = initial;
        openDuring = popup_->IsChooserOpen();
        // This nested ending must have no effect while the chooser is open; otherwise the log
        // below would hold a second CloseUp.
        popup_->End(false, {}, ToButton());  // the application losing the focus meanwhile
        // No colour means the chooser was cancelled, which turns the accepting End into
        // SelEndCancel.
        return std::nullopt;
      },
      ToButton());
  EXPECT_EQ(offered, MakeColor(1, 2, 3));
  EXPECT_TRUE(openDuring);
  EXPECT_EQ(button_.GetColor(), MakeColor(1, 2, 3));
  EXPECT_EQ(parent_, (std::vector<Heard>{{N::DropDown, MakeColor(1, 2, 3)},
                                         {N::SelChange, PaletteColor(0)},
                                         {N::SelChange, MakeColor(1, 2, 3)},
                                         {N::CloseUp, MakeColor(1, 2, 3)},
                                         {N::SelEndCancel, MakeColor(1, 2, 3)}}));
}

TEST_F(Picker, TheChoosersColourIsAccepted) {
  Open(PaletteColor(0));
  popup_->MoveTo(kCustomCell, ToButton());
  popup_->End(
      true, [](COLORREF) { return std::optional<COLORREF>(0x00102030); }, ToButton());
  EXPECT_EQ(button_.GetColor(), 0x00102030u);
  EXPECT_EQ(parent_.back(), (Heard{N::SelChange, 0x00102030}));
}

TEST_F(Picker, KeysStartAtTheChosenCellAndSkipEntriesThatAreNotShown) {
  // The texts are set before Open, because the popup is given the button's entries only when it is
  // built.
  button_.SetDefaultText("");
  button_.SetCustomText("");
  Open(PaletteColor(30));
  ASSERT_TRUE(popup_->MoveBy(PopupKey::Right, ToButton()));
  EXPECT_EQ(popup_->CurrentCell(), 31);
  EXPECT_FALSE(popup_->MoveTo(kDefaultCell, ToButton()));
  EXPECT_FALSE(popup_->MoveTo(kCustomCell, ToButton()));
  // The popup is already on 31 after the key press, so the move is refused like those to hidden
  // entries.
  EXPECT_FALSE(popup_->MoveTo(31, ToButton())) << "no move, no notification";
}

}  // namespace
