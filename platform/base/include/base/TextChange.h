// Where a new version of a text differs from the old one, and a moved stretch told apart from an edit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tellmar {

/// Two texts differ in `before`[prefix, before.size() - suffix) and
/// `after`[prefix, after.size() - suffix); the rest is the same bytes.
struct TextChange {
  std::size_t prefix = 0;
  std::size_t suffix = 0;
};

/// The longest common start, then the longest common end of what is left
/// (the other way round with `endFirst`). Text put in or taken out beside
/// its own like ("<" before "</deck>") can be placed either way.
TextChange FindTextChange(std::string_view before, std::string_view after, bool endFirst = false);

/// A stretch of at least `minLength` bytes that both texts hold inside their
/// change, with the change split around it: something taken out or put in
/// before it, and anything after it. What moving a piece of a text past a long
/// stretch gives, or two edits far apart. `in*` are where the stretch starts
/// in each text.
struct SharedStretch {
  std::size_t inBefore = 0;
  std::size_t inAfter = 0;
  std::size_t length = 0;
};
std::optional<SharedStretch> FindSharedStretch(std::string_view before, std::string_view after,
                                               const TextChange& change, std::size_t minLength);

/// The text between the two: one of the changes made, the one that takes
/// text out, so that a piece moved past the stretch is never in it twice.
/// From `before` to it is one change, and from it to `after` the other.
std::string MidwayText(std::string_view before, std::string_view after, const SharedStretch& stretch);

}  // namespace tellmar
