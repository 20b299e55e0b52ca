// Layout, painting and hit testing of an editor's document, with the display answers the views ask for.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "htmledit/HtmlEditor.h"
#include "htmledit/LayoutView.h"
#include "htmledit/MarkupPointer.h"
#include "htmledit/TextBackend.h"

typedef struct _cairo cairo_t;

namespace tellmar::htmledit {

/// How much work the layout did since it was made (tests and benchmarks
/// look at these to see that an edit stays local).
struct LayoutStats {
  long fullBuilds = 0;        ///< the whole box tree made again
  long blocksBuilt = 0;       ///< block boxes whose content was made from the tree
  long blocksLaidOut = 0;     ///< block boxes laid out
  long paragraphsBroken = 0;  ///< inline contents broken into lines
};

/// What a line holds at a position, in client coordinates.
struct LineInfo {
  int x = 0;            ///< the position's horizontal place
  int baseLine = 0;     ///< the line's baseline
  int textDescent = 0;  ///< below the baseline, of the text at the position
  int textHeight = 0;   ///< ascent and descent of the text at the position
  int lineTop = 0;
  int lineHeight = 0;
};

/// How a highlight segment is drawn: its text colour and background
/// (each optional; the text keeps its own colour when none is given).
struct RenderStyle {
  std::optional<Rgba> textColor;
  std::optional<Rgba> textBackgroundColor;
};

/// A colour as style sheets and render styles write it ("#rrggbb", "#rgb",
/// "transparent", "red", "window", ...); nothing when it cannot be read.
std::optional<Rgba> ParseCssColor(std::string_view text);

struct PaintOptions {
  bool caret = false;   ///< draw the caret (the widget blinks it)
  bool focused = true;  ///< selection in the focused colour, else grey
};

/// Where the caret is drawn, in client coordinates: a pixel wide.
struct CaretBox {
  double x = 0, top = 0, height = 0;
  /// The pixels it covers.
  ClientRect Pixels() const;
};
/// Draws the caret at `box` (client coordinates) over what was painted.
void PaintCaret(cairo_t* cr, const CaretBox& box);

/// Lays out an editor's document for a viewport and paints it with Cairo.
/// It installs itself as the editor's layout (hit testing, line moves) and
/// as the document's style answers (the page's style sheets decide what is
/// hidden and where white space is kept), and follows the document's
/// changes: after an edit only the blocks that changed are made and laid
/// out again, and measured text runs are kept. Work happens lazily, when
/// a question needs the layout. Client coordinates are the viewport's:
/// document coordinates minus the scroll position. Needs no window.
class HtmlLayout final : public ILayoutView {
 public:
  HtmlLayout(HtmlEditor& editor, ITextBackend& text);
  ~HtmlLayout();
  HtmlLayout(const HtmlLayout&) = delete;
  HtmlLayout& operator=(const HtmlLayout&) = delete;

  // --- Viewport ---------------------------------------------------------------------
  /// The viewport's size; the width is the width the page is laid out for.
  void SetViewportSize(int width, int height);
  int ViewportWidth() const;
  int ViewportHeight() const;
  /// Scrolls (clamped to the content).
  void SetScrollPosition(int x, int y);
  int ScrollX() const;
  int ScrollY() const;
  /// The laid-out page's size (its width at least the viewport's, as the
  /// page is laid out for it; more when a line does not fit).
  int ContentWidth();
  int ContentHeight();
  /// The scroll position at which `rect` (client coordinates) is in view,
  /// moving as little as possible.
  std::pair<int, int> ScrollPositionToShow(const ClientRect& rect);
  /// Scrolls the caret (or the selection's active end) into view; true when
  /// the scroll position changed.
  bool ScrollCaretIntoView();

  /// The folders pictures may be read from (page folder first, then the
  /// project folder and the install folder's pictures). None by default.
  /// The same folders again leave the layout as it is.
  void SetImageFolders(std::vector<std::string> folders);

  // --- Painting -----------------------------------------------------------------------
  /// Paints the part of the viewport inside `clip` (client coordinates)
  /// into `cr`, whose origin is the viewport's top left.
  void Paint(cairo_t* cr, const ClientRect& clip, const PaintOptions& options);
  /// The part of the viewport (client coordinates) whose pixels may differ
  /// from the last time this was asked, and forgets it: the full width of the
  /// blocks edits laid out again, where they were and are, down to the end
  /// of the page when one grew or shrank. None when that cannot be told (the
  /// page made again, scrolled, a new viewport or picture folders, a
  /// highlight added or removed, a selection over text or an element shown
  /// now or then, a block in a table): all of it. An empty rectangle when
  /// nothing changed. The caret is not in it: it is drawn over the page.
  std::optional<ClientRect> TakeChangedArea();
  /// Where the caret shows (none while a selection is shown instead), to
  /// be drawn alone over a paint without it: a blink changes its pixels only.
  std::optional<CaretBox> CaretPlace();

  // --- Positions (display pointers) ------------------------------------------------------
  /// The caret's rectangle: at the caret, or at the selection's active end.
  std::optional<ClientRect> CaretRect();
  /// A caret-sized rectangle at stream position `cp`.
  std::optional<ClientRect> PositionRect(long cp);
  /// The line that holds position `cp`.
  std::optional<LineInfo> GetLineInfo(long cp);

  // --- Highlight segments ------------------------------------------------------------------
  /// Draws the content between two pointers in a render style until removed;
  /// the segment follows edits. Returns its id.
  int AddHighlight(const MarkupPointer& start, const MarkupPointer& end, const RenderStyle& style);
  bool RemoveHighlight(int id);

  // --- The editor's layout seam ----------------------------------------------------------
  long PositionAtPoint(int clientX, int clientY) override;
  ElementPtr ElementAtPoint(int clientX, int clientY) override;
  long MoveByLines(long cp, int lines) override;
  int LinesPerPage() override;
  long LineBoundary(long cp, bool end) override;
  ClientRect ElementClientRect(const Element& element) override;

  // --- Diagnostics -----------------------------------------------------------------------
  /// Brings the layout up to date now.
  void Update();
  /// The boxes and lines as text, in document coordinates, one per line:
  /// `block P.cls x y w h`, `line y h base`, `text "..." x w`, ...
  std::string Dump();
  const LayoutStats& Stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tellmar::htmledit
