// A page text changed only where a new version of it differs: every other byte stays as the author wrote it.
#include "model/text/MarkupSplice.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "MarkupExpansion.h"
#include "MarkupReading.h"
#include "base/TextChange.h"
#include "model/text/MarkupTree.h"
#include "model/text/SequenceMatch.h"
#include "xml/Escape.h"

namespace {

using namespace markup_reading;
using Kind = MarkupNode::Kind;
using tellmar::ErrorKind;
using tellmar::Status;

// -- The edits ----------------------------------------------------------------

// A stretch of the text a splice reads that stands for other bytes of the
// page (a CDATA section or an entity reference written out), in the
// splice's own offsets; `piece` numbers it among the page's.
struct Stretch {
  std::size_t begin;
  std::size_t end;
  std::uint32_t piece;
};

// Where such a stretch, or the part [offset, offset + length) of it that
// the splice kept, stands in a spliced text.
struct Kept {
  std::size_t at;
  std::uint32_t piece;
  std::size_t offset = 0;
  std::size_t length = 0;
};

struct Spliced {
  std::string text;
  std::vector<Kept> kept;
};

struct Insertion {
  std::size_t at;
  std::uint64_t order;
  std::string text;
  std::vector<Kept> carried;  // offsets in `text`
};

struct Removal {
  std::size_t begin;
  std::size_t end;
};

// The blank text of a line's start: from the last line break of `blank` on.
std::string_view LineIndent(std::string_view blank) {
  std::size_t lf = blank.rfind('\n');
  if (lf == std::string_view::npos) return blank;
  if (lf > 0 && blank[lf - 1] == '\r') --lf;  // a CRLF page's line break
  return blank.substr(lf);
}

// What every splice of one page shares: its indentation step, and the ids
// a read-back may leave out.
struct Page {
  std::string unit;
  std::vector<std::string> looseIds;
};

tellmar::Result<Spliced> SpliceTrees(std::string_view original, std::string_view revised, const Page& page,
                                     std::vector<Stretch> stretches);

class Splicer {
 public:
  Splicer(const MarkupTree& original, const MarkupTree& revised, const Page& page, std::vector<Stretch> stretches)
      : o_(original, Side::Original),
        r_(revised, Side::Revised),
        unmarked_(revised, Side::Original),
        page_(page),
        stretches_(std::move(stretches)) {
    for (Reading* reading : {&o_, &r_, &unmarked_}) reading->SetLooseIds(&page.looseIds);
  }

  /// True when a marker went beside a stretch rather than where the revised
  /// text has it.
  bool MovedMarkers() const { return movedMarkers_; }

  Spliced Run() {
    for (std::uint32_t i = 0; i < o_.tree().nodes.size(); ++i) {
      if (o_[i].kind == Kind::Marker) Remove(o_[i].begin, o_[i].end);
    }
    DiffItems(0, 0);
    return Assemble();
  }

 private:
  // -- Edit bookkeeping --------------------------------------------------------

  void Insert(std::size_t at, std::string text, std::vector<Kept> carried = {}) {
    if (text.empty()) return;
    // A caret alone does not take a CDATA section or an entity reference
    // apart: it goes right after it.
    auto it = std::upper_bound(stretches_.begin(), stretches_.end(), at,
                               [](std::size_t where, const Stretch& s) { return where < s.end; });
    if (it != stretches_.end() && it->begin < at && OnlyMarkers(text)) {
      at = it->end;
      movedMarkers_ = true;
    }
    insertions_.push_back({at, order_++, std::move(text), std::move(carried)});
  }

  static bool OnlyMarkers(std::string_view text) {
    auto tree = ReadMarkupTree(text);
    if (!tree.ok()) return false;
    for (std::uint32_t child = (*tree)[0].firstChild; child != kNone; child = (*tree)[child].nextSibling) {
      if ((*tree)[child].kind != Kind::Marker) return false;
    }
    return true;
  }
  void Remove(std::size_t begin, std::size_t end) {
    if (end > begin) removals_.push_back({begin, end});
  }

  // The original's bytes [from, to) appended to `out`, with the stretches
  // (or the parts of them) that lie in them noted.
  void Copy(std::size_t from, std::size_t to, Spliced& out) const {
    auto it = std::lower_bound(stretches_.begin(), stretches_.end(), from,
                               [](const Stretch& s, std::size_t at) { return s.end < at; });
    for (; it != stretches_.end() && it->begin < to; ++it) {
      const std::size_t begin = std::max(it->begin, from), end = std::min(it->end, to);
      if (begin < end || it->begin == it->end) {
        out.kept.push_back({out.text.size() + begin - from, it->piece, begin - it->begin, end - begin});
      }
    }
    out.text.append(o_.tree().text.substr(from, to - from));
  }

  // The stretches wholly in the original's bytes [from, to), at their
  // offsets in a text where those bytes begin at `at`.
  void Carry(std::size_t from, std::size_t to, std::size_t at, std::vector<Kept>& out) const {
    for (const Stretch& s : stretches_) {
      if (s.begin >= from && s.end <= to) out.push_back({at + s.begin - from, s.piece, 0, s.end - s.begin});
    }
  }

