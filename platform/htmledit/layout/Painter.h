// Painting the laid-out page with Cairo: boxes, text, pictures, selection, highlights and the caret.
#pragma once

#include <optional>

#include "htmledit/HtmlLayout.h"
#include "LayoutState.h"

typedef struct _cairo cairo_t;

namespace tellmar::htmledit {

/// Paints the part of the viewport inside `clip` (client coordinates).
void PaintPage(LayoutState& state, cairo_t* cr, const ClientRect& clip, const PaintOptions& options);

/// The caret's box when a caret (not a selection) is shown.
std::optional<CaretBox> CaretBoxOf(LayoutState& state);

}  // namespace tellmar::htmledit
