#include "base/TextChange.h"

#include <algorithm>
#include <functional>

namespace tellmar {

TextChange FindTextChange(std::string_view before, std::string_view after, bool endFirst) {
  const std::size_t common = std::min(before.size(), after.size());
  const auto head = [&](std::size_t limit) {
    return static_cast<std::size_t>(
        std::mismatch(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(limit), after.begin()).first -
        before.begin());
  };
  const auto tail = [&](std::size_t limit) {
    std::size_t n = 0;
    while (n < limit && before[before.size() - 1 - n] == after[after.size() - 1 - n]) ++n;
    return n;
  };
  if (!endFirst) {
    const std::size_t prefix = head(common);
    return {prefix, tail(common - prefix)};
  }
  const std::size_t suffix = tail(common);
  return {head(common - suffix), suffix};
}

namespace {

// `from` = X + R and `to` = R + Y: where R starts in `from`, R as long as it
// can be. A few bytes of `to`'s start are looked for in `from`, and each
// place found is checked whole.
std::optional<std::size_t> TailThatStarts(std::string_view from, std::string_view to, std::size_t minLength) {
  constexpr std::size_t kProbe = 64;
  constexpr int kTries = 32;
  if (from.size() < minLength || to.size() < minLength) return std::nullopt;
  const std::string_view probe = to.substr(0, std::min(kProbe, minLength));
  const std::boyer_moore_horspool_searcher searcher(probe.begin(), probe.end());
  int tries = 0;
  for (auto it = std::search(from.begin() + 1, from.end(), searcher); it != from.end() && tries++ < kTries;
       it = std::search(it + 1, from.end(), searcher)) {
    const auto at = static_cast<std::size_t>(it - from.begin());
    const std::size_t length = from.size() - at;
    if (length < minLength) break;
    if (length <= to.size() && from.substr(at) == to.substr(0, length)) return at;
  }
  return std::nullopt;
}

}  // namespace

std::optional<SharedStretch> FindSharedStretch(std::string_view before, std::string_view after,
                                               const TextChange& change, std::size_t minLength) {
  if (change.prefix + change.suffix > std::min(before.size(), after.size())) return std::nullopt;
  const std::string_view from = before.substr(change.prefix, before.size() - change.suffix - change.prefix);
  const std::string_view to = after.substr(change.prefix, after.size() - change.suffix - change.prefix);
  // Taken out at the stretch's start and put in at its end...
  if (const auto at = TailThatStarts(from, to, minLength)) {
    return SharedStretch{change.prefix + *at, change.prefix, from.size() - *at};
  }
  // ...or put in at its start and taken out at its end.
  if (const auto at = TailThatStarts(to, from, minLength)) {
    return SharedStretch{change.prefix, change.prefix + *at, to.size() - *at};
  }
  return std::nullopt;
}

std::string MidwayText(std::string_view before, const TextChange& change, const SharedStretch& stretch) {
  std::string text(before.substr(0, change.prefix));
  text.append(before.substr(stretch.inBefore, stretch.length));
  text.append(before.substr(before.size() - change.suffix));
  return text;
}

}  // namespace tellmar
