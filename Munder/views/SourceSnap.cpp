// Where the source view's caret and selection markers may stand: the snapping rules over the token runs.
#include "views/SourceSnap.h"

#include <algorithm>

namespace {

constexpr int kBody = -1;  // no span holds the place: it stands between spans

class Snapper {
 public:
  explicit Snapper(const CTokenizedSource& source) : runs_(source.runs), text_(source.text) {}

  // The span that holds place `p`: the one whose text ends at or runs over
  // p, else an (empty) span that begins there; kBody when there is none.
  int ScopeAt(long p) const {
    const auto after =
        std::upper_bound(runs_.begin(), runs_.end(), p, [](long at, const TokenRun& run) { return at <= run.start; });
    for (auto it = after; it != runs_.begin();) {
      --it;
      if (it->end >= p && it->start < p) return static_cast<int>(it - runs_.begin());
      if (it->end < p) break;
    }
    if (after != runs_.end() && after->start == p) return static_cast<int>(after - runs_.begin());
    if (p == 0 && !runs_.empty()) return 0;
    return kBody;
  }

  // A place just after a one-character tag delimiter belongs to the span
  // that follows it.
  int LeaveDelimiter(int scope) const {
    if (scope != kBody && runs_[scope].tokenClass == csTagDelim && scope + 1 < static_cast<int>(runs_.size())) {
      return scope + 1;
    }
    return scope;
  }

  TokenClass ClassOf(int scope) const { return scope == kBody ? csText : runs_[scope].tokenClass; }

  // Nearest tag delimiter wholly left of p: p moves before it.
  bool MoveStartToTagStart(long& p, int scope) const {
    for (int k =
             std::min(scope == kBody ? static_cast<int>(runs_.size()) - 1 : scope, static_cast<int>(runs_.size()) - 1);
         k >= 0; --k) {
      if (runs_[k].tokenClass == csTagDelim && runs_[k].end <= p && runs_[k].end > runs_[k].start) {
        p = runs_[k].start;
        return true;
      }
    }
    return false;
  }

  // Nearest tag delimiter wholly right of p: p moves after it.
  bool MoveEndToTagEnd(long& p, int scope) const {
    for (int k = std::max(scope, 0); k < static_cast<int>(runs_.size()); ++k) {
      if (runs_[k].tokenClass == csTagDelim && runs_[k].start >= p && runs_[k].end > runs_[k].start) {
        p = runs_[k].end;
        return true;
      }
    }
    return false;
  }

  bool IsScript(int k) const { return k >= 0 && k < static_cast<int>(runs_.size()) && runs_[k].tokenClass == csScript; }
  bool Exists(int k) const { return k >= 0 && k < static_cast<int>(runs_.size()); }

  bool SnapCaret(EditSpan& span) const {
    const long p = span.start;
    const int scope = LeaveDelimiter(ScopeAt(p));
    switch (ClassOf(scope)) {
      case csText:
      case csTab: return true;
      case csEntity:
        if (p != runs_[scope].end) span = {runs_[scope].start, runs_[scope].end};
        return true;
      case csScript: {
        const TokenRun& first = Exists(scope - 1) ? runs_[scope - 1] : runs_[scope];
        const TokenRun& last = Exists(scope - 1) && Exists(scope + 1) ? runs_[scope + 1] : runs_[scope];
        span = {first.start, last.end};
        return true;
      }
      case csScriptDelim: {
        if (!Exists(scope - 1) || !Exists(scope + 1)) return false;
        if (IsScript(scope - 1)) {
          if (p == runs_[scope].end) return true;
          if (!Exists(scope - 2)) return false;
          span = {runs_[scope - 2].start, runs_[scope].end};
          return true;
        }
        if (IsScript(scope + 1)) {
          if (!Exists(scope + 2)) return false;
          span = {runs_[scope].start, runs_[scope + 2].end};
          return true;
        }
        return false;
      }
      default: {
        long start = p;
        long end = p;
        if (!MoveStartToTagStart(start, scope) || !MoveEndToTagEnd(end, scope)) return false;
        span = {start, end};
        return true;
      }
    }
  }

  // A selection end inside an entity goes to its nearer edge; one inside a
  // tag to the tag's outer delimiter.
  void SnapEnd(long& p, bool isStart) const {
    const int scope = LeaveDelimiter(ScopeAt(p));
    const TokenClass tokenClass = ClassOf(scope);
    if (tokenClass == csEntity) {
      if (p != runs_[scope].end) p = runs_[scope].start;
      return;
    }
    if (tokenClass == csText || tokenClass == csTab) return;
    if (isStart) {
      MoveStartToTagStart(p, scope);
    } else {
      MoveEndToTagEnd(p, scope);
    }
  }

  // A caret or selection before the XML declaration becomes a caret before
  // the first tag after it.
  void SkipXmlDeclaration(EditSpan& span) const {
    int declaration = -1;
    if (ScopeAt(span.start) == 0 && Exists(1) && runs_[1].id == SpanId::kXmlDec) declaration = 1;
    for (int k = 0; declaration < 0 && Exists(k) && runs_[k].start <= span.end; ++k) {
      if (runs_[k].start == span.end && runs_[k].id == SpanId::kXmlDec) declaration = k;
    }
    if (declaration < 0) return;
    for (int k = declaration + 1; Exists(k); ++k) {
      const TokenRun& run = runs_[k];
      if (run.tokenClass == csTagDelim && run.end > run.start && text_[static_cast<std::size_t>(run.start)] == '<') {
        span = {run.start, run.start};
        return;
      }
    }
  }

 private:
  const std::vector<TokenRun>& runs_;
  const std::string& text_;
};

}  // namespace

std::optional<EditSpan> SnapSelection(const CTokenizedSource& source, EditSpan selection) {
  const long size = static_cast<long>(source.text.size());
  if (selection.start < 0 || selection.end > size || selection.start > selection.end) return std::nullopt;
  const Snapper snapper(source);
  if (selection.IsEmpty()) {
    if (!snapper.SnapCaret(selection)) return std::nullopt;
  } else {
    snapper.SnapEnd(selection.start, true);
    snapper.SnapEnd(selection.end, false);
  }
  snapper.SkipXmlDeclaration(selection);
  return selection;
}
