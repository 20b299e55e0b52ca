// Golden pictures: a canvas compared pixel by pixel with a reviewed PNG, and the tool that writes them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "canvas/Canvas.h"

namespace tellmar::testing {

/// Compares the pixels of `actual` with the PNG file `goldenPath` (decoded
/// pixels, never file bytes, so another zlib cannot change the answer).
///
/// On a difference the test fails naming the first differing pixel and the
/// count, and writes NAME.actual.png and NAME.diff.png (differing pixels red
/// over a faded copy) under $TELLMAR_TEST_TMP/goldens for review.
///
/// With TELLMAR_UPDATE_GOLDENS=1 in the environment the golden is written
/// from `actual` instead and the comparison passes: run the tests once that
/// way after a deliberate change, look at every changed PNG, and commit them.
::testing::AssertionResult MatchesGolden(const canvas::Canvas& actual, const std::string& goldenPath);

/// The pixels of `rect` of `canvas` as a canvas of their own.
canvas::Canvas Crop(const canvas::Canvas& canvas, const canvas::Rect& rect);

}  // namespace tellmar::testing
