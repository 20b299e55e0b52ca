// The phone's screen: a window of one laid-out card with focus and scrolling, and the areas around it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/HResult.h"
#include "base/WinTypes.h"
#include "canvas/Canvas.h"
#include "canvas/Font.h"
#include "simcommon/CardCanvas.h"
#include "simcommon/DisplaySection.h"
#include "simcommon/SkinReader.h"
#include "xml/Node.h"

namespace tellmar::canvas {
class FontLibrary;
}

/// The screen of a simulator. It reads the display section of the skin
/// description, shows whole lines of one card canvas in the browser area
/// (the card belongs to the deck; the screen only refers to it), keeps the
/// focus on one selectable line, scrolls by whole lines, and paints the
/// title bar, status bar, soft-key labels and scroll bar. Everything is
/// painted into the screen's own drawing surface, which the device frame
/// copies into the control's window.
///
/// The window of lines is anchored either at its first visible line (top)
/// or at its last (bottom); the focus is a line index, -1 for none, or the
/// card's line count for "past the last line" (ACCEPT then runs the card's
/// first soft key).
///
/// The second simulator's screen differs in some steps of reading, painting
/// and scrolling; those steps are virtual.
class CScreen {
 public:
  static constexpr int kSurfaceWidth = 400;
  static constexpr int kSurfaceHeight = 2000;
  static constexpr BYTE kAnchorBottom = 0;
  static constexpr BYTE kAnchorTop = 1;
  // Bands of the scroll strip.
  static constexpr int kScrollAtTop = 0;
  static constexpr int kScrollInMiddle = 1;
  static constexpr int kScrollAtBottom = 2;
  static constexpr int kNoScrolling = 3;
  static constexpr int kScrollBands = 4;

  /// Fonts come from `fonts`, or from the install folder's fonts when null.
  explicit CScreen(tellmar::canvas::FontLibrary* fonts = nullptr);
  CScreen(const CScreen&) = delete;
  CScreen& operator=(const CScreen&) = delete;
  virtual ~CScreen();

  /// Reads the display section (any node of the description will do: every
  /// path is looked up in the whole document), makes the fonts, the scroll
  /// strip and the drawing surface, then clears and paints. E_POINTER for a
  /// null node; E_FAIL when the device width or height is missing or 0 (no
  /// area is read and no surface made); the failure of a read that could not
  /// run. What was read before a failure is kept.
  virtual HRESULT LoadSkin(const tellmar::xml::Node& display);

  /// Fills the whole screen with the background colour.
  HRESULT Clear();
  /// Paints the browser area with the card's visible lines and the focused
  /// line, then the status bar, soft keys, scroll bar and title bar.
  HRESULT Paint(int unused = 0);
  /// No card; no visible lines, no focus; anchored at the top.
  HRESULT ResetSelection();
  /// Shows `card` from its first line, without focus, and paints.
  HRESULT ShowCard(CCardCanvas* card);

  /// Places the window. With `index` >= 0 the window is anchored by `anchor`
  /// at line `index` (kept within the card) and, with `focus` >= 0, the
  /// focus moves there (kept within -1 to the line count). Then the other
  /// end of the window is found by adding up line heights; a bottom-anchored
  /// window whose lines do not fill the browser area is placed from the top.
  virtual HRESULT ScrollTo(int index, BYTE anchor, int focus);
  /// Puts back a window and focus remembered in the history. The page may
  /// have changed since: line and focus are kept within the card as it is now.
  void RestoreWindow(int line, BYTE anchor, int focus);
  /// UP: the focus moves to the previous selectable visible line, or off the
  /// card's first line, or the window scrolls up one line. E_POINTER without
  /// a card; E_FAIL when nothing can move.
  virtual HRESULT FocusPrevious();
  /// DOWN: the mirror of FocusPrevious; past the last line the focus goes to
  /// the line count.
  virtual HRESULT FocusNext();
  /// RIGHT: the next row of a focused line that has rows to step through
  /// (after the last, the first). E_FAIL when no such line has the focus.
  HRESULT NextOption();
  /// LEFT: the previous row (before the first, the last).
  HRESULT PreviousOption();
  /// Copies line `line` to `y` rows below the browser area's top: its
  /// focused look (the current row) when `highlighted` and the line is
  /// selectable, else its composed look.
  virtual HRESULT DrawLine(int y, int line, bool highlighted);

