// The source view's tokenizer: one state machine over the mark-up, written out as coloured HTML or as editor text with token runs.
#include "views/SourceTokenizer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>

#include "base/TextChange.h"
#include "model/page/Markers.h"

namespace {

constexpr std::array<std::string_view, kTokenClassCount> kClassNames = {
    "csText",   "csAttrName", "csAttrValue", "csComment",     "csTagName", "csEntity",      "csOperator",
    "csScript", "csTagDelim", "csUnknown",   "csQuotedValue", "csTab",     "csScriptDelim", "csCommentDelim"};

enum MarkerKind { kCaret, kStart, kEnd };

constexpr std::array<const MarkerForm*, 3> kMarkerForms = {&kCaretMarker, &kStartMarker, &kEndMarker};

// The state machine. It reads the prepared mark-up once and tells its sink
// what to write: spans opened and closed, characters copied, delimiters,
// tabs, line breaks and markers. `positions` (ascending order not required)
// are input offsets that the sink's text length at that point replaces.
// With `resume` it starts at that line with its state, the sink holding the
// run open there. After each line break the sink is told the state at the
// new line's start; it stops the pass by answering true.
template <class Sink>
void RunTokenizer(std::string_view in, Sink& sink, std::span<long> positions, const TokenLine* resume = nullptr) {
  int state = resume != nullptr ? static_cast<int>(resume->state) : static_cast<int>(csText);
  bool script = resume != nullptr && resume->script;
  // How many characters at the end of the current span were copied plainly:
  // only those may be taken back when a closing delimiter turns out to
  // include them ("%>", "?>", "-->").
  int plainTail = 0;
  const auto open = [&](int tokenClass, SpanId id = SpanId::kNone) {
    sink.Open(tokenClass, id);
    plainTail = 0;
  };
  const auto close = [&] {
    sink.Close();
    plainTail = 0;
  };
  const auto delimiter = [&](std::string_view text) {
    sink.Delimiter(text);
    plainTail = 0;
  };
  const auto startsWith = [&](std::size_t at, std::string_view what) { return in.substr(at, what.size()) == what; };
  const auto at = [&](std::size_t i) -> char { return i < in.size() ? in[i] : '\0'; };

  std::vector<std::pair<long, long*>> pending;  // (input offset, where to write) sorted by offset
  for (long& p : positions) pending.emplace_back(p, &p);
  std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::size_t next = 0;

  if (resume == nullptr) open(csText, SpanId::kFirstPos);
  std::size_t i = resume != nullptr ? static_cast<std::size_t>(resume->input) : 0;
  while (i < in.size()) {
    while (next < pending.size() && pending[next].first <= static_cast<long>(i)) *pending[next++].second = sink.Size();
    const char c = in[i];
    std::size_t step = 1;
    switch (c) {
      case '\t':
        sink.Tab();
        plainTail = 0;
        break;
      case '\n':
        if (!script && state == csText) {
          close();
          sink.LineBreak();
          open(csText);
        } else {
          sink.LineBreak();
          plainTail = 0;
        }
        break;
      case '\r': break;
      case ' ':
        if (!script && (state == csTagName || state == csAttrValue)) {
          close();
          open(csAttrName);
          state = csAttrName;
        }
        sink.Put(' ');
        plainTail = 0;
        break;
      case '"':
        if (!script && state == csAttrValue && i > 0 && in[i - 1] == '=') {
          state = csQuotedValue;
        } else if (!script && state == csQuotedValue) {
          state = csAttrValue;
        }
        sink.Put(c);
        ++plainTail;
        break;
      case '&':
        if (!script && state == csText) {
          close();
          open(csEntity);
          state = csEntity;
        }
        sink.Put('&');
        plainTail = 0;
        break;
      case ';':
        sink.Put(';');
        ++plainTail;
        if (!script && state == csEntity) {
          close();
          open(csText);
          state = csText;
        }
        break;
      case '=':
        if (!script && state == csAttrName) {
          close();
          open(csOperator);
          sink.Put('=');
          close();
          open(csAttrValue);
          state = csAttrValue;
        } else {
          sink.Put('=');
          ++plainTail;
        }
        break;
      case '?':
        if (!script && (state == csAttrName || state == csAttrValue) && at(i + 1) == '>') {
          close();
          open(csTagName);
          state = csTagName;
        }
        sink.Put('?');
        ++plainTail;
        break;
      case '>':
        if (!script && (state == csTagName || state == csAttrName || state == csAttrValue)) {
          close();
          open(csTagDelim);
          delimiter(">");
          close();
          open(csText);
          state = csText;
        } else if (script && i > 0 && (in[i - 1] == '%' || in[i - 1] == '?')) {
          // The "%" or "?" joins the closing delimiter when it was copied
          // into the script; after "<%>" it belongs to the opening one.
          const bool joins = plainTail >= 1;
          if (joins) sink.Unput(1);
          close();
          open(csScriptDelim);
          delimiter(joins ? std::string_view(in.data() + i - 1, 2) : std::string_view(">"));
          close();
          open(state);
          script = false;
        } else if (state == csCommentDelim && i > 1 && in[i - 1] == '-' && in[i - 2] == '-') {
          // As above: only dashes copied into the comment are taken back,
          // so "<!-->" keeps its opening delimiter whole.
          const int taken = std::min(plainTail, 2);
          if (taken > 0) sink.Unput(taken);
          close();
          open(csCommentDelim);
          delimiter(std::string_view("-->").substr(static_cast<std::size_t>(2 - taken)));
          close();
          open(csText);
          state = csText;
        } else {
          sink.Put('>');
          ++plainTail;
        }
        break;
      case '<': {
        int marker = -1;
        for (int k = 0; k < 3 && marker < 0; ++k) {
          if (startsWith(i, kMarkerForms[k]->instruction)) marker = k;
        }
        if (marker >= 0) {
          sink.Marker(marker);
          plainTail = 0;
          step = kMarkerForms[marker]->instruction.size();
        } else if (script) {
          sink.Put('<');
          plainTail = 0;
        } else if (at(i + 1) == '%' || (at(i + 1) == '?' && at(i + 2) == ' ') || startsWith(i + 1, "?php ")) {
          step = at(i + 1) == '%' || at(i + 2) == ' ' ? 2 : 5;
          close();
          open(csScriptDelim);
          delimiter(in.substr(i, step));
          close();
          open(csScript);
          script = true;
        } else if (startsWith(i + 1, "?xml ")) {
          close();
          open(csTagDelim, SpanId::kXmlDec);
          delimiter("<");
          close();
          open(csTagName);
          state = csTagName;
        } else if (startsWith(i + 1, "!--")) {
          close();
          open(csCommentDelim);
          delimiter("<!--");
          close();
          open(csComment);
          state = csCommentDelim;
          step = 4;
        } else {
          close();
          open(csTagDelim, at(i + 1) == '/' ? SpanId::kEndTag : SpanId::kNone);
          delimiter("<");
          close();
          open(csTagName);
          state = csTagName;
        }
        break;
      }
      default:
        sink.Put(c);
        ++plainTail;
        break;
    }
    i += step;
    // A line starts with nothing to take back: plainTail is 0 there.
    if (c == '\n' && sink.LineStart(i, state, script)) return;
  }
  while (next < pending.size()) *pending[next++].second = sink.Size();
  sink.Close();
}

// Writes the coloured HTML.
class HtmlSink {
 public:
  explicit HtmlSink(std::string& out) : out_(out) {}

