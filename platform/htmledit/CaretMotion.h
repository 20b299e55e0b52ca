// Where the caret can stand and how it moves in document order: by character, word, block.
#pragma once

#include "htmledit/Document.h"

namespace tellmar::htmledit {

/// The next caret position after `cp` in one direction: over one character,
/// void element or non-editable element; block boundaries between two
/// places count as one step and tags of inline elements as none; hidden
/// elements and comments are passed over. The caret never leaves the
/// editing host it is in. Returns `cp` when there is nowhere to go.
long NextCaretStop(const Document& document, long cp, bool forward);

/// The first (or last) caret position inside the block that holds `cp`.
long BlockEdge(const Document& document, long cp, bool end);

/// The caret position at the start of the next block (or the previous
/// block's start), for line moves without a layout; `cp` when there is none.
long NeighbourBlockStart(const Document& document, long cp, bool forward);

/// The first (or last) position inside the editing host that holds `cp`.
long HostEdge(const Document& document, long cp, bool end);

/// A caret position near `cp`: if `cp` stands inside a hidden or
/// non-editable element, the position before it (or after it, `forward`).
long SnapToCaretPosition(const Document& document, long cp, bool forward);

/// As `SnapToCaretPosition`, to whichever side of the element lies nearer
/// (before it on a tie): where a line move or a click beside a line lands.
long SnapToNearestCaretPosition(const Document& document, long cp);

/// `cp` stands in a hidden or non-editable block (a label, a unit shown as a
/// block): its lines hold no caret, so line moves pass over them.
bool IsInUneditableBlock(const Document& document, long cp);

}  // namespace tellmar::htmledit