  // What is shown.
  CCardCanvas* CurrentCard() const { return card_; }
  void SetCurrentCard(CCardCanvas* card) { card_ = card; }
  int FirstVisible() const { return firstVisible_; }
  void SetFirstVisible(int line) { firstVisible_ = line; }
  int LastVisible() const { return lastVisible_; }
  void SetLastVisible(int line) { lastVisible_ = line; }
  int Focus() const { return focus_; }
  void SetFocus(int line) { focus_ = line; }
  int Row() const { return row_; }
  BYTE Anchor() const { return anchor_; }
  void SetAnchor(BYTE anchor) { anchor_ = anchor; }
  /// The line the window is anchored at: the first visible line with the
  /// top anchor, else the last.
  int AnchoredLine() const { return anchor_ == kAnchorTop ? firstVisible_ : lastVisible_; }
  /// True when the last paint found the visible lines filling the browser area exactly.
  bool AtEnd() const { return atEnd_; }
  int ScrollState() const { return scrollState_; }
  const std::string& LeftLabel() const { return leftLabel_; }
  const std::string& RightLabel() const { return rightLabel_; }
  /// The focused line when it is one of the card's lines, else null.
  CCardElement* FocusedLine() const;

  // What the skin gave.
  const DisplaySection& Display() const { return display_; }
  /// The drawing surface, as large as the screen but at most kSurfaceWidth x
  /// kSurfaceHeight (null until a skin was read far enough to make it).
  const tellmar::canvas::Canvas* Surface() const { return surface_.get(); }
  /// The four bands of the scroll bar, one below the other (null without a scroll bar).
  const tellmar::canvas::Canvas* ScrollStrip() const { return strip_.get(); }
  const tellmar::canvas::Font* SoftKeyFont() const { return softKeyFont_.get(); }
  const tellmar::canvas::Font* TitleFont() const { return titleFont_.get(); }

 protected:
  /// How the window is placed and lines are shown; the second simulator's screen sets its own.
  struct ScreenRules {
    /// ScrollTo, and the focus leaving the card's lines, put the row back to 0.
    bool resetRow = true;
    /// A line cut by the area's edge counts as visible, and a bottom-anchored
    /// window whose lines do not fill the area gets first visible -1 instead
    /// of being placed from the top.
    bool partlyShownLineCounts = false;
    /// The focused line shows its focused look even when it is not selectable.
    bool focusedLookOfAnyLine = false;
  };

  // Steps of LoadSkin.
  HRESULT ReadAreaGeometry(const tellmar::xml::Node& node, const std::string& area, SkinArea& out);
  /// The status bar's place and colours (none when the skin has no status bar).
  HRESULT LoadStatusBar(const tellmar::xml::Node& node, SkinAttributes rule);
  /// The title bar's place, colours and font, the font's height named by `heightAttribute`.
  HRESULT LoadTitleBar(const tellmar::xml::Node& node, std::string_view heightAttribute, SkinAttributes rule);
  virtual HRESULT LoadSoftKeys(const tellmar::xml::Node& node);
  HRESULT LoadScrollBar(const tellmar::xml::Node& node);
  /// The browser area's place (none when the skin has none).
  HRESULT LoadBrowserArea(const tellmar::xml::Node& node);
  std::unique_ptr<tellmar::canvas::Font> MakeFont(const SkinFont& font) const;
  /// The last step of reading a skin: the surface made, nothing shown, cleared and painted.
  void FinishLoad();

  // Steps of FocusPrevious and FocusNext.
  /// UP with the top anchor and nothing to focus: the window one line up.
  virtual HRESULT ScrollWindowUp();
  /// DOWN with the bottom anchor and nothing to focus: the window one line down.
  virtual HRESULT ScrollWindowDown();
  /// The focus moves to `line` when that line is selectable and the focus is on `from`.
  void FollowFocusTo(int line, int from);

  // Steps of Paint.
  virtual void PaintCardLines();
  virtual void PaintStatusBar();
  virtual void PaintSoftKeys();
  virtual void SetLabels();
  virtual void PaintScrollBar();
  virtual void PaintTitleBar();

  int LineCount() const;
  /// Height of line `index` (0 outside the card).
  int LineHeight(int index) const;
  /// The browser area's height and width as the lines see it.
  int AreaHeight() const { return display_.browserArea.height; }
  int AreaWidth() const { return display_.browserArea.width; }

  tellmar::canvas::FontLibrary* fonts_;
  ScreenRules rules_;
  DisplaySection display_;
  std::unique_ptr<tellmar::canvas::Font> softKeyFont_;
  std::unique_ptr<tellmar::canvas::Font> titleFont_;
  std::unique_ptr<tellmar::canvas::Canvas> strip_;
  std::unique_ptr<tellmar::canvas::Canvas> surface_;

  CCardCanvas* card_ = nullptr;
  int firstVisible_ = -1;
  int lastVisible_ = -1;
  int focus_ = -1;
  int row_ = 0;
  BYTE anchor_ = kAnchorTop;
  bool atEnd_ = false;
  int scrollState_ = kNoScrolling;
  std::string leftLabel_;
  std::string rightLabel_;
};