  Spliced Assemble() {
    std::sort(removals_.begin(), removals_.end(), [](const Removal& a, const Removal& b) { return a.begin < b.begin; });
    std::vector<Removal> merged;
    for (const Removal& removal : removals_) {
      if (!merged.empty() && removal.begin <= merged.back().end) {
        merged.back().end = std::max(merged.back().end, removal.end);
      } else {
        merged.push_back(removal);
      }
    }
    std::sort(insertions_.begin(), insertions_.end(),
              [](const Insertion& a, const Insertion& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
    const std::string_view text = o_.tree().text;
    Spliced out;
    out.text.reserve(text.size() + 256);
    std::size_t at = 0, r = 0;
    for (const Insertion& insertion : insertions_) {
      // Copy up to the insertion, skipping what goes.
      while (r < merged.size() && merged[r].begin < insertion.at) {
        if (merged[r].begin > at) Copy(at, merged[r].begin, out);
        at = std::max(at, merged[r].end);
        ++r;
      }
      if (insertion.at > at) {
        Copy(at, insertion.at, out);
        at = insertion.at;
      }
      for (Kept carried : insertion.carried) {
        carried.at += out.text.size();
        out.kept.push_back(carried);
      }
      out.text += insertion.text;
    }
    for (; r < merged.size(); ++r) {
      if (merged[r].begin > at) Copy(at, merged[r].begin, out);
      at = std::max(at, merged[r].end);
    }
    if (at < text.size()) Copy(at, text.size(), out);
    return out;
  }

  // -- Places -------------------------------------------------------------------

  // Where content goes inside an element that has none to go beside: after
  // its start tag, or, for "<name/>", in a start tag and end tag made of it.
  std::size_t Inside(std::uint32_t element) {
    const MarkupNode& node = o_[element];
    if (node.kind != Kind::Element) return node.begin;
    if (!node.selfClosing) return node.startTagEnd;
    auto [it, made] = opened_.try_emplace(element, 0);
    if (made) {
      std::size_t tail = node.end - 2;
      while (tail > node.begin && IsMarkupBlank(o_.tree().text[tail - 1])) --tail;
      it->second = tail;
      Remove(tail, node.end);
      Insert(tail, ">");
      Insert(node.end, "</" + std::string(node.name) + ">");
    }
    return it->second;
  }

  std::size_t Before(const Token& token) {
    if (token.place != Token::kNoPlace) return token.place;
    const MarkupNode& node = o_[token.node];
    if (token.kind == Token::Kind::End && node.selfClosing) return Inside(token.node);
    return token.begin;
  }

  std::size_t After(const Token& token) {
    if (token.place != Token::kNoPlace) return token.place;
    const MarkupNode& node = o_[token.node];
    if (token.kind == Token::Kind::Start && node.selfClosing) return Inside(token.node);
    return token.end;
  }

  // The blank text that leads to an item (after the previous item or the
  // parent's start tag); markers between count as part of it.
  std::size_t LeadBegin(std::uint32_t item) const {
    std::size_t begin = o_[item].begin;
    for (std::uint32_t s = o_[item].previousSibling; s != kNone; s = o_[s].previousSibling) {
      if (!(o_.IsBlankText(s) || o_[s].kind == Kind::Marker)) break;
      begin = o_[s].begin;
    }
    return begin;
  }

  // The line break and indentation before an item (markers, which go, do not count).
  std::string_view Indent(std::uint32_t item) const {
    for (std::uint32_t s = o_[item].previousSibling; s != kNone; s = o_[s].previousSibling) {
      if (o_.IsBlankText(s)) return LineIndent(o_.Bytes(s));
      if (o_[s].kind != Kind::Marker) break;
    }
    return {};
  }

  // The indentation one level deeper than `indent`, in the page's own unit.
  std::string Deeper(std::string_view indent) const {
    if (indent.empty()) return {};
    return std::string(indent) + page_.unit;
  }

  // -- Writing new content -------------------------------------------------------

  // A revised item written for the original: element-only elements one
  // child per line at `indent` (none when the page writes them on one line),
  // everything else as the revised text has it.
  void Write(std::uint32_t item, std::string_view indent, std::string& out) {
    const MarkupNode& node = r_[item];
    if (node.kind != Kind::Element || !IsElementOnlyName(node.name) || node.selfClosing) {
      out += r_.Bytes(item);
      return;
    }
    const std::vector<std::uint32_t> items = r_.Items(item);
    if (items.empty()) {
      out += r_.Bytes(item);
      return;
    }
    out += r_.tree().Span(node.begin, node.startTagEnd);
    const std::string inner = Deeper(indent);
    for (const std::uint32_t child : items) {
      if (r_[child].kind != Kind::Marker) out += inner;
      Write(child, inner, out);
    }
    out += indent;
    out += r_.tree().Span(node.endTagBegin, node.end);
  }

  // The original's bytes of an item without its markers, with the stretches
  // they hold.
  std::string Unmarked(std::uint32_t item, std::vector<Kept>& carried) const {
    std::string out;
    std::size_t at = o_[item].begin;
    std::vector<std::uint32_t> stack{item};
    std::vector<std::pair<std::size_t, std::size_t>> markers;
    while (!stack.empty()) {
      const std::uint32_t n = stack.back();
      stack.pop_back();
      if (o_[n].kind == Kind::Marker) markers.emplace_back(o_[n].begin, o_[n].end);
      for (std::uint32_t c = o_[n].firstChild; c != kNone; c = o_[c].nextSibling) stack.push_back(c);
    }
    std::sort(markers.begin(), markers.end());
    markers.emplace_back(o_[item].end, o_[item].end);
    for (const auto& [begin, end] : markers) {
      Carry(at, begin, out.size(), carried);
      out += o_.tree().Span(at, begin);
      at = end;
    }
    return out;
  }

  // An original item that moved, as the revised one it stands for: its own
  // bytes, with the markers the revised one holds put in where they stand.
  std::string Moved(std::uint32_t o, std::uint32_t r, std::vector<Kept>& carried) const {
    if (HasMarker(r_.Bytes(r))) {
      std::vector<Stretch> inside;
      for (const Stretch& s : stretches_) {
        if (s.begin >= o_[o].begin && s.end <= o_[o].end) {
          inside.push_back({s.begin - o_[o].begin, s.end - o_[o].begin, s.piece});
        }
      }
      if (auto spliced = SpliceTrees(o_.Bytes(o), r_.Bytes(r), page_, std::move(inside)); spliced.ok()) {
        carried.insert(carried.end(), spliced->kept.begin(), spliced->kept.end());
        return std::move(spliced->text);
      }
    }
    return Unmarked(o, carried);
  }

  // -- Elements --------------------------------------------------------------------

  void PatchAttributes(std::uint32_t o, std::uint32_t r) {
    const MarkupNode& on = o_[o];
    const MarkupNode& rn = r_[r];
    if (o_.AttributesKey(on) == r_.AttributesKey(rn)) return;
    const MarkupTree& ot = o_.tree();
    const MarkupTree& rt = r_.tree();
    std::size_t tagEnd = on.begin + 1 + on.name.size();
    for (std::uint32_t a = 0; a < on.attributeCount; ++a) {
      const MarkupAttribute& attribute = ot.attributes[on.firstAttribute + a];
      tagEnd = attribute.valueEnd + 1;
      const MarkupAttribute* revised = rt.FindAttribute(rn, attribute.name);
      if (revised == nullptr) {
        if (!o_.IsLooseId(attribute.name, ot.AttributeValue(attribute)))
          Remove(attribute.leadBegin, attribute.valueEnd + 1);
        continue;
      }
      const std::string value = rt.AttributeValue(*revised);
      if (value == ot.AttributeValue(attribute)) continue;
      Remove(attribute.valueBegin, attribute.valueEnd);
      Insert(attribute.valueBegin, revised->quote == attribute.quote
                                       ? std::string(rt.Span(revised->valueBegin, revised->valueEnd))
                                       : tellmar::xml::EscapedValue(value, attribute.quote));
    }
    for (std::uint32_t a = 0; a < rn.attributeCount; ++a) {
      const MarkupAttribute& attribute = rt.attributes[rn.firstAttribute + a];
      if (ot.FindAttribute(on, attribute.name) != nullptr) continue;
      Insert(tagEnd, " " + std::string(attribute.name) + "=" + attribute.quote +
                         std::string(rt.Span(attribute.valueBegin, attribute.valueEnd)) + attribute.quote);
    }
  }

  void SpliceElement(std::uint32_t o, std::uint32_t r) {
    if (o_.Hash(o) == r_.Hash(r)) return;
    if (o_[o].kind == Kind::Text) {
      DiffTokens(o, r);
      return;
    }
    PatchAttributes(o, r);
    if (IsElementOnlyName(o_[o].name)) {
      DiffItems(o, r);
    } else {
      DiffTokens(o, r);
    }
  }

  // -- Element-only content ----------------------------------------------------------

  // A key of an item's bytes; an item holding a marker gets one of its own
  // (`side` apart), so that only items alike by what they read pair it.
  static std::uint64_t ByteKey(const Reading& reading, std::uint32_t item, std::uint64_t side) {
    const std::string_view bytes = reading.Bytes(item);
    if (HasMarker(bytes)) return Mix(Mix(kMarker, side), item);
    return Mix(HashBytes(bytes), bytes.size());
  }

  bool Alike(std::uint32_t o, std::uint32_t r) {
    const std::string_view ob = o_.Bytes(o), rb = r_.Bytes(r);
    if (ob.size() == rb.size() && ob == rb && !HasMarker(ob)) return true;
    return o_.Hash(o) == r_.Hash(r);
  }

  std::string_view IdOf(const Reading& side, std::uint32_t item) const {
    if (side[item].kind != Kind::Element) return {};
    const MarkupAttribute* id = side.tree().FindAttribute(side[item], "id");
    return id != nullptr ? side.tree().Span(id->valueBegin, id->valueEnd) : std::string_view();
  }

  bool Pairable(std::uint32_t o, std::uint32_t r) const {
    if (o_[o].kind != r_[r].kind) return false;
    if (o_[o].kind == Kind::Text) return true;
    if (o_[o].kind != Kind::Element || o_[o].name != r_[r].name) return false;
    const std::string_view oid = IdOf(o_, o), rid = IdOf(r_, r);
    return oid.empty() || rid.empty() || oid == rid;
  }

  // Pairs the items of a gap that stand for each other: the same element by
  // id first, then in order by name.
  std::vector<std::pair<std::size_t, std::size_t>> PairGap(const std::vector<std::uint32_t>& og,
                                                           const std::vector<std::uint32_t>& rg) {
    std::vector<std::pair<std::size_t, std::size_t>> byId;
    std::size_t from = 0;
    for (std::size_t j = 0; j < rg.size(); ++j) {
      const std::string_view rid = IdOf(r_, rg[j]);
      if (rid.empty()) continue;
      for (std::size_t i = from; i < og.size(); ++i) {
        if (IdOf(o_, og[i]) == rid && o_[og[i]].name == r_[rg[j]].name) {
          byId.emplace_back(i, j);
          from = i + 1;
          break;
        }
      }
    }
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::size_t oi = 0, rj = 0;
    auto fill = [&](std::size_t oEnd, std::size_t rEnd) {
      for (; rj < rEnd; ++rj) {
        for (std::size_t i = oi; i < oEnd; ++i) {
          if (Pairable(og[i], rg[rj])) {
            pairs.emplace_back(i, rj);
            oi = i + 1;
            break;
          }
        }
      }
    };
    for (const auto& [i, j] : byId) {
      fill(i, j);
      pairs.emplace_back(i, j);
      oi = i + 1;
      rj = j + 1;
    }
    fill(og.size(), rg.size());
    return pairs;
  }

  // True when every item runs into its neighbours: elements of mixed
  // content, text, comments, instructions and markers.
  static bool Flows(const Reading& side, const std::vector<std::uint32_t>& items) {
    for (const std::uint32_t item : items) {
      const MarkupNode& node = side[item];
      if (node.kind == Kind::Element && IsElementOnlyName(node.name)) return false;
      if (node.kind == Kind::Document || node.kind == Kind::Declaration || node.kind == Kind::DocType) return false;
    }
    return true;
  }

  struct PendingRun {
    std::uint32_t after = kNone;   // the original item the run follows
    std::uint32_t before = kNone;  // the original item the run precedes
    std::vector<std::uint32_t> items;
  };

  void DiffItems(std::uint32_t o, std::uint32_t r) {
    const std::vector<std::uint32_t> oi = o_.Items(o), ri = r_.Items(r);
    // The same items at the start and the end, byte for byte or alike.
    std::size_t lo = 0;
    while (lo < oi.size() && lo < ri.size() && Alike(oi[lo], ri[lo])) ++lo;
    std::size_t hi = 0;
    while (hi < oi.size() - lo && hi < ri.size() - lo && Alike(oi[oi.size() - 1 - hi], ri[ri.size() - 1 - hi])) ++hi;
    std::vector<std::pair<std::size_t, std::size_t>> matches;
    for (std::size_t k = 0; k < lo; ++k) matches.emplace_back(k, k);
    // The middle: items the same byte for byte first, which is cheap; then,
    // between those, items that read alike.
    {
      std::vector<std::uint64_t> ok, rk;
      for (std::size_t k = lo; k < oi.size() - hi; ++k) ok.push_back(ByteKey(o_, oi[k], 0));
      for (std::size_t k = lo; k < ri.size() - hi; ++k) rk.push_back(ByteKey(r_, ri[k], 1));
      std::vector<std::pair<std::uint32_t, std::uint32_t>> same = MatchSequences(ok, rk);
      same.emplace_back(static_cast<std::uint32_t>(ok.size()), static_cast<std::uint32_t>(rk.size()));
      std::size_t oFrom = 0, rFrom = 0;
      for (const auto& [a, b] : same) {
        std::vector<std::uint64_t> og, rg;
        for (std::size_t k = oFrom; k < a; ++k) og.push_back(o_.Hash(oi[lo + k]));
        for (std::size_t k = rFrom; k < b; ++k) rg.push_back(r_.Hash(ri[lo + k]));
        for (const auto& [x, y] : MatchSequences(og, rg)) matches.emplace_back(lo + oFrom + x, lo + rFrom + y);
        if (a < ok.size()) matches.emplace_back(lo + a, lo + b);
        oFrom = a + 1;
        rFrom = b + 1;
      }
    }
    for (std::size_t k = hi; k-- > 0;) matches.emplace_back(oi.size() - 1 - k, ri.size() - 1 - k);

    std::vector<bool> oUsed(oi.size(), false);
    std::vector<PendingRun> runs;
    std::uint32_t previous = kNone;
    std::size_t oFrom = 0, rFrom = 0;
    for (std::size_t m = 0; m <= matches.size(); ++m) {
      const std::size_t oTo = m < matches.size() ? matches[m].first : oi.size();
      const std::size_t rTo = m < matches.size() ? matches[m].second : ri.size();
      const std::uint32_t next = m < matches.size() ? oi[oTo] : kNone;
      std::vector<std::uint32_t> og(oi.begin() + static_cast<long>(oFrom), oi.begin() + static_cast<long>(oTo));
      std::vector<std::uint32_t> rg(ri.begin() + static_cast<long>(rFrom), ri.begin() + static_cast<long>(rTo));
      if (!og.empty() && !rg.empty() && Flows(o_, og) && Flows(r_, rg)) {
        // Paragraphs, text and comments run into each other: Enter splits a
        // paragraph, Backspace joins two. One token sequence keeps the text
        // where it was, whichever paragraph it ends up in.
        for (std::size_t k = oFrom; k < oTo; ++k) oUsed[k] = true;
        DiffTokens(o, Shown(o_.ItemTokens(og)), Shown(r_.ItemTokens(rg)), Indent(og.front()));
        previous = og.back();
        if (m < matches.size()) {
          oUsed[oTo] = true;
          previous = next;
        }
        oFrom = oTo + 1;
        rFrom = rTo + 1;
        continue;
      }
      const auto pairs = PairGap(og, rg);
      PendingRun run;
      run.after = previous;
      std::size_t p = 0;
      for (std::size_t j = 0; j < rg.size(); ++j) {
        if (p < pairs.size() && pairs[p].second == j) {
          const std::uint32_t paired = og[pairs[p].first];
          oUsed[oFrom + pairs[p].first] = true;
          run.before = paired;
          if (!run.items.empty()) runs.push_back(run);
          SpliceElement(paired, rg[j]);
          run = PendingRun{};
          run.after = previous = paired;
          ++p;
        } else {
          run.items.push_back(rg[j]);
        }
      }
      run.before = next;
      if (!run.items.empty()) runs.push_back(run);
      if (m < matches.size()) {
        oUsed[oTo] = true;
        previous = next;
      }
      oFrom = oTo + 1;
      rFrom = rTo + 1;
    }

    // What goes: each unused original item with the white space before it.
    std::unordered_multimap<std::uint64_t, std::uint32_t> gone;
    for (std::size_t k = 0; k < oi.size(); ++k) {
      if (oUsed[k]) continue;
      Remove(LeadBegin(oi[k]), o_[oi[k]].end);
      gone.emplace(o_.Hash(oi[k]), oi[k]);
    }
    for (const PendingRun& run : runs) InsertRun(o, run, gone);
  }

  void InsertRun(std::uint32_t parent, const PendingRun& run,
                 std::unordered_multimap<std::uint64_t, std::uint32_t>& gone) {
    // The line break and indentation of a neighbour, or of the parent one level in.
    std::string indent;
    bool fresh = false;  // nothing beside: the parent's own layout decides
    if (run.after != kNone) {
      indent = std::string(Indent(run.after));
    } else if (run.before != kNone) {
      indent = std::string(Indent(run.before));
    } else if (parent != 0) {
      fresh = true;
      indent = Deeper(Indent(parent));
    } else {
      indent = "\n";
    }
    // Markers that end the run point at the item after it: they go right before it.
    std::vector<std::uint32_t> items = run.items;
    std::string markers;
    while (run.before != kNone && !items.empty() && r_[items.back()].kind == Kind::Marker) {
      markers.insert(0, r_.Bytes(items.back()));
      items.pop_back();
    }
    std::string text;
    std::vector<Kept> carried;
    bool content = false;
    for (const std::uint32_t item : items) {
      const bool marker = r_[item].kind == Kind::Marker;
      std::string written;
      std::vector<Kept> movedStretches;
      if (auto moved = gone.find(unmarked_.Hash(item)); !marker && moved != gone.end()) {
        written = Moved(moved->second, item, movedStretches);
        gone.erase(moved);
      } else {
        Write(item, indent, written);
      }
      content = content || !marker;
      if (!marker && (run.after != kNone || fresh)) text += indent;
      for (Kept kept : movedStretches) {
        kept.at += text.size();
        carried.push_back(kept);
      }
      text += written;
      if (!marker && !(run.after != kNone || fresh)) text += indent;
    }
    if (text.empty()) {
      // Only markers.
    } else if (run.after != kNone) {
      Insert(o_[run.after].end, std::move(text), std::move(carried));
    } else if (run.before != kNone) {
      Insert(o_[run.before].begin, std::move(text), std::move(carried));
    } else {
      const bool wasEmpty = o_[parent].selfClosing || o_[parent].firstChild == kNone;
      if (wasEmpty && content && parent != 0) text += std::string(Indent(parent));
      Insert(Inside(parent), std::move(text), std::move(carried));
    }
    if (!markers.empty()) Insert(o_[run.before].begin, std::move(markers));
  }

  // -- Mixed content -------------------------------------------------------------------

  void DiffTokens(std::uint32_t o, std::uint32_t r) { DiffTokens(o, Shown(o_.Tokens(o)), Shown(r_.Tokens(r)), {}); }

  // Aligns two token sequences of the content of `parent` and turns the
  // difference into edits; `layout` is the blank text between items of
  // element-only content in the original.
  void DiffTokens(std::uint32_t parent, const std::vector<Token>& ot, const std::vector<Token>& rt,
                  std::string_view layout) {
    std::vector<std::uint64_t> ok, rk;
    ok.reserve(ot.size());
    rk.reserve(rt.size());
    for (const Token& t : ot) ok.push_back(t.key);
    for (const Token& t : rt) rk.push_back(t.key);
    const auto matches = MatchSequences(ok, rk);

    std::size_t oFrom = 0, rFrom = 0;
    for (std::size_t m = 0; m <= matches.size(); ++m) {
      const std::size_t oTo = m < matches.size() ? matches[m].first : ot.size();
      const std::size_t rTo = m < matches.size() ? matches[m].second : rt.size();
      const Token* previous = oFrom > 0 ? &ot[oFrom - 1] : nullptr;
      const Token* next = m < matches.size() ? &ot[oTo] : nullptr;
      // White space that ends up beside kept white space reads as one with
      // it: when nothing but markers comes in, it stays (deleting a link
      // between two blanks deletes the link, not a blank).
      bool onlyMarkers = true;
      for (std::size_t j = rFrom; j < rTo; ++j) onlyMarkers = onlyMarkers && rt[j].kind == Token::Kind::Marker;
      const bool blankBeside = onlyMarkers && ((previous != nullptr && previous->kind == Token::Kind::Blank) ||
                                               (next != nullptr && next->kind == Token::Kind::Blank));
      // What goes: each token, with the blank or marker bytes between two
      // that go, and an item with the white space that led to it.
      const Token* replaced = nullptr;
      for (std::size_t i = oFrom; i < oTo; ++i) {
        if (blankBeside && ot[i].kind == Token::Kind::Blank) continue;
        if (replaced == nullptr) replaced = &ot[i];
        std::size_t begin = ot[i].begin;
        if (i > oFrom && ot[i - 1].end <= begin && OnlyBlank(ot[i - 1].end, begin)) begin = ot[i - 1].end;
        if (ot[i].item && ot[i].kind != Token::Kind::End) begin = std::min(begin, LeadBegin(ot[i].node));
        Remove(begin, ot[i].end);
      }
      if (rFrom < rTo) {
        // A blank put in beside white space the original does not show is
        // that white space, which the text put in makes shown.
        std::size_t from = rFrom, to = rTo, at = Token::kNoPlace;
        if (replaced == nullptr && to - from > 1) {
          if (rt[from].kind == Token::Kind::Blank && previous != nullptr && previous->blankAfter != Token::kNoPlace &&
              FirstNonMarker(rt, from + 1, to) != nullptr) {
            at = previous->blankAfter;
            ++from;
          } else if (rt[to - 1].kind == Token::Kind::Blank && next != nullptr && next->blankBefore != Token::kNoPlace &&
                     FirstNonMarker(rt, from, to - 1) != nullptr) {
            at = next->blankBefore;
            --to;
          }
        }
        PlaceRun(parent, rt, from, to, replaced, previous, next, layout, at);
      }
      if (m < matches.size()) {
        const Token& a = ot[oTo];
        const Token& b = rt[rTo];
        if (a.kind == Token::Kind::Start && a.full != b.full) PatchAttributes(a.node, b.node);
      }
      oFrom = oTo + 1;
      rFrom = rTo + 1;
    }
  }

  bool OnlyBlank(std::size_t begin, std::size_t end) const {
    const std::string_view text = o_.tree().text;
    for (std::size_t i = begin; i < end;) {
      if (IsMarkupBlank(text[i])) {
        ++i;
      } else if (text.compare(i, 16, "<?ZORVEKTELLMAR_") == 0) {
        const std::size_t close = text.find("?>", i);
        if (close == std::string_view::npos || close >= end) return false;
        i = close + 2;
      } else {
        return false;
      }
    }
    return true;
  }

  // Puts the revised tokens [from, to) into the original: where the tokens
  // they replace stood, else beside the neighbour they belong to.
  void PlaceRun(std::uint32_t parent, const std::vector<Token>& rt, std::size_t from, std::size_t to,
                const Token* replaced, const Token* previous, const Token* next, std::string_view layout,
                std::size_t given = Token::kNoPlace) {
    // Markers that end the run and stand right before a tag go right before
    // it, past any blank text, so that they point at that element.
    std::size_t contentEnd = to;
    while (contentEnd > from && rt[contentEnd - 1].kind == Token::Kind::Marker) --contentEnd;
    const bool markersBeforeTag = replaced == nullptr && next != nullptr && contentEnd < to &&
                                  (next->kind == Token::Kind::Start || next->kind == Token::Kind::Opaque);
    if (!markersBeforeTag) contentEnd = to;

    std::size_t at;
    if (given != Token::kNoPlace) {
      at = given;
    } else if (replaced != nullptr) {
      at = Before(*replaced);
    } else if (previous == nullptr && next == nullptr) {
      at = Inside(parent);
    } else if (previous == nullptr) {
      at = Before(*next);
    } else if (next == nullptr) {
      at = After(*previous);
    } else if (next->kind == Token::Kind::Char || next->kind == Token::Kind::Blank || (next->item && previous->item)) {
      at = Before(*next);
    } else {
      at = After(*previous);
    }
    if (contentEnd > from) {
      std::string text = Revised(rt, from, contentEnd, layout);
      const Token* first = FirstNonMarker(rt, from, contentEnd);
      const Token* last = LastNonMarker(rt, from, contentEnd);
      // Items keep the original's layout between them and their neighbours.
      if (first != nullptr && first->item && previous != nullptr && previous->item && at == After(*previous)) {
        text.insert(0, layout);
      }
      if (last != nullptr && last->item && next != nullptr && next->item && at == Before(*next)) text += layout;
      // Beside a blank that reads outside the tags it stands in: a caret goes
      // beside its bytes (it reads with the blank); text goes where the blank
      // reads, and the blank moves out of the tags to stand by it. (Markers
      // alone after a blank read before a tag go below.)
      if (given == Token::kNoPlace && replaced == nullptr) {
        const bool content = FirstNonMarker(rt, from, contentEnd) != nullptr;
        if (content && ReadsBefore(previous) && at == previous->place) {
          Remove(previous->begin, previous->end);
          text.insert(0, o_.tree().Span(previous->begin, previous->end));
        } else if (ReadsAfter(next) && at == next->place) {
          if (content) {
            Remove(next->begin, next->end);
            text += o_.tree().Span(next->begin, next->end);
          } else {
            at = next->begin;
          }
        }
      }
      Insert(at, std::move(text));
    }
    if (contentEnd < to) {
      // Markers alone after a blank that reads before the tag: beside the blank's bytes.
      std::size_t markersAt = Before(*next);
      if (contentEnd == from && ReadsBefore(previous) && markersAt == previous->place) markersAt = previous->end;
      Insert(markersAt, Revised(rt, contentEnd, to, layout));
    }
  }

  // A blank that reads before the start tags it stands after, or after the
  // end tags it stands before.
  static bool ReadsBefore(const Token* token) {
    return token != nullptr && token->kind == Token::Kind::Blank && token->place != Token::kNoPlace &&
           token->place < token->begin;
  }
  static bool ReadsAfter(const Token* token) {
    return token != nullptr && token->kind == Token::Kind::Blank && token->place != Token::kNoPlace &&
           token->place > token->begin;
  }

  static const Token* FirstNonMarker(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
      if (tokens[k].kind != Token::Kind::Marker) return &tokens[k];
    }
    return nullptr;
  }
  static const Token* LastNonMarker(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    for (std::size_t k = to; k-- > from;) {
      if (tokens[k].kind != Token::Kind::Marker) return &tokens[k];
    }
    return nullptr;
  }

  // The revised text of tokens [from, to): the bytes between two items
  // become the original's layout (before any markers between them).
  std::string Revised(const std::vector<Token>& tokens, std::size_t from, std::size_t to,
                      std::string_view layout) const {
    // A blank read outside the tags it stands in is written where it stands.
    std::vector<Token> rt(tokens.begin() + static_cast<long>(from), tokens.begin() + static_cast<long>(to));
    std::stable_sort(rt.begin(), rt.end(), [](const Token& a, const Token& b) { return a.begin < b.begin; });
    from = 0;
    to = rt.size();
    const std::string_view text = r_.tree().text;
    std::string out;
    const Token* item = nullptr;  // the last item token written, when no other came after it
    for (std::size_t k = from; k < to; ++k) {
      const Token& token = rt[k];
      if (k > from) {
        const std::string_view between = text.substr(rt[k - 1].end, token.begin - rt[k - 1].end);
        const bool layoutHere = item != nullptr && rt[k - 1].kind != Token::Kind::Marker &&
                                between.find_first_not_of(" \t\r\n") == std::string_view::npos;
        if (layoutHere) {
          const Token* following = FirstNonMarker(rt, k, to);
          out += (following != nullptr && following->item) ? layout : between;
        } else if (!(item != nullptr && rt[k - 1].kind == Token::Kind::Marker && token.item)) {
          out += between;
        }
      }
      out += text.substr(token.begin, token.end - token.begin);
      if (token.kind != Token::Kind::Marker) item = token.item ? &token : nullptr;
    }
    return out;
  }

  Reading o_;
  Reading r_;
  Reading unmarked_;  // the revised text read without its markers
  const Page& page_;
  std::vector<Insertion> insertions_;
  std::vector<Removal> removals_;
  std::unordered_map<std::uint32_t, std::size_t> opened_;
  std::uint64_t order_ = 0;
  std::vector<Stretch> stretches_;  // in order
  bool movedMarkers_ = false;
};

// The page's own indentation step: the first line opening a tag one step
// deeper than the tag line before it opened (two blanks when none is).
std::string IndentUnitOf(std::string_view text) {
  std::optional<std::string_view> previous;
  for (std::size_t eol = text.find('\n'); eol != std::string_view::npos && eol < 65536;
       eol = text.find('\n', eol + 1)) {
    const std::size_t line = eol + 1;
    std::size_t first = line;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) ++first;
    if (first >= text.size() || text[first] != '<' || text.compare(first, 2, "</") == 0) continue;
    const std::string_view indent = text.substr(line, first - line);
    if (previous && indent.size() > previous->size() && indent.starts_with(*previous)) {
      return std::string(indent.substr(previous->size()));
    }
    previous = indent;
  }
  return "  ";
}

// The stretches of `all` that lie wholly in [from, to) of a text, moved so
// that those bytes begin at `at`.
void StretchesIn(const std::vector<Stretch>& all, std::size_t from, std::size_t to, std::size_t at,
                 std::vector<Stretch>& out) {
  for (const Stretch& s : all) {
    if (s.begin >= from && s.end <= to) out.push_back({s.begin - from + at, s.end - from + at, s.piece});
  }
}

void KeptIn(const std::vector<Stretch>& all, std::size_t from, std::size_t to, std::size_t at, std::vector<Kept>& out) {
  for (const Stretch& s : all) {
    if (s.begin >= from && s.end <= to) out.push_back({s.begin - from + at, s.piece, 0, s.end - s.begin});
  }
}

// The two whole texts read as trees and spliced, the result checked.
tellmar::Result<Spliced> SpliceTrees(std::string_view original, std::string_view revised, const Page& page,
                                     std::vector<Stretch> stretches) {
  auto before = ReadMarkupTree(original);
  if (!before.ok()) return before.status();
  auto wanted = ReadMarkupTree(revised);
  if (!wanted.ok()) return wanted.status();
  Splicer splicer(*before, *wanted, page, std::move(stretches));
  Spliced spliced = splicer.Run();

  auto result = ReadMarkupTree(spliced.text);
  if (!result.ok())
    return Status::Error(ErrorKind::Internal, "The spliced text does not read: " + result.status().message());
  // Markers moved out of a stretch are where the splice put them.
  const Side side = splicer.MovedMarkers() ? Side::Original : Side::Revised;
  Reading got(*result, side), want(*wanted, side);
  got.SetLooseIds(&page.looseIds);
  want.SetLooseIds(&page.looseIds);
  if (!Same(got, 0, want, 0))
    return Status::Error(ErrorKind::Internal, "The spliced text does not read as the revised one");
  return spliced;
}

// The bytes of the item window [from, to) of a text, framed by the root's
// tags, with [cut, cut + length) in it standing as `stand`.
std::string Framed(std::string_view start, std::string_view text, std::size_t from, std::size_t to, std::size_t cut,
                   std::size_t length, std::string_view stand, std::string_view end) {
  std::string framed(start);
  if (length == 0) {
    framed.append(text.substr(from, to - from));
  } else {
    framed.append(text.substr(from, cut - from)).append(stand).append(text.substr(cut + length, to - cut - length));
  }
  return framed.append(end);
}

std::size_t CountOf(std::string_view text, std::string_view what) {
  const std::boyer_moore_horspool_searcher searcher(what.begin(), what.end());
  std::size_t count = 0;
  for (auto it = std::search(text.begin(), text.end(), searcher); it != text.end();
       it = std::search(it + 1, text.end(), searcher)) {
    ++count;
  }
  return count;
}

// An item that can stand beside a change for its layout: not blank text,
// and not a marker, which goes.
bool IsNeighbour(const MarkupTree& tree, std::uint32_t item) {
  const MarkupNode& node = tree[item];
  if (node.kind == Kind::Marker) return false;
  if (node.kind != Kind::Text) return true;
  const std::string_view bytes = tree.Bytes(node);
  return !std::all_of(bytes.begin(), bytes.end(), IsMarkupBlank);
}

// Where two texts differ lies mostly among a few items of the root element
// (the cards of a deck): only those items, with a neighbour on each side for
// their layout (the one before with the line break that leads to it), are
// read as trees and spliced inside the root's start and end tag; the bytes
// before and after them are the same in both texts. No value when the
// difference reaches the root's tags or what stands outside the root.
//
// Something moved far (a card dragged past many others) makes the texts
// differ from its old place to its new one, though the stretch between reads
// the same in both: the items inside that stretch (but one at each end, for
// the layout beside the two places) stand in both as one comment, which the
// splice keeps as it is. The two places are still spliced together, so that
// a moved item is known by its bytes.
std::optional<tellmar::Result<Spliced>> SpliceWindow(std::string_view original, std::string_view revised,
                                                     const Page& page, const std::vector<Stretch>& stretches) {
  const tellmar::TextChange change = tellmar::FindTextChange(original, revised);
  const std::size_t prefix = change.prefix;
  const std::size_t suffix = change.suffix;
  auto shallow = ReadMarkupTree(original, true);
  if (!shallow.ok()) return std::nullopt;
  const MarkupTree& tree = *shallow;
  const std::uint32_t root = tree.Root();
  if (root == kNone || tree[root].selfClosing) return std::nullopt;
  const MarkupNode& element = tree[root];
  const std::size_t changedEnd = original.size() - suffix;  // the difference is [prefix, changedEnd)
  if (prefix < element.startTagEnd || changedEnd > element.endTagBegin) return std::nullopt;

  std::vector<std::uint32_t> items;
  for (std::uint32_t child = element.firstChild; child != kNone; child = tree[child].nextSibling)
    items.push_back(child);
  // The items the difference touches, and a neighbour on each side.
  std::size_t first = 0;
  while (first < items.size() && tree[items[first]].end <= prefix) ++first;
  std::size_t last = items.size();
  while (last > 0 && tree[items[last - 1]].begin >= changedEnd) --last;
  std::size_t lo = first;
  while (lo > 0 && !IsNeighbour(tree, items[lo - 1])) --lo;
  if (lo > 0) --lo;
  while (lo > 0 && !IsNeighbour(tree, items[lo - 1])) --lo;
  std::size_t hi = last;  // one past
  while (hi < items.size() && !IsNeighbour(tree, items[hi])) ++hi;
  hi = std::min(hi + 1, items.size());
  const std::size_t from = lo > 0 ? tree[items[lo - 1]].end : element.startTagEnd;
  const std::size_t to = hi < items.size() ? tree[items[hi]].begin : element.endTagBegin;
  if (from > prefix || to < changedEnd) return std::nullopt;
  const std::size_t revisedTo = to + revised.size() - original.size();

  // The stretch both texts share, cut at elements inside it.
  constexpr std::size_t kLongStretch = 2048;
  std::size_t cut = 0, cutLength = 0, revisedCut = 0;
  if (const auto stretch = tellmar::FindSharedStretch(original, revised, change, kLongStretch)) {
    std::vector<std::uint32_t> inside;
    for (std::size_t k = first; k < last; ++k) {
      const MarkupNode& item = tree[items[k]];
      if (item.kind == Kind::Element && item.begin >= stretch->inBefore &&
          item.end <= stretch->inBefore + stretch->length) {
        inside.push_back(items[k]);
      }
    }
    if (inside.size() >= 3) {
      cut = tree[inside[1]].begin;
      cutLength = tree[inside[inside.size() - 2]].end - cut;
      // A marker in the stretch stands in both texts at the same place: kept with it, it is the revised one.
      revisedCut = cut + stretch->inAfter - stretch->inBefore;
    }
  }

  const std::string_view start = original.substr(element.begin, element.startTagEnd - element.begin);
  const std::string end = "</" + std::string(element.name) + ">";
  std::string stand;
  std::string before, after;
  for (int n = 0;; ++n) {
    stand = cutLength == 0 ? std::string() : "<!--tellmar-stretch-" + std::to_string(n) + "-->";
    before = Framed(start, original, from, to, cut, cutLength, stand, end);
    after = Framed(start, revised, from, revisedTo, revisedCut, cutLength, stand, end);
    if (cutLength == 0 || (CountOf(before, stand) == 1 && CountOf(after, stand) == 1)) break;
  }
  std::vector<Stretch> framed;
  if (cutLength == 0) {
    StretchesIn(stretches, from, to, start.size(), framed);
  } else {
    StretchesIn(stretches, from, cut, start.size(), framed);
    StretchesIn(stretches, cut + cutLength, to, start.size() + cut - from + stand.size(), framed);
  }
  auto middle = SpliceTrees(before, after, page, std::move(framed));
  if (!middle.ok()) return middle.status();
  if (cutLength > 0) {
    const std::size_t at = middle->text.find(stand);
    if (at == std::string::npos || CountOf(middle->text, stand) != 1) {
      return Status::Error(ErrorKind::Internal, "The spliced places lost the stretch between them");
    }
    middle->text.replace(at, stand.size(), original.substr(cut, cutLength));
    for (Kept& kept : middle->kept) {
      if (kept.at > at) kept.at = kept.at + cutLength - stand.size();
    }
    KeptIn(stretches, cut, cut + cutLength, at, middle->kept);
  }
  if (middle->text.size() < start.size() + end.size())
    return Status::Error(ErrorKind::Internal, "The spliced items lost their frame");
  const std::size_t middleLength = middle->text.size() - start.size() - end.size();
  Spliced spliced;
  spliced.text.reserve(from + middleLength + original.size() - to);
  spliced.text.append(original.substr(0, from));
  spliced.text.append(middle->text, start.size(), middleLength);
  spliced.text.append(original.substr(to));
  KeptIn(stretches, 0, from, 0, spliced.kept);
  for (const Kept& kept : middle->kept) {
    if (kept.at >= start.size() && kept.at < start.size() + middleLength) {
      spliced.kept.push_back({kept.at - start.size() + from, kept.piece, kept.offset, kept.length});
    }
  }
  KeptIn(stretches, to, original.size(), from + middleLength, spliced.kept);
  return spliced;
}

tellmar::Result<Spliced> SpliceText(std::string_view original, std::string_view revised, const Page& page,
                                    const std::vector<Stretch>& stretches) {
  if (auto windowed = SpliceWindow(original, revised, page, stretches)) return std::move(*windowed);
  return SpliceTrees(original, revised, page, stretches);
}

// The raw text of part of a CDATA section written out, or none when the
// part begins or ends inside one of its references.
std::optional<std::string> Unescaped(std::string_view written, std::size_t begin, std::size_t end) {
  for (std::size_t at : {begin, end}) {
    const std::size_t amp = written.rfind('&', at == 0 ? 0 : at - 1);
    if (at > 0 && amp != std::string_view::npos && amp < at && written.find(';', amp) >= at) return std::nullopt;
  }
  std::string raw;
  for (std::size_t i = begin; i < end; ++i) {
    if (written[i] != '&') {
      raw.push_back(written[i]);
      continue;
    }
    const std::string_view rest = written.substr(i);
    const char c = rest.starts_with("&lt;")    ? '<'
                   : rest.starts_with("&gt;")  ? '>'
                   : rest.starts_with("&amp;") ? '&'
                                               : 0;
    if (c == 0) return std::nullopt;
    raw.push_back(c);
    i = written.find(';', i);
  }
  return raw;
}

// The spliced text with every stretch it kept whole written as the page has
// it (the CDATA section, the entity reference), and the parts it kept of a
// CDATA section the edit went into as CDATA sections of their own. When
// that would not read as the spliced text exactly, the spliced text as it
// stands.
std::string Collapsed(std::string_view original, const markup_expansion::Expansion& expanded, Spliced spliced) {
  std::sort(spliced.kept.begin(), spliced.kept.end(), [](const Kept& a, const Kept& b) { return a.at > b.at; });
  std::string text = spliced.text;
  std::size_t limit = text.size();
  std::optional<Kept> lastPart;  // the last part of a CDATA section written as one
  for (const Kept& kept : spliced.kept) {
    const markup_expansion::Piece& piece = expanded.pieces[kept.piece];
    const std::string_view source = original.substr(piece.sourceBegin, piece.sourceEnd - piece.sourceBegin);
    if (kept.at + kept.length > limit ||
        text.compare(kept.at, kept.length, expanded.text, piece.begin + kept.offset, kept.length) != 0) {
      continue;
    }
    if (kept.offset == 0 && kept.length == piece.end - piece.begin) {
      text.replace(kept.at, kept.length, source);
    } else if (source.starts_with("<![CDATA[")) {
      const std::string_view written(expanded.text.data() + piece.begin, piece.end - piece.begin);
      const auto raw = Unescaped(written, kept.offset, kept.offset + kept.length);
      if (!raw) continue;
      text.replace(kept.at, kept.length, "<![CDATA[" + *raw + "]]>");
      // Parts that nothing came between (a deletion) are one section.
      if (lastPart && lastPart->piece == kept.piece && lastPart->at == kept.at + kept.length) {
        text.erase(kept.at + 9 + raw->size(), 12);
      }
      lastPart = kept;
    } else {
      continue;  // part of an entity's text: written out
    }
    limit = kept.at;
  }
  const auto again = markup_expansion::Expand(text, markup_expansion::ReadEntities(text));
  if ((again ? std::string_view(again->text) : std::string_view(text)) != spliced.text) return std::move(spliced.text);
  return text;
}

// The values of the id attributes that `text` writes more than once.
std::vector<std::string> RepeatedIds(std::string_view text) {
  // Each value met, and whether it is in `repeated` already.
  std::unordered_map<std::string_view, bool> seen;
  std::vector<std::string> repeated;
  for (std::size_t at = text.find("id"); at != std::string_view::npos; at = text.find("id", at + 2)) {
    if (at == 0 || !IsMarkupBlank(text[at - 1])) continue;
    std::size_t i = at + 2;
    while (i < text.size() && IsMarkupBlank(text[i])) ++i;
    if (i >= text.size() || text[i] != '=') continue;
    ++i;
    while (i < text.size() && IsMarkupBlank(text[i])) ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) continue;
    const std::size_t close = text.find(text[i], i + 1);
    if (close == std::string_view::npos) break;
    const std::string_view value = text.substr(i + 1, close - i - 1);
    auto [known, fresh] = seen.emplace(value, false);
    if (!fresh && !known->second) {
      known->second = true;
      repeated.emplace_back(value);
    }
  }
  return repeated;
}

