// MIME HTML archives: the parts of a multipart/related message, decoded, with the page's references made data: URLs.
#include "shell/MhtmlPage.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace {

// Turns a saved web archive into one HTML page that carries its own pictures and style data.
// MhtmlToPage cuts the message at its boundary, ReadPart decodes each section into a Part, and the
// first text/html part becomes the page. PageRewriter then copies that page and replaces
// references that name another part's location with base64 data, failing once the result would
// pass its limit. Input without a content type comes back unchanged, and a message that is not
// multipart yields its own body if that is HTML. The rewriter holds pointers into the vector of
// parts, which must not change while it works.
struct Part {
  std::string type;
  std::string encoding;
  std::string location;
  std::string body;
};

// Only ASCII letters change, whatever the locale, and the length stays the same. Parameter relies
// on this when it uses an offset found in the lowered text on the original.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The '\r' is included because ReadHeaders cuts lines at '\n', which leaves the first half of a
// CRLF ending on the line.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Splits headers (with folded lines) from the body at the first empty line.
std::vector<std::pair<std::string, std::string>> ReadHeaders(std::string_view text, std::string_view* body) {
  std::vector<std::pair<std::string, std::string>> headers;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(pos, end - pos));
    // Folding is judged on the raw text, since Trim has already removed the leading blank from the
    // line.
    const bool folded = pos < text.size() && (text[pos] == ' ' || text[pos] == '\t');
    // This may go one past the end when the last line has no '\n'; the body is then empty. On a
    // blank line it already points at the body.
    pos = end + 1;
    if (line.empty() && !folded) break;
    if (folded && !headers.empty()) {
      // A folded "multipart/related;" and " boundary=x" join to "multipart/related; boundary=x",
      // so Parameter can search one string.
      headers.back().second += " " + std::string(line);
      continue;
    }
    // Only the first colon separates name from value, so a URL in Content-Location keeps its own
    // colons. Lines without a colon are dropped.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    headers.emplace_back(Lower(std::string(Trim(line.substr(0, colon)))), std::string(Trim(line.substr(colon + 1))));
  }
  *body = pos < text.size() ? text.substr(pos) : std::string_view();
  return headers;
}

// The name must be given in lower case, as ReadHeaders stores it. The first match wins, and a
// missing header looks the same as an empty one.
std::string Header(const std::vector<std::pair<std::string, std::string>>& headers, const char* name) {
  for (const auto& [key, value] : headers) {
    if (key == name) return value;
  }
  return {};
}

// The name is matched without regard to case, but the value is cut from the original text, because
// a boundary has to match the body exactly.
std::string Parameter(const std::string& value, const char* name) {
  const std::string lowered = Lower(value);
  const std::size_t at = lowered.find(std::string(name) + "=");
  if (at == std::string::npos) return {};
  std::size_t start = at + std::string(name).size() + 1;
  if (start < value.size() && value[start] == '"') {
    // A quoted value may contain spaces and semicolons; if the closing quote is missing, the rest
    // of the header is taken.
    const std::size_t close = value.find('"', start + 1);
    return value.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
  }
  const std::size_t end = value.find_first_of("; \t", start);
  return value.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Returns -1 for anything that is not a hex digit, which lets the caller test a digit before using
// it.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DecodeQuotedPrintable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=') {
      out += text[i];
    } else if (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r')) {
      i += text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n' ? 2 : 1;  // soft line break
    } else if (i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      // For "=3D" this is 3 * 16 + 13 = 61, the equals sign itself.
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      // A malformed escape is kept as written: the '=' is copied here and the characters after it
      // are handled in the next rounds.
      out += '=';
    }
  }
  return out;
}

