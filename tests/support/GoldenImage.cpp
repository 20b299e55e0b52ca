// Golden pictures: pixel comparison with reviewed PNG files, failure pictures, and the update mode.
#include "GoldenImage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "canvas/Png.h"

namespace tellmar::testing {

namespace {

bool UpdateRequested() {
  const char* value = std::getenv("TELLMAR_UPDATE_GOLDENS");
  // Only the exact value "1" turns updating on; "0", "true" or an empty value leaves the
  // comparison in force.
  return value && std::string_view(value) == "1";
}

std::filesystem::path FailureFolder() {
  const char* base = std::getenv("TELLMAR_TEST_TMP");
  std::filesystem::path root = (base && *base) ? base : std::filesystem::temp_directory_path();
  return root / "goldens";
}

// Differing pixels red, the others a faded copy of the golden.
canvas::Canvas Difference(const canvas::Canvas& actual, const canvas::Canvas& golden) {
  // The picture covers both canvases: 100x50 against 80x60 gives 100x60. GetPixel is therefore
  // also asked for points outside the smaller one.
  const int width = std::max(actual.Width(), golden.Width());
  const int height = std::max(actual.Height(), golden.Height());
  canvas::Canvas diff(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const canvas::Color a = actual.GetPixel(x, y);
      const canvas::Color g = golden.GetPixel(x, y);
      if (a != g) {
        diff.SetPixel(x, y, canvas::Rgb(255, 0, 0));
      } else {
        // Halving and adding 128 maps 0 to 128 and 255 to 255, so a channel cannot overflow. Green
        // and blue stay at 128 or more, which keeps a faded pixel distinct from the pure red of a
        // difference.
        diff.SetPixel(
            x, y, canvas::Rgb(128 + canvas::RedOf(g) / 2, 128 + canvas::GreenOf(g) / 2, 128 + canvas::BlueOf(g) / 2));
      }
    }
  }
  return diff;
}

}  // namespace

canvas::Canvas Crop(const canvas::Canvas& source, const canvas::Rect& rect) {
  canvas::Canvas out(rect.Width(), rect.Height());
  // The corner of rect in the source lands at (0, 0) of the new canvas.
  out.BitBlt(0, 0, rect.Width(), rect.Height(), source, rect.left, rect.top, canvas::SRCCOPY);
  return out;
}

::testing::AssertionResult MatchesGolden(const canvas::Canvas& actual, const std::string& goldenPath) {
  // Update mode returns before any golden is read, so such a run passes whatever was drawn, unless
  // the file cannot be written.
  if (UpdateRequested()) {
    if (Status written = canvas::WritePng(actual, goldenPath); !written) {
      return ::testing::AssertionFailure() << "cannot write " << goldenPath << ": " << written.message();
    }
    return ::testing::AssertionSuccess();
  }
  auto golden = canvas::ReadPng(goldenPath);
  // The stem names the failure pictures: menu.png leads to menu.actual.png and menu.diff.png.
  const std::string name = std::filesystem::path(goldenPath).stem().string();
  const std::filesystem::path folder = FailureFolder();
  std::error_code ec;
  // A folder that cannot be made is not reported here, since the pictures are only an aid and the
  // verdict does not depend on them.
  std::filesystem::create_directories(folder, ec);
  const std::string actualPath = (folder / (name + ".actual.png")).string();
  // A golden that cannot be read is a failure and is not created silently; this run's drawing is
  // saved for inspection instead.
  if (!golden) {
    (void)canvas::WritePng(actual, actualPath);
    return ::testing::AssertionFailure() << "no golden " << goldenPath << " (" << golden.status().message()
                                         << "); this run drew " << actualPath;
  }
  if (golden->Width() == actual.Width() && golden->Height() == actual.Height() && golden->SamePixels(actual)) {
    return ::testing::AssertionSuccess();
  }
  int differing = 0;
  int firstX = -1;
  int firstY = -1;
  // Runs over the larger width and height, as Difference does, so the count agrees with the red
  // pixels in the picture.
  for (int y = 0; y < std::max(actual.Height(), golden->Height()); ++y) {
    for (int x = 0; x < std::max(actual.Width(), golden->Width()); ++x) {
      if (actual.GetPixel(x, y) == golden->GetPixel(x, y)) continue;
      // True only for the first mismatch. The scan goes row by row from the top, so that is the
      // leftmost differing pixel of the topmost differing row.
      if (differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  const std::string diffPath = (folder / (name + ".diff.png")).string();
  (void)canvas::WritePng(actual, actualPath);
  (void)canvas::WritePng(Difference(actual, *golden), diffPath);
  return ::testing::AssertionFailure() << name << ": " << actual.Width() << "x" << actual.Height() << " against "
                                       << golden->Width() << "x" << golden->Height() << ", " << differing
                                       << " pixels differ, the first at (" << firstX << "," << firstY << "); see "
                                       << actualPath << " and " << diffPath;
}

}  // namespace tellmar::testing