  void Open(int tokenClass, SpanId id) {
    switch (id) {
      case SpanId::kFirstPos: out_ += "<SPAN CLASS='csText' ID='firstPos'>"; return;
      case SpanId::kXmlDec: out_ += "<SPAN CLASS='csTagDelim' ID='xmlDec'>"; return;
      case SpanId::kEndTag: out_ += "<SPAN ID='endTag' CLASS='csTagDelim'>"; return;
      case SpanId::kNone: break;
    }
    out_ += "<SPAN CLASS='";
    out_ += kClassNames[tokenClass == csQuotedValue ? csAttrValue : tokenClass];
    out_ += "'>";
  }
  void Close() { out_ += "</SPAN>"; }
  void Put(char c) {
    switch (c) {
      case ' ': out_ += "&nbsp;"; return;
      case '&': out_ += "&amp;"; return;
      case '<': out_ += "&lt;"; return;
      default: out_ += c; return;
    }
  }
  void Unput(int count) { out_.resize(out_.size() - static_cast<std::size_t>(count)); }
  void Delimiter(std::string_view text) {
    for (const char c : text) {
      if (c == '<') {
        out_ += "&lt;";
      } else if (c == '>') {
        out_ += "&gt;";
      } else {
        out_ += c;
      }
    }
  }
  void Tab() { out_ += "<SPAN CLASS='csTab'>&nbsp;&nbsp;&nbsp;&nbsp;</SPAN>"; }
  void LineBreak() { out_ += "<BR>"; }
  void Marker(int kind) { out_ += kMarkerForms[kind]->hidden; }
  long Size() const { return 0; }
  bool LineStart(std::size_t, int, bool) { return false; }