// The splice of two whole texts, with what the page shares worked out.
tellmar::Result<std::string> SpliceWith(std::string_view original, std::string_view revised, const Page& page,
                                        const markup_expansion::Entities& entities) {
  // CDATA sections and the page's own entities read as the text they stand
  // for, which is what a view writes back; where the splice keeps that text
  // whole, the page keeps its own form of it.
  const std::optional<markup_expansion::Expansion> expanded = markup_expansion::Expand(original, entities);
  if (!expanded) {
    auto spliced = SpliceText(original, revised, page, {});
    if (!spliced.ok()) return spliced.status();
    return std::move(spliced->text);
  }
  const std::optional<markup_expansion::Expansion> wanted = markup_expansion::Expand(revised, entities);
  const std::string_view want = wanted ? std::string_view(wanted->text) : revised;
  if (expanded->text == want) return std::string(original);
  std::vector<Stretch> stretches;
  for (std::size_t k = 0; k < expanded->pieces.size(); ++k) {
    stretches.push_back({expanded->pieces[k].begin, expanded->pieces[k].end, static_cast<std::uint32_t>(k)});
  }
  auto spliced = SpliceText(expanded->text, want, page, stretches);
  if (!spliced.ok()) return spliced.status();
  return Collapsed(original, *expanded, std::move(*spliced));
}

