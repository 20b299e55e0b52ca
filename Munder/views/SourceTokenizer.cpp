// The source view's tokenizer: one state machine over the mark-up, written out as coloured HTML or as editor text with token runs.
#include "views/SourceTokenizer.h"

#include <algorithm>
#include <array>
#include <cstring>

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
template <class Sink>
void RunTokenizer(std::string_view in, Sink& sink, std::span<long> positions) {
  int state = csText;
  bool script = false;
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

  open(csText, SpanId::kFirstPos);
  std::size_t i = 0;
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

 private:
  std::string& out_;
};

// Writes the editor's text and the token runs.
class RunSink {
 public:
  explicit RunSink(CTokenizedSource& out) : out_(out) {}

  void Open(int tokenClass, SpanId id) {
    const auto at = static_cast<std::int32_t>(out_.text.size());
    out_.runs.push_back({at, at, static_cast<TokenClass>(tokenClass == csQuotedValue ? csAttrValue : tokenClass), id});
  }
  void Close() { out_.runs.back().end = static_cast<std::int32_t>(out_.text.size()); }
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
  long Size() const { return static_cast<long>(out_.text.size()); }

 private:
  CTokenizedSource& out_;
};

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kSoftHyphen = "\xC2\xAD";

}  // namespace

std::string_view TokenClassName(int tokenClass) {
  return tokenClass >= 0 && tokenClass < kTokenClassCount ? kClassNames[tokenClass] : std::string_view();
}

bool PrepareSourceText(std::string_view markup, std::string& out, std::span<long> positions) {
  const auto special = [](std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\r' || (c == '\xC2' && i + 1 < text.size() && (text[i + 1] == '\xA0' || text[i + 1] == '\xAD')))
        return i;
    }
    return std::string_view::npos;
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
  CTokenizedSource out;
  out.text.reserve(in.size());
  // Mark-up opens a run every three or four bytes: one allocation up front
  // spares a large page the copies of a growing vector.
  out.runs.reserve(in.size() / 3 + 4);
  RunSink sink(out);
  RunTokenizer(in, sink, positions);
  return out;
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
