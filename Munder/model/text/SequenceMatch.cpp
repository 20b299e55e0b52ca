// The longest common subsequence of two key sequences, found in linear space.
#include "model/text/SequenceMatch.h"

#include <algorithm>

namespace {

using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Myers' difference algorithm, bisecting on the middle snake so that memory
// stays linear in the sequences' length.
class Matcher {
 public:
  Matcher(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b, std::uint32_t limit)
      : a_(a), b_(b), limit_(limit) {}

  Pairs Run() {
    Match(0, static_cast<long>(a_.size()), 0, static_cast<long>(b_.size()));
    // Moves the result out, so a Matcher serves for one run.
    return std::move(pairs_);
  }

 private:
  // Appends the pairs of the half-open ranges [a0, a1) and [b0, b1) in ascending order: common
  // start, middle, then common end.
  void Match(long a0, long a1, long b0, long b1) {
    // The common start and end need no search.
    while (a0 < a1 && b0 < b1 && a_[a0] == b_[b0]) pairs_.emplace_back(a0++, b0++);
    Pairs tail;
    while (a0 < a1 && b0 < b1 && a_[a1 - 1] == b_[b1 - 1]) tail.emplace_back(--a1, --b1);
    if (a0 < a1 && b0 < b1) Bisect(a0, a1, b0, b1);
    // The tail was gathered from the end backwards, so it goes in reversed, and only after Bisect
    // has added the middle.
    pairs_.insert(pairs_.end(), tail.rbegin(), tail.rend());
  }

  void Bisect(long a0, long a1, long b0, long b1) {
    const long n = a1 - a0, m = b1 - b0;
    // Two searches share the edits, so each needs at most half of n + m, rounded up. The limit
    // applies to each bisection afresh; at 0 the loop never runs and only common ends are matched.
    const long maxD = std::min<long>((n + m + 1) / 2, limit_);
    const long offset = maxD + 1, length = 2 * maxD + 3;
    std::vector<long> forward(static_cast<std::size_t>(length), -1), backward(static_cast<std::size_t>(length), -1);
    // Seeds diagonal 1 so that round 0 starts at x = 0; -1 marks a diagonal not reached yet.
    forward[offset + 1] = 0;
    backward[offset + 1] = 0;
    const long delta = n - m;
    // With an odd difference in length the searches meet during a forward step, otherwise during a
    // backward one.
    const bool front = (delta % 2) != 0;
    long k1start = 0, k1end = 0, k2start = 0, k2end = 0;
    for (long d = 0; d < maxD; ++d) {
      for (long k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
        const long k1o = offset + k1;
        long x1 =
            (k1 == -d || (k1 != d && forward[k1o - 1] < forward[k1o + 1])) ? forward[k1o + 1] : forward[k1o - 1] + 1;
        long y1 = x1 - k1;
        while (x1 < n && y1 < m && a_[a0 + x1] == b_[b0 + y1]) ++x1, ++y1;
        forward[k1o] = x1;
        if (x1 > n) {
          // The path ran off the range, so later rounds skip the outermost diagonals on this side.
          k1end += 2;
        } else if (y1 > m) {
          k1start += 2;
        } else if (front) {
          // The same diagonal counted from the far corner: with n = 5 and m = 2, delta is 3, and
          // forward diagonal 1 is backward diagonal 2.
          const long k2o = offset + delta - k1;
          if (k2o >= 0 && k2o < length && backward[k2o] != -1 && x1 >= n - backward[k2o]) {
            return Split(a0, a1, b0, b1, x1, y1);
          }
        }
      }
      for (long k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
        const long k2o = offset + k2;
        long x2 = (k2 == -d || (k2 != d && backward[k2o - 1] < backward[k2o + 1])) ? backward[k2o + 1]
                                                                                   : backward[k2o - 1] + 1;
        long y2 = x2 - k2;
        while (x2 < n && y2 < m && a_[a1 - x2 - 1] == b_[b1 - y2 - 1]) ++x2, ++y2;
        backward[k2o] = x2;
        if (x2 > n) {
          k2end += 2;
        } else if (y2 > m) {
          k2start += 2;
        } else if (!front) {
          const long k1o = offset + delta - k2;
          if (k1o >= 0 && k1o < length && forward[k1o] != -1) {
            const long x1 = forward[k1o];
            // Equals x1 - k1, since k1o is offset + k1.
            const long y1 = offset + x1 - k1o;
            if (x1 >= n - x2) return Split(a0, a1, b0, b1, x1, y1);
          }
        }
      }
    }
    // Nothing in common in the middle (or too much changed to look further).
  }

  // The left part must go first to keep the pairs ascending.
  void Split(long a0, long a1, long b0, long b1, long x, long y) {
    Match(a0, a0 + x, b0, b0 + y);
    Match(a0 + x, a1, b0 + y, b1);
  }

  // Held by reference: both sequences must outlive the Matcher.
  const std::vector<std::uint64_t>& a_;
  const std::vector<std::uint64_t>& b_;
  long limit_;
  Pairs pairs_;
};

}  // namespace

std::vector<std::pair<std::uint32_t, std::uint32_t>> MatchSequences(const std::vector<std::uint64_t>& a,
                                                                    const std::vector<std::uint64_t>& b,
                                                                    std::uint32_t maxDifferences) {
  return Matcher(a, b, maxDifferences).Run();
}