// The texts without the stretches the caller vouched for (SpliceOptions::
// unread): what is left reads as the same children of the document element
// around the difference, so the splice finds the same window in it.
// Nothing to gain, or a stretch that holds something written out
// (a CDATA section): no value.
struct Shortened {
  std::string original;
  std::string revised;
  std::size_t head = 0;  // bytes of the shortened texts before the first stretch
  std::size_t tail = 0;  // and after the last one
};

std::optional<Shortened> WithoutUnread(std::string_view original, std::string_view revised,
                                       const SpliceOptions::Unread& unread) {
  const auto& [before, after] = unread;
  if (before.first > before.second || before.second > after.first || after.first > after.second ||
      after.second > original.size() || original.size() - after.first > revised.size() ||
      before.second > revised.size()) {
    return std::nullopt;
  }
  if (before.first == before.second && after.first == after.second) return std::nullopt;
  // Markup is full of "<": a search that skips ahead by the pattern's length.
  constexpr std::string_view kCData = "<![CDATA[";
  const std::boyer_moore_horspool_searcher cdata(kCData.begin(), kCData.end());
  for (const auto& [begin, end] : {before, after}) {
    const std::string_view stretch = original.substr(begin, end - begin);
    if (std::search(stretch.begin(), stretch.end(), cdata) != stretch.end()) return std::nullopt;
  }
  // The revised text shares the first stretch at its offset and the second at its distance from the end.
  const std::size_t fromEnd = original.size() - after.second;
  const std::size_t revisedAfter = revised.size() - (original.size() - after.first);
  if (revisedAfter < before.second) return std::nullopt;
  Shortened out;
  out.head = before.first;
  out.tail = fromEnd;
  out.original.reserve(original.size() - (before.second - before.first) - (after.second - after.first));
  out.original.append(original.substr(0, before.first))
      .append(original.substr(before.second, after.first - before.second))
      .append(original.substr(after.second));
  out.revised.append(revised.substr(0, before.first))
      .append(revised.substr(before.second, revisedAfter - before.second))
      .append(revised.substr(revised.size() - fromEnd));
  return out;
}

}  // namespace

