// A page text changed only where a new version of it differs: every other byte stays as the author wrote it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/Result.h"

/// `original` (a page text in its editing form) changed only where it must
/// to read as `revised`, the same page written out again by a transform or
/// a DOM (re-indented, references resolved, attributes quoted its own way).
///
/// The two are compared as trees, white space folded as a browser folds it:
/// - an element or comment that reads the same keeps its bytes, whatever its
///   line breaks, indentation, attribute order, quotes and references;
/// - in text that changed, only the characters that changed are rewritten:
///   the untouched ones before and after keep their form (`&#169;` stays);
/// - a changed attribute has only its value rewritten; a new one is added at
///   the end of its tag, a removed one goes with the blank before it;
/// - a new element is written in its neighbours' layout (their line break
///   and indentation, one level deeper inside); a removed one goes with the
///   white space that led to it; a moved one keeps its bytes;
/// - the XML declaration and the DOCTYPE are the original's;
/// - a CDATA section and a reference to an entity of the original's own
///   internal subset read as the text they stand for; where the edit leaves
///   one whole it keeps its form, and the parts of a CDATA section the edit
///   went into stay CDATA sections;
/// - white space at the edge of an inline element reads outside it, as the
///   design view shows it (HTML Tidy moves it there).
/// The caret and selection markers of `original` go; those of `revised` are
/// put where they stand in it (one that would fall inside a CDATA section or
/// an entity reference goes right after it).
///
/// An error when either text cannot be read, or when the result would not
/// read exactly as `revised` does: the caller then has only `revised`.
struct SpliceOptions {
  /// `revised` was read back from the design view, whose importer writes an
  /// id once: an id `original` holds more than once (a page in common form
  /// may) stays on every element that holds it.
  bool idsWrittenOnce = false;
  /// Two stretches of `original`, [first, second) each, that a caller who
  /// knows where the texts differ vouches for: each is a run of whole
  /// children of the document element, the first before the difference and
  /// the second after it, with at least two children that are not blank
  /// text between each and the difference; `revised` holds the first at the
  /// same offset and the second at the same distance from its end. The
  /// splice then reads only the rest of a long page, and gives what a
  /// splice of the whole gives.
  using Unread = std::pair<std::pair<std::size_t, std::size_t>, std::pair<std::size_t, std::size_t>>;
  std::optional<Unread> unread = std::nullopt;
};
tellmar::Result<std::string> SpliceMarkup(std::string_view original, std::string_view revised,
                                          const SpliceOptions& options = {});
