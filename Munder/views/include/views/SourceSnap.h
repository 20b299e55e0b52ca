// Where the source view's caret and selection markers may stand: the snapping rules over the token runs.
#pragma once

#include <optional>

#include "views/EditorSeam.h"
#include "views/SourceTokenizer.h"

/// Moves a caret or selection (offsets into `source.text`) so that no marker
/// stands inside a tag, an entity reference or a server script, or before
/// the XML declaration:
/// - a caret in text stays; inside an entity it selects the entity (at its
///   end it stays); in a script or on one of its delimiters it selects the
///   whole script block, delimiters included (just after the closing
///   delimiter it stays); anywhere else in a tag or comment it selects from
///   the nearest tag delimiter on its left to the nearest on its right;
/// - a selection end inside an entity moves to the entity's nearer edge; an
///   end in a tag grows to the tag's outer delimiter;
/// - a caret or selection before the XML declaration becomes a caret before
///   the first tag after it.
/// No answer when the rules cannot place the markers (a caret on the
/// opening delimiter of a script that never closes, a caret in a tag with no
/// delimiter on one side).
std::optional<EditSpan> SnapSelection(const CTokenizedSource& source, EditSpan selection);