 private:
  std::string& out_;
};

// Writes the editor's text, the token runs and the line starts. A sink that
// tokenizes again from a line writes the text from there (`textBase`), its
// runs from the one open there (`runBase`), and offsets as in the whole text.
class RunSink {
 public:
  using Stop = std::function<bool(const TokenLine&)>;

  explicit RunSink(CTokenizedSource& out, std::int32_t textBase = 0, std::int32_t runBase = 0, Stop stop = {})
      : out_(out), textBase_(textBase), runBase_(runBase), stop_(std::move(stop)) {}

  void Open(int tokenClass, SpanId id) {
    const auto at = static_cast<std::int32_t>(Size());
    out_.runs.push_back({at, at, static_cast<TokenClass>(tokenClass == csQuotedValue ? csAttrValue : tokenClass), id});
  }
  void Close() { out_.runs.back().end = static_cast<std::int32_t>(Size()); }
  void Put(char c) { out_.text += c; }
  void Unput(int count) { out_.text.resize(out_.text.size() - static_cast<std::size_t>(count)); }
  void Delimiter(std::string_view text) { out_.text += text; }
  // A tab stays a tab: the editor shows it four columns wide, and the page
  // keeps it.
  void Tab() { out_.text += '\t'; }
  void LineBreak() { out_.text += '\n'; }
  void Marker(int kind) {
    const long at = Size();
    if (kind == kCaret) {
      if (out_.caret < 0) out_.caret = at;
    } else if (kind == kStart) {
      if (out_.selStart < 0) out_.selStart = at;
    } else if (out_.selEnd < 0) {
      out_.selEnd = at;
    }
  }
  long Size() const { return textBase_ + static_cast<long>(out_.text.size()); }
  bool LineStart(std::size_t input, int state, bool script) {
    const TokenLine line{static_cast<std::int32_t>(input), static_cast<std::int32_t>(Size()),
                         runBase_ + static_cast<std::int32_t>(out_.runs.size()) - 1, static_cast<std::uint8_t>(state),
                         script};
    if (stop_ && stop_(line)) return true;
    out_.lines.push_back(line);
    return false;
  }

 private:
  CTokenizedSource& out_;
  std::int32_t textBase_;
  std::int32_t runBase_;
  Stop stop_;
};

// The whole of a prepared mark-up tokenized.
CTokenizedSource TokenizePrepared(std::string_view in, std::span<long> positions) {
  CTokenizedSource out;
  out.text.reserve(in.size());
  // Mark-up opens a run every three or four bytes: one allocation up front
  // spares a large page the copies of a growing vector.
  out.runs.reserve(in.size() / 3 + 4);
  out.lines.push_back({});  // the first line: text, in the first run
  RunSink sink(out);
  RunTokenizer(in, sink, positions);
  out.input.assign(in);
  return out;
}

// True when no marker instruction stands twice in `in`: only then is a
// marker's place told by the part of the text that holds it.
bool AtMostOneOfEachMarker(std::string_view in) {
  constexpr std::string_view kName = "ZORVEKTELLMAR_";
  std::array<int, 3> counts{};
  for (std::size_t at = in.find(kName); at != std::string_view::npos; at = in.find(kName, at + 1)) {
    if (at < 2) continue;
    for (std::size_t k = 0; k < kMarkerForms.size(); ++k) {
      if (in.substr(at - 2).starts_with(kMarkerForms[k]->instruction) && ++counts[k] > 1) return false;
    }
  }
  return true;
}

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kSoftHyphen = "\xC2\xAD";

}  // namespace

std::string_view TokenClassName(int tokenClass) {
  return tokenClass >= 0 && tokenClass < kTokenClassCount ? kClassNames[tokenClass] : std::string_view();
}

