// One laid-out line of a card: its kind, its place in the card's bitmaps and the task it carries.
#pragma once

#include <memory>
#include <string>

#include "base/WinTypes.h"
#include "simcommon/Task.h"

/// One line of a card canvas. The layout fills the fields while it parses;
/// the screen reads them to copy the line's rows between bitmaps. All
/// numbers are pixels unless they say otherwise.
struct CCardElement {
  // Kinds of line.
  static constexpr int kNone = 0;
  static constexpr int kText = 1;    ///< a line of a paragraph, and a card's first line
  static constexpr int kLink = 2;    ///< a line inside a link
  static constexpr int kOption = 3;  ///< a line inside an option
  static constexpr int kImage = 4;   ///< a line holding a picture that loaded

  // Alignments.
  static constexpr int kLeft = 0;
  static constexpr int kCenter = 1;
  static constexpr int kRight = 2;

  // Wrap modes.
  static constexpr int kNoWrap = 0;
  static constexpr int kWrap = 1;

  explicit CCardElement(int highlightBase = 0) : highlightBase(highlightBase) {}

  /// Places the line's prefix strip at `top` of the layout bitmap and its
  /// content `spacing` rows below.
  void SetPosition(int top, int spacing, int mode) {
    layoutTop = top;
    layoutContentTop = top + spacing;
    wrapMode = mode;
  }

  int kind = kNone;
  int alignment = kLeft;
  int wrapMode = kWrap;
  std::string text;             ///< the characters laid out on the line
  std::unique_ptr<CTask> task;  ///< run by ACCEPT while the line has the focus
  int contentWidth = 0;         ///< sum of the widths of the runs on the line
  int firstRunHeight = 0;
  int rowCount = 0;      ///< rows in the highlight bitmap
  int height = 0;        ///< of one row; every copy of the line uses it
  int width = 0;         ///< widest extent of the line in the layout bitmap
  BYTE selectable = 0;   ///< the focus may rest on the line
  BYTE select = 0;       ///< the line has continuation rows that LEFT and RIGHT step through
  int composedTop = 0;   ///< row in the composed bitmap
  int highlightTop = 0;  ///< row of the first highlight row (before composing: of the first continuation row)
  int highlightBase = 0;
  int layoutTop = 0;         ///< row where the prefix strip starts in the layout bitmap
  int layoutContentTop = 0;  ///< row where the content starts in the layout bitmap
  int imageTop = 0;
  int indent = 0;              ///< width of the drawn link prefix
  int logicalPrefixWidth = 0;  ///< the prefix's width in the phone's logical units
  std::string title;           ///< the link's title, the left soft-key label while focused
  std::string secondLabel;     ///< the second simulator's right label while focused; nothing fills it
};
