// The values of a skin description's display section: screen size, colours and the painted areas.
#pragma once

#include <string>

#include "canvas/Geometry.h"

/// One rectangle of the screen: its size, its top-left corner, and whether
/// the skin gives it at all.
struct SkinArea {
  bool shown = false;
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;

  tellmar::canvas::Rect Bounds() const { return tellmar::canvas::Rect::FromSize(left, top, width, height); }
};

/// A soft-key box: its area (shown = present) and how its label is aligned.
struct SkinSoftKey : SkinArea {
  static constexpr int kAlignLeft = 0;
  static constexpr int kAlignRight = 2;
  static constexpr int kAlignCenter = 6;

  int align = kAlignLeft;
};

/// A font as a skin names it: face ("" for the default) and character height.
struct SkinFont {
  std::string face;
  int height = 0;
};

/// Everything the display section of a skin description gives the screen.
/// Colours the skin leaves out keep these defaults.
struct DisplaySection {
  // How a soft key's box is filled before its label is drawn.
  static constexpr int kDrawSoftKeyBackground = 1;
  static constexpr int kDrawBrowserBackground = 2;
  static constexpr int kDrawForeground = 4;
  static constexpr int kDrawForegroundToo = 8;

  int width = 0;  ///< of the screen, in pixels
  int height = 0;
  int deviceWidth = 0;  ///< the phone's own screen size, for scaling pictures
  int deviceHeight = 0;
  tellmar::canvas::Color foreground = tellmar::canvas::kBlack;
  tellmar::canvas::Color background = tellmar::canvas::kWhite;

  SkinArea statusBar;
  tellmar::canvas::Color statusForeground = tellmar::canvas::kBlack;
  tellmar::canvas::Color statusBackground = tellmar::canvas::kWhite;

  bool softKeysShown = false;
  SkinFont softKeyFont;
  tellmar::canvas::Color softKeyForeground = tellmar::canvas::kBlack;
  tellmar::canvas::Color softKeyBackground = tellmar::canvas::kWhite;
  int drawStyle = 0;          ///< kDraw... values
  int presentationStyle = 0;  ///< 1, 2 or 4: which labels the keys show
  SkinSoftKey leftKey;
  SkinSoftKey rightKey;

  SkinArea titleBar;
  tellmar::canvas::Color titleForeground = tellmar::canvas::kBlack;
  tellmar::canvas::Color titleBackground = tellmar::canvas::kWhite;
  SkinFont titleFont;

  SkinArea scrollBar;

  SkinArea browserArea;  ///< shown = present
  tellmar::canvas::Color browserForeground = tellmar::canvas::kBlack;
  tellmar::canvas::Color browserBackground = tellmar::canvas::kWhite;
};