bool PrepareSourceText(std::string_view markup, std::string& out, std::span<long> positions) {
  // Looked for with memchr: most pages hold none of them, and a long page is
  // prepared at every commit.
  std::size_t nextReturn = 0;
  const auto special = [&nextReturn](std::string_view text, std::size_t from) {
    if (nextReturn != std::string_view::npos && nextReturn < from) nextReturn = from;
    if (nextReturn == from) {
      const void* cr = from < text.size() ? std::memchr(text.data() + from, '\r', text.size() - from) : nullptr;
      nextReturn = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - text.data()) : std::string_view::npos;
    }
    const std::size_t limit = std::min(nextReturn, text.size());
    for (std::size_t i = from; i < limit;) {
      const void* lead = std::memchr(text.data() + i, '\xC2', limit - i);
      if (lead == nullptr) break;
      i = static_cast<std::size_t>(static_cast<const char*>(lead) - text.data());
      if (i + 1 < text.size() && (text[i + 1] == '\xA0' || text[i + 1] == '\xAD')) return i;
      ++i;
    }
    return nextReturn;
  };
  std::size_t found = special(markup, 0);
  if (found == std::string_view::npos) return false;
  out.clear();
  out.reserve(markup.size() + markup.size() / 16);
  std::vector<long> moved(positions.begin(), positions.end());
  std::size_t from = 0;
  while (found != std::string_view::npos) {
    out.append(markup.substr(from, found - from));
    std::size_t length = 1;
    std::string_view with;
    if (markup[found] != '\r') {
      length = 2;
      with = markup.substr(found, 2) == kNoBreakSpace ? std::string_view("&nbsp;") : std::string_view("&shy;");
    }
    const long grown = static_cast<long>(with.size()) - static_cast<long>(length);
    for (std::size_t k = 0; k < positions.size(); ++k) {
      if (positions[k] > static_cast<long>(found))
        moved[k] += positions[k] >= static_cast<long>(found + length) ? grown : static_cast<long>(found) - positions[k];
    }
    out.append(with);
    from = found + length;
    found = special(markup, from);
  }
  out.append(markup.substr(from));
  std::copy(moved.begin(), moved.end(), positions.begin());
  return true;
}

CTokenizedSource TokenizeMarkup(std::string_view markup, std::span<long> positions) {
  std::string prepared;
  const std::string_view in = PrepareSourceText(markup, prepared, positions) ? std::string_view(prepared) : markup;
  return TokenizePrepared(in, positions);
}