// Characters outside the alphabet, including line breaks and the '=' padding, are skipped, and
// bits left over at the end that do not fill a byte are dropped.
std::string DecodeBase64(std::string_view text) {
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else continue;
    // Old bits may run off the top of the unsigned buffer, which is harmless, as only the lowest
    // bits are read.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // For "TW" the values 19 and 22 give 12 bits, 1238; shifting by the 4 spare bits leaves 77,
      // the letter M.
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

std::string EncodeBase64(std::string_view bytes) {
  static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts keep bytes from 0x80 up from turning negative and spoiling the bits of their
    // neighbours.
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += {table[n >> 18], table[(n >> 12) & 63], table[(n >> 6) & 63], table[n & 63]};
  }
  // One byte is left over: "M" is 77, which gives the indexes 19 and 16 and so "TQ==". Two
  // left-over bytes give three characters and one '='.
  if (i + 1 == bytes.size()) {
    const unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    out += {table[n >> 18], table[(n >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += {table[n >> 18], table[(n >> 12) & 63], table[(n >> 6) & 63], '='};
  }
  return out;
}

Part ReadPart(std::string_view text) {
  std::string_view body;
  const auto headers = ReadHeaders(text, &body);
  Part part;
  const std::string type = Header(headers, "content-type");
  // Parameters are cut off, so "text/html; charset=utf-8" compares equal to "text/html" later.
  part.type = Lower(type.substr(0, type.find(';')));
  part.encoding = Lower(Header(headers, "content-transfer-encoding"));
  part.location = Header(headers, "content-location");
  // Only these two encodings are decoded; with any other value, or none, the body is copied byte
  // for byte.
  if (part.encoding == "quoted-printable") part.body = DecodeQuotedPrintable(body);
  else if (part.encoding == "base64") part.body = DecodeBase64(body);
  else part.body = std::string(body);
  return part;
}

// An attribute value or CSS url() as written may escape '&'; a location never does.
std::string DecodeAmpersands(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 5, "&amp;") == 0) {
      out += '&';
      // With the loop's own step this passes all five characters. The result is not scanned again,
      // so "&amp;amp;" becomes "&amp;" and not "&".
      i += 4;
    } else if (text.compare(i, 5, "&#38;") == 0) {
      out += '&';
      i += 4;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The position is checked first because the unsigned subtraction would wrap if it lay past the
// end.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  return at <= text.size() && text.size() - at >= prefix.size() &&
         strncasecmp(text.data() + at, prefix.data(), prefix.size()) == 0;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Copies the page, putting a part's data: URL where a whole URL reference (an attribute
// value, a CSS url()) names that part's location, and nowhere else. The page built may grow
// to `limit` bytes; past that it is refused.
class PageRewriter {
 public:
  PageRewriter(const std::vector<Part>& parts, const Part& page, std::size_t limit) : limit_(limit) {
    for (const Part& part : parts) {
      // The page is recognised by its address, so it must be an element of parts and not a copy.
      // Leaving it out keeps a page that refers to itself from being embedded in itself.
      if (&part == &page || part.location.empty()) continue;
      locations_.emplace(part.location, &part);  // the first part of a location wins
    }
  }

  // Copies plain text itself and hands each '<' to Markup, which always moves on by at least one
  // character, so the loop ends. FALSE means the limit was passed and the output is incomplete.
  bool Rewrite(std::string_view html) {
    std::size_t pos = 0;
    while (pos < html.size() && !tooLarge_) {
      const std::size_t open = html.find('<', pos);
      if (open == std::string_view::npos) break;
      Emit(html.substr(pos, open - pos));
      pos = Markup(html, open);
    }
    if (pos < html.size()) Emit(html.substr(pos));
    return !tooLarge_;
  }

  // Moves the result out, so it is to be called once, after Rewrite has returned true.
  std::string Take() { return std::move(out_); }

 private:
  // One piece of mark-up at `open` (a '<'); returns where the text after it starts.
  std::size_t Markup(std::string_view html, std::size_t open) {
    // Copies a construct whole, without looking for references in it; if its end is missing, it
    // runs to the end of the page.
    auto through = [&](std::string_view close, std::size_t from) {
      const std::size_t at = html.find(close, from);
      const std::size_t end = at == std::string_view::npos ? html.size() : at + close.size();
      Emit(html.substr(open, end - open));
      return end;
    };
    if (html.compare(open, 4, "<!--") == 0) return through("-->", open + 4);
    const char next = open + 1 < html.size() ? html[open + 1] : '\0';
    if (next == '!' || next == '?' || next == '/') return through(">", open + 1);
    // A '<' with no letter after it is plain text, as in "a < b". At the end of the page next is
    // '\0' and lands here too.
    if (!std::isalpha(static_cast<unsigned char>(next))) {
      Emit(html.substr(open, 1));
      return open + 1;
    }
    std::size_t pos = open + 1;
    while (pos < html.size() && !IsSpace(html[pos]) && html[pos] != '>' && html[pos] != '/') ++pos;
    const std::string name = Lower(std::string(html.substr(open + 1, pos - open - 1)));
    Emit(html.substr(open, pos - open));
    pos = Attributes(html, pos);
    // Raw text: a style sheet's url()s count, a script's text never does.
    if (name == "style" || name == "script") {
      std::size_t end = pos;
      // The closing tag is matched without regard to case and left unread, so the next call of
      // Markup copies it. Without one the raw text runs to the end of the page.
      while (end < html.size() && !StartsWithNoCase(html, end, "</" + name)) {
        end = html.find('<', end + 1);
        if (end == std::string_view::npos) end = html.size();
      }
      if (name == "style") {
        Css(html.substr(pos, end - pos));
      } else {
        Emit(html.substr(pos, end - pos));
      }
      pos = end;
    }
    return pos;
  }

  // The attributes of a start tag from `pos` through its '>'.
  std::size_t Attributes(std::string_view html, std::size_t pos) {
    while (pos < html.size() && !tooLarge_) {
      // Copying starts here, before the blanks, so the original spacing reaches the output
      // unchanged.
      const std::size_t start = pos;
      while (pos < html.size() && (IsSpace(html[pos]) || html[pos] == '/')) ++pos;
      if (pos >= html.size() || html[pos] == '>') {
        const std::size_t end = pos < html.size() ? pos + 1 : pos;
        Emit(html.substr(start, end - start));
        return end;
      }
      const std::size_t nameStart = pos;
      while (pos < html.size() && !IsSpace(html[pos]) && html[pos] != '=' && html[pos] != '>' && html[pos] != '/')
        ++pos;
      const std::string name = Lower(std::string(html.substr(nameStart, pos - nameStart)));
      std::size_t look = pos;
      while (look < html.size() && IsSpace(html[look])) ++look;
      // An attribute without a value, such as "checked", is copied as it stands; pos stays before
      // the blanks skipped by look, and the next round copies those.
      if (look >= html.size() || html[look] != '=') {
        Emit(html.substr(start, pos - start));
        continue;
      }
      ++look;
      while (look < html.size() && IsSpace(html[look])) ++look;
      std::size_t valueStart = look;
      std::size_t valueEnd;
      std::size_t after;
      if (look < html.size() && (html[look] == '"' || html[look] == '\'')) {
        valueStart = look + 1;
        valueEnd = html.find(html[look], valueStart);
        if (valueEnd == std::string_view::npos) valueEnd = html.size();
        // The closing quote is included in what follows the value. When it is missing, valueEnd is
        // already the end of the page and must not be passed.
        after = std::min(valueEnd + 1, html.size());
      } else {
        // An unquoted value ends at white space or '>', but not at '/', which is common inside a
        // URL.
        valueEnd = look;
        while (valueEnd < html.size() && !IsSpace(html[valueEnd]) && html[valueEnd] != '>') ++valueEnd;
        after = valueEnd;
      }
      Emit(html.substr(start, valueStart - start));
      const std::string_view value = html.substr(valueStart, valueEnd - valueStart);
      if (name == "style") {
        Css(value);
      } else {
        // Attributes are not picked by name: Reference changes a value only if the whole of it
        // names a part.
        Reference(value);
      }
      Emit(html.substr(valueEnd, after - valueEnd));
      pos = after;
    }
    return pos;
  }

  // CSS text: each url() whose value is a part's location becomes that part's data.
  void Css(std::string_view css) {
    // Marks the first character not yet copied. Each round copies up to the URL, and the closing
    // quote or bracket goes out with the next piece.
    std::size_t pos = 0;
    while (!tooLarge_) {
      std::size_t at = pos;
      while (at < css.size() && !StartsWithNoCase(css, at, "url(")) ++at;
      if (at >= css.size()) break;
      std::size_t valueStart = at + 4;
      while (valueStart < css.size() && IsSpace(css[valueStart])) ++valueStart;
      std::size_t valueEnd;
      if (valueStart < css.size() && (css[valueStart] == '"' || css[valueStart] == '\'')) {
        const char quote = css[valueStart++];
        valueEnd = css.find(quote, valueStart);
      } else {
        valueEnd = css.find(')', valueStart);
        while (valueEnd != std::string_view::npos && valueEnd > valueStart && IsSpace(css[valueEnd - 1])) --valueEnd;
      }
      // An unterminated url() ends the search, and the rest from pos is copied as written.
      if (valueEnd == std::string_view::npos) break;
      Emit(css.substr(pos, valueStart - pos));
      Reference(css.substr(valueStart, valueEnd - valueStart));
      pos = valueEnd;
    }
    Emit(css.substr(std::min(pos, css.size())));
  }

  // A whole URL reference: a part's data when it names one, else as written.
  void Reference(std::string_view value) {
    // Blanks are ignored for the lookup only; a value that names no part is copied with them.
    const std::string_view url = Trim(value);
    auto found = locations_.find(std::string(url));
    // The text as written is tried first, then with its ampersands decoded, so "a?x=1&amp;y=2"
    // finds the part located at "a?x=1&y=2".
    if (found == locations_.end() && url.find('&') != std::string_view::npos)
      found = locations_.find(DecodeAmpersands(url));
    if (found == locations_.end()) {
      Emit(value);
      return;
    }
    const Part& part = *found->second;
    // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    const std::size_t encoded = (part.body.size() + 2) / 3 * 4;
    // The size is checked before encoding, so an oversized picture is never built. The 5 and 8 are
    // the lengths of "data:" and ";base64,".
    if (!Fits(5 + part.type.size() + 8 + encoded)) return;
    out_ += "data:" + part.type + ";base64,";
    out_ += EncodeBase64(part.body);
  }

  void Emit(std::string_view text) {
    if (Fits(text.size())) out_ += text;
  }

  bool Fits(std::size_t more) {
    // The subtraction cannot wrap, because out_ grows only after this test has passed. Once set,
    // tooLarge_ stays set and refuses even short pieces.
    if (tooLarge_ || more > limit_ - out_.size()) {
      tooLarge_ = true;
      return false;
    }
    return true;
  }

  std::map<std::string, const Part*, std::less<>> locations_;
  std::size_t limit_;
  std::string out_;
  bool tooLarge_ = false;
};

}  // namespace

tellmar::Result<std::string> MhtmlToPage(std::string_view archive) {
  std::string_view body;
  const auto headers = ReadHeaders(archive, &body);
  const std::string type = Header(headers, "content-type");
  // Some header is not proof of an archive, since any line of HTML with a colon in it is read as
  // one; the content type decides.
  if (headers.empty() || type.empty()) return std::string(archive);  // a plain page
  const auto noPage = [] { return tellmar::Status::Error(tellmar::ErrorKind::NotFound, "The archive holds no page."); };
  const std::string boundary = Parameter(type, "boundary");
  if (Lower(type).rfind("multipart/", 0) != 0 || boundary.empty()) {
    // The whole message is read again as one part, so its own transfer encoding is decoded as
    // well.
    Part single = ReadPart(archive);
    if (single.type != "text/html") return noPage();
    return std::move(single.body);
  }
  std::vector<Part> parts;
  const std::string marker = "--" + boundary;
  // Whatever stands before the first marker is skipped.
  std::size_t at = body.find(marker);
  while (at != std::string_view::npos) {
    std::size_t start = at + marker.size();
    if (body.substr(start, 2) == "--") break;  // the closing marker
    // The rest of the marker's line is passed over, so the part begins with its own headers.
    start = body.find('\n', start);
    if (start == std::string_view::npos) break;
    ++start;
    const std::size_t next = body.find(marker, start);
    // Without a further marker, as in an archive that was cut short, the last part runs to the
    // end.
    std::string_view part = body.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
    // The line break before a boundary belongs to the boundary, not to the part's content.
    if (next != std::string_view::npos && part.ends_with('\n')) part.remove_suffix(part.ends_with("\r\n") ? 2 : 1);
    parts.push_back(ReadPart(part));
    at = next;
  }
  for (const Part& page : parts) {
    if (page.type != "text/html") continue;
    // The limit grows with the archive: one picture named many times is embedded each time, so a
    // small file could otherwise swell without bound.
    PageRewriter rewriter(parts, page, kMhtmlMaxGrowth * archive.size());
    if (!rewriter.Rewrite(page.body)) {
      return tellmar::Status::Error(tellmar::ErrorKind::Invalid,
                                    "The page is not shown: with its pictures in place it would be more than " +
                                        std::to_string(kMhtmlMaxGrowth) + " times the size of its file (" +
                                        std::to_string(archive.size()) + " bytes).");
    }
    return rewriter.Take();
  }
  return noPage();
}
