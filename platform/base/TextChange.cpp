#include "base/TextChange.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace tellmar {

namespace {

// Long texts are compared a block at a time (a page of half a megabyte is
// compared several times per edit), then byte by byte inside the block that differs.
constexpr std::size_t kBlock = 256;

std::size_t CommonStart(const char* a, const char* b, std::size_t limit) {
  std::size_t n = 0;
  while (n + kBlock <= limit && std::memcmp(a + n, b + n, kBlock) == 0) n += kBlock;
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

// Of the `limit` bytes before `aEnd` and `bEnd`.
std::size_t CommonEnd(const char* aEnd, const char* bEnd, std::size_t limit) {
  std::size_t n = 0;
  while (n + kBlock <= limit && std::memcmp(aEnd - n - kBlock, bEnd - n - kBlock, kBlock) == 0) n += kBlock;
  while (n < limit && aEnd[-1 - static_cast<std::ptrdiff_t>(n)] == bEnd[-1 - static_cast<std::ptrdiff_t>(n)]) ++n;
  return n;
}

}  // namespace

TextChange FindTextChange(std::string_view before, std::string_view after, bool endFirst) {
  const std::size_t common = std::min(before.size(), after.size());
  const auto head = [&](std::size_t limit) { return CommonStart(before.data(), after.data(), limit); };
  const auto tail = [&](std::size_t limit) {
    return CommonEnd(before.data() + before.size(), after.data() + after.size(), limit);
  };
  if (!endFirst) {
    const std::size_t prefix = head(common);
    return {prefix, tail(common - prefix)};
  }
  const std::size_t suffix = tail(common);
  return {head(common - suffix), suffix};
}

namespace {

// `from` = X + R + ... and `to` = R + ...: where a long R starts in `from`,
// and how long it is. A few bytes of `to`'s start are looked for in `from`,
// and each place found is measured.
std::optional<std::pair<std::size_t, std::size_t>> StretchThatStarts(std::string_view from, std::string_view to,
                                                                     std::size_t minLength) {
  constexpr std::size_t kProbe = 64;
  constexpr int kTries = 32;
  if (from.size() < minLength || to.size() < minLength) return std::nullopt;
  const std::string_view probe = to.substr(0, std::min(kProbe, minLength));
  const std::boyer_moore_horspool_searcher searcher(probe.begin(), probe.end());
  int tries = 0;
  for (auto it = std::search(from.begin() + 1, from.end(), searcher); it != from.end() && tries++ < kTries;
       it = std::search(it + 1, from.end(), searcher)) {
    const auto at = static_cast<std::size_t>(it - from.begin());
    if (from.size() - at < minLength) break;
    const std::string_view rest = from.substr(at);
    const auto length = static_cast<std::size_t>(
        std::mismatch(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(std::min(rest.size(), to.size())),
                      to.begin())
            .first -
        rest.begin());
    if (length >= minLength) return std::make_pair(at, length);
  }
  return std::nullopt;
}

}  // namespace

std::optional<SharedStretch> FindSharedStretch(std::string_view before, std::string_view after,
                                               const TextChange& change, std::size_t minLength) {
  if (change.prefix + change.suffix > std::min(before.size(), after.size())) return std::nullopt;
  const std::string_view from = before.substr(change.prefix, before.size() - change.suffix - change.prefix);
  const std::string_view to = after.substr(change.prefix, after.size() - change.suffix - change.prefix);
  // Something taken out before the stretch...
  if (const auto found = StretchThatStarts(from, to, minLength)) {
    return SharedStretch{change.prefix + found->first, change.prefix, found->second};
  }
  // ...or put in before it.
  if (const auto found = StretchThatStarts(to, from, minLength)) {
    return SharedStretch{change.prefix, change.prefix + found->first, found->second};
  }
  return std::nullopt;
}

std::string MidwayText(std::string_view before, std::string_view after, const SharedStretch& stretch) {
  // The step that takes text out comes first: a moved piece is then never in
  // the text twice.
  std::string text;
  if (stretch.inBefore > stretch.inAfter) {
    text.append(after.substr(0, stretch.inAfter)).append(before.substr(stretch.inBefore));
  } else {
    text.append(before.substr(0, stretch.inBefore + stretch.length))
        .append(after.substr(stretch.inAfter + stretch.length));
  }
  return text;
}

}  // namespace tellmar