std::optional<TokenEdit> RetokenizeMarkup(CTokenizedSource& source, std::string_view markup) {
  std::string prepared;
  const std::string_view in = PrepareSourceText(markup, prepared, {}) ? std::string_view(prepared) : markup;
  const std::string_view old = source.input;
  if (source.lines.empty() || !AtMostOneOfEachMarker(old) || !AtMostOneOfEachMarker(in)) {
    source = TokenizePrepared(in, {});
    return std::nullopt;
  }
  const tellmar::TextChange change = tellmar::FindTextChange(old, in);
  const std::size_t prefix = change.prefix;
  const std::size_t suffix = change.suffix;
  if (prefix == old.size() && prefix == in.size()) return TokenEdit{};
  // Something moved far (a card dragged past many others): its removal and
  // its insertion are tokenized each at its place, not the stretch between.
  constexpr std::size_t kLongStretch = 2048;
  if (const auto stretch = tellmar::FindSharedStretch(old, in, change, kLongStretch)) {
    RetokenizeMarkup(source, tellmar::MidwayText(old, in, *stretch));
    RetokenizeMarkup(source, in);
    return std::nullopt;
  }

  // From the start of the line of the first change: the text before it is
  // the same, and no token looks past a line break.
  const auto byInput = [](std::size_t at, const TokenLine& line) { return at < static_cast<std::size_t>(line.input); };
  const auto first = static_cast<std::size_t>(
      std::upper_bound(source.lines.begin(), source.lines.end(), prefix, byInput) - source.lines.begin() - 1);
  const TokenLine from = source.lines[first];
  // Up to a line start in the unchanged end where the state is as it was
  // there: from there on everything is as it was, moved.
  const std::size_t unchanged = in.size() - suffix;
  const auto movedInput = static_cast<std::ptrdiff_t>(in.size()) - static_cast<std::ptrdiff_t>(old.size());
  std::optional<std::size_t> stop;
  TokenLine stopLine;
  CTokenizedSource middle;
  middle.runs.push_back(source.runs[static_cast<std::size_t>(from.run)]);
  RunSink sink(middle, from.text, from.run, [&](const TokenLine& line) {
    if (static_cast<std::size_t>(line.input) < unchanged) return false;
    const std::ptrdiff_t was = line.input - movedInput;
    const auto it = std::lower_bound(source.lines.begin(), source.lines.end(), was,
                                     [](const TokenLine& l, std::ptrdiff_t at) { return l.input < at; });
    if (it == source.lines.end() || it->input != was || it->state != line.state || it->script != line.script) {
      return false;
    }
    const TokenRun& open = source.runs[static_cast<std::size_t>(it->run)];
    if (open.tokenClass != middle.runs.back().tokenClass || open.id != middle.runs.back().id) return false;
    stop = static_cast<std::size_t>(it - source.lines.begin());
    stopLine = line;
    return true;
  });
  RunTokenizer(in, sink, {}, &from);

  const TokenLine oldStop = stop ? source.lines[*stop] : TokenLine{};
  const std::int32_t movedText = stop ? stopLine.text - oldStop.text : 0;
  // Each marker stands once at most: in the text kept before the change, in
  // the part tokenized again, or in the moved end.
  const auto marker = [&](long was, long now) {
    if (was >= 0 && was < from.text) return was;
    if (now >= 0) return now;
    return stop && was >= oldStop.text ? was + movedText : -1L;
  };
  source.caret = marker(source.caret, middle.caret);
  source.selStart = marker(source.selStart, middle.selStart);
  source.selEnd = marker(source.selEnd, middle.selEnd);

  // The bytes that changed, inside the lines tokenized again: what an editor
  // showing the old text replaces.
  const std::size_t oldEnd = stop ? static_cast<std::size_t>(oldStop.text) : source.text.size();
  const tellmar::TextChange bytes = tellmar::FindTextChange(
      std::string_view(source.text).substr(static_cast<std::size_t>(from.text), oldEnd - from.text), middle.text);
  TokenEdit edit;
  edit.from = from.text + static_cast<long>(bytes.prefix);
  edit.removed = static_cast<long>(oldEnd - from.text - bytes.prefix - bytes.suffix);
  edit.inserted = static_cast<long>(middle.text.size() - bytes.prefix - bytes.suffix);
  edit.restyleFrom = from.text;
  edit.restyleTo = from.text + static_cast<long>(middle.text.size());

  const auto runAt = source.runs.begin() + from.run;
  const auto lineAfter = source.lines.begin() + static_cast<std::ptrdiff_t>(first) + 1;
  if (!stop) {
    source.text.resize(static_cast<std::size_t>(from.text));
    source.text += middle.text;
    source.runs.erase(runAt, source.runs.end());
    source.runs.insert(source.runs.end(), middle.runs.begin(), middle.runs.end());
    source.lines.erase(lineAfter, source.lines.end());
    source.lines.insert(source.lines.end(), middle.lines.begin(), middle.lines.end());
  } else {
    const std::int32_t movedRun = stopLine.run - oldStop.run;
    middle.runs.back().end = source.runs[static_cast<std::size_t>(oldStop.run)].end + movedText;
    source.text.replace(static_cast<std::size_t>(from.text), static_cast<std::size_t>(oldStop.text - from.text),
                        middle.text);
    source.runs.erase(runAt, source.runs.begin() + oldStop.run + 1);
    const auto tailRuns = source.runs.insert(source.runs.begin() + from.run, middle.runs.begin(), middle.runs.end()) +
                          static_cast<std::ptrdiff_t>(middle.runs.size());
    for (auto it = tailRuns; it != source.runs.end(); ++it) {
      it->start += movedText;
      it->end += movedText;
    }
    const auto kept = source.lines.erase(lineAfter, source.lines.begin() + static_cast<std::ptrdiff_t>(*stop));
    const auto tailLines = source.lines.insert(kept, middle.lines.begin(), middle.lines.end()) +
                           static_cast<std::ptrdiff_t>(middle.lines.size());
    for (auto it = tailLines; it != source.lines.end(); ++it) {
      it->input += static_cast<std::int32_t>(movedInput);
      it->text += movedText;
      it->run += movedRun;
    }
  }
  source.input.assign(in);
  return edit;
}

std::string ColorizeMarkup(std::string_view markup, std::string_view styleBlock, bool fragment) {
  std::string prepared;
  const std::string_view in = PrepareSourceText(markup, prepared, {}) ? std::string_view(prepared) : markup;
  std::string html;
  html.reserve(in.size() * 4 + 512);
  if (!fragment) {
    html += "<HTML>\n<HEAD>\n";
    html += styleBlock;
    html += "</HEAD>\n<BODY CONTENTEDITABLE='true' CLASS='csBody' NOWRAP='true'>\n";
  }
  HtmlSink sink(html);
  RunTokenizer(in, sink, {});
  if (!fragment) html += "\n</BODY>\n</HTML>\n";
  return html;
}