tellmar::Result<std::string> SpliceMarkup(std::string_view original, std::string_view revised,
                                          const SpliceOptions& options) {
  if (original == revised) return std::string(original);
  Page page;
  page.unit = IndentUnitOf(original);
  if (options.idsWrittenOnce) page.looseIds = RepeatedIds(original);
  const markup_expansion::Entities entities = markup_expansion::ReadEntities(original);
  // Only the part of a long page around the change is read; the stretches
  // left out keep their bytes, as a splice of the whole keeps them.
  if (options.unread && entities.empty()) {
    if (std::optional<Shortened> shortened = WithoutUnread(original, revised, *options.unread)) {
      tellmar::Result<std::string> spliced = SpliceWith(shortened->original, shortened->revised, page, entities);
      if (!spliced.ok()) return spliced;
      const std::string& text = *spliced;
      const auto& [before, after] = *options.unread;
      if (text.size() >= shortened->head + shortened->tail &&
          std::string_view(text).starts_with(original.substr(0, before.first)) &&
          std::string_view(text).ends_with(original.substr(after.second))) {
        std::string whole;
        whole.reserve(original.size() + text.size() - shortened->original.size());
        whole.append(original.substr(0, before.second))
            .append(std::string_view(text).substr(shortened->head, text.size() - shortened->head - shortened->tail))
            .append(original.substr(after.first));
        return whole;
      }
    }
  }
  return SpliceWith(original, revised, page, entities);
}
