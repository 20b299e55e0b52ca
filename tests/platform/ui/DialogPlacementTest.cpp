// Where a resizable dialog comes back: the saved text read, the size bounded, kept on the screen.
#include "ui/DialogPlacement.h"

#include <gtest/gtest.h>

namespace {

using tellmar::ui::PlaceDialog;
using tellmar::ui::Rect;
using tellmar::ui::Size;

TEST(DialogPlacement, SavedTextIsReadBoundedAndKeptOnTheScreen) {
  const Rect screen{0, 0, 1280, 1024};
  const Size minimum{300, 260};
  const struct {
    const char* saved;
    std::optional<Rect> placed;
  } cases[] = {
      {"40 50 540 550", Rect{40, 50, 540, 550}},
      {"-20 -30 480 470", Rect{0, 0, 500, 500}},            // partly off the top left: moved on
      {"3000 2000 3400 2400", Rect{880, 624, 1280, 1024}},  // a screen since removed
      {"40 50 100 100", Rect{40, 50, 340, 310}},            // smaller than the dialog allows
      {"0 0 4000 4000", Rect{0, 0, 1280, 1024}},            // larger than the screen
      {"", std::nullopt},
      {"40 50 540", std::nullopt},
      {"40 50 540 550 1", std::nullopt},
      {"40  50 540 550", std::nullopt},
      {"40 50 x 550", std::nullopt},
      {"40 50 40 550", std::nullopt},  // empty
      {"99999999999 0 1 1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceDialog(c.saved, minimum, screen), c.placed) << c.saved;
  EXPECT_EQ(tellmar::ui::FormatDialogRect(Rect{-5, 6, 700, 800}), "-5 6 700 800");
  EXPECT_EQ(PlaceDialog(tellmar::ui::FormatDialogRect(Rect{-5, 6, 700, 800}), minimum, Rect{-100, 0, 1180, 1024}),
            (Rect{-5, 6, 700, 800}))
      << "written and read back on a screen left of the first";
}

TEST(DialogPlacement, AWindowIsCentredOverAnotherAndKeptOnTheScreen) {
  using tellmar::ui::CentreOver;
  const Rect screen{0, 0, 1280, 1000};
  const struct {
    Size size;
    Rect over;
    Rect placed;
  } cases[] = {
      {{440, 360}, Rect{145, 97, 1169, 817}, Rect{437, 277, 877, 637}},      // over a frame the desktop placed
      {{700, 500}, Rect{800, 700, 1280, 1000}, Rect{580, 500, 1280, 1000}},  // near the corner: the bottom stays on
      {{1400, 1200}, Rect{0, 0, 1280, 1000}, Rect{0, 0, 1280, 1000}},        // larger than the screen
      {{200, 100}, Rect{-600, 300, -100, 500}, Rect{0, 350, 200, 450}},      // over a window off the left
  };
  for (const auto& c : cases) EXPECT_EQ(CentreOver(c.size, c.over, screen), c.placed) << c.over.left;
}

}  // namespace
