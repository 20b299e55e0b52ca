// Page files as bytes and as text: the character encoding and line-end style each page keeps.
#include "model/text/PageEncoding.h"

#include <iconv.h>
#include <strings.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/Utf8.h"
#include "model/text/SequenceMatch.h"

namespace {

using LineEnd = PageTextFormat::LineEnd;

enum class Builtin { kNone, kUtf8, kCp1252, kLatin1 };

bool NameIs(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* candidate : names) {
    if (strcasecmp(name.c_str(), candidate) == 0) return true;
  }
  return false;
}

Builtin BuiltinFor(const std::string& encoding) {
  if (NameIs(encoding, {"UTF-8", "UTF8"})) return Builtin::kUtf8;
  if (NameIs(encoding, {"windows-1252", "cp1252", "x-cp1252"})) return Builtin::kCp1252;
  if (NameIs(encoding, {"ISO-8859-1", "ISO_8859-1", "latin1", "l1", "ISO8859-1"})) return Builtin::kLatin1;
  return Builtin::kNone;
}

// windows-1252 (whose five undefined bytes stand for the C1 controls, so
// every byte of a page made on Windows survives a round trip) or ISO-8859-1.
bool DecodeSingleByte(std::string_view bytes, Builtin table, std::string& out) {
  out.clear();
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0) return false;
    tellmar::utf8::Append(out, table == Builtin::kCp1252 ? tellmar::utf8::FromWindows1252(b) : b);
  }
  return true;
}

std::string CharacterReference(char32_t cp) { return "&#" + std::to_string(static_cast<uint32_t>(cp)) + ";"; }

void EncodeSingleByte(std::string_view text, Builtin table, std::string& out) {
  for (std::size_t i = 0; i < text.size();) {
    const auto cp = static_cast<char32_t>(tellmar::utf8::Next(text, i));
    const int byte = table == Builtin::kCp1252 ? tellmar::utf8::ToWindows1252(cp)
                     : cp < 0x100              ? static_cast<int>(cp)
                                               : -1;
    if (byte >= 0) {
      out.push_back(static_cast<char>(byte));
    } else {
      out += CharacterReference(cp);
    }
  }
}

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle OpenIconv(const std::string& to, const std::string& from) {
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return IconvHandle();
  return IconvHandle(cd);
}

// Converts with iconv. `fallback`, when given, is called for a character the
// target cannot hold (the input then moves past it); without one such a
// character fails the conversion. False when the encoding is unknown or the
// input is not valid in it.
template <typename Fallback>
bool Convert(std::string_view input, const std::string& to, const std::string& from, std::string& out,
             Fallback fallback) {
  IconvHandle cd = OpenIconv(to, from);
  if (!cd) return false;
  out.clear();
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  std::array<char, 4096> block{};
  while (inLeft > 0) {
    char* outPtr = block.data();
    std::size_t outLeft = block.size();
    const std::size_t done = iconv(static_cast<iconv_t>(cd.get()), &in, &inLeft, &outPtr, &outLeft);
    out.append(block.data(), block.size() - outLeft);
    if (done != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (errno != EILSEQ || !fallback(in, inLeft, out)) return false;
  }
  char* outPtr = block.data();
  std::size_t outLeft = block.size();
  if (iconv(static_cast<iconv_t>(cd.get()), nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
    return false;
  }
  out.append(block.data(), block.size() - outLeft);
  return true;
}

bool Convert(std::string_view input, const std::string& to, const std::string& from, std::string& out) {
  return Convert(input, to, from, out, [](char*&, std::size_t&, std::string&) { return false; });
}

// The byte order mark of an encoding, in that encoding.
std::string ByteOrderMark(const std::string& encoding) {
  std::string mark;
  const std::string utf8Mark = "\xEF\xBB\xBF";
  if (BuiltinFor(encoding) == Builtin::kUtf8) return utf8Mark;
  if (!Convert(utf8Mark, encoding, "UTF-8", mark)) return {};
  return mark;
}

LineEnd DominantLineEnd(std::string_view text) {
  std::size_t crlf = 0, lf = 0, cr = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        ++crlf;
        ++i;
      } else {
        ++cr;
      }
    } else if (text[i] == '\n') {
      ++lf;
    }
  }
  if (crlf > 0 && crlf >= lf && crlf >= cr) return LineEnd::kCrLf;
  if (cr > lf) return LineEnd::kCr;
  return LineEnd::kLf;
}

std::string ToLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out.push_back(text[i]);
      continue;
    }
    out.push_back('\n');
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

std::string FromLf(const std::string& text, LineEnd lineEnd) {
  if (lineEnd == LineEnd::kLf) return text;
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c != '\n') {
      out.push_back(c);
    } else if (lineEnd == LineEnd::kCrLf) {
      out += "\r\n";
    } else {
      out.push_back('\r');
    }
  }
  return out;
}

struct Detected {
  std::string encoding;
  std::size_t markLength = 0;
};

// The encoding its first bytes give away: a byte order mark, or the "<?"
// of an XML declaration in UTF-16 without one.
Detected DetectFromBytes(std::string_view bytes) {
  auto starts = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
  using namespace std::string_view_literals;
  if (starts("\xEF\xBB\xBF"sv)) return {"UTF-8", 3};
  if (starts("\xFF\xFE\0\0"sv)) return {"UTF-32LE", 4};
  if (starts("\0\0\xFE\xFF"sv)) return {"UTF-32BE", 4};
  if (starts("\xFF\xFE"sv)) return {"UTF-16LE", 2};
  if (starts("\xFE\xFF"sv)) return {"UTF-16BE", 2};
  if (starts("<\0?\0"sv)) return {"UTF-16LE", 0};
  if (starts("\0<\0?"sv)) return {"UTF-16BE", 0};
  return {};
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// True when the encoding reads and writes the characters of markup (printable
// ASCII, tab and line ends) as the single bytes ASCII has for them: only then
// could its name have been read from the declaration, and only then does
// text written in it read back the same. UTF-7, EBCDIC and UTF-16 or UTF-32
// named in an 8-bit file are not. The backslash and the tilde are left out:
// Shift_JIS reads those two bytes as the yen sign and the overline.
bool IsAsciiCompatible(const std::string& encoding) {
  static const std::string markup = [] {
    std::string chars = "\t\n\r";
    for (char c = 0x20; c < 0x7F; ++c) {
      if (c != '\\' && c != '~') chars.push_back(c);
    }
    return chars;
  }();
  std::string decoded, encoded;
  return Convert(markup, "UTF-8", encoding, decoded) && decoded == markup &&
         Convert(markup, encoding, "UTF-8", encoded) && encoded == markup;
}

}  // namespace

std::string DeclaredEncoding(std::string_view text) {
  const std::string_view head = text.substr(0, 65536);
  std::size_t at = 0;
  for (;;) {
    at = head.find("<?xml", at);
    if (at == std::string_view::npos) return {};
    if (at + 5 < head.size() && IsBlank(head[at + 5])) break;
    at += 5;
  }
  const auto close = head.find("?>", at);
  if (close == std::string_view::npos) return {};
  const std::string_view declaration = head.substr(at, close - at);
  std::size_t i = declaration.find("encoding");
  if (i == std::string_view::npos) return {};
  i += 8;
  while (i < declaration.size() && IsBlank(declaration[i])) ++i;
  if (i >= declaration.size() || declaration[i] != '=') return {};
  ++i;
  while (i < declaration.size() && IsBlank(declaration[i])) ++i;
  if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return {};
  const auto end = declaration.find(declaration[i], i + 1);
  if (end == std::string_view::npos) return {};
  // Only a name as XML allows it: a letter, then letters, digits, '.', '_'
  // and '-'. Anything else names no encoding (and a line break in it would
  // not survive the page's own line ends).
  const std::string_view name = declaration.substr(i + 1, end - i - 1);
  auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (name.empty() || !isLetter(name[0])) return {};
  for (const char c : name) {
    if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '.' && c != '_' && c != '-') return {};
  }
  return std::string(name);
}

namespace {

// The bytes decoded, their line ends as they stand.
DWORD DecodeLines(std::string_view bytes, std::string& out, PageTextFormat& format) {
  PageTextFormat found;
  std::string decoded;
  const Detected detected = DetectFromBytes(bytes);
  if (!detected.encoding.empty()) {
    found.encoding = detected.encoding;
    found.byteOrderMark = detected.markLength > 0;
    const std::string_view body = bytes.substr(detected.markLength);
    if (BuiltinFor(found.encoding) == Builtin::kUtf8) {
      if (!tellmar::utf8::IsValid(body) || body.find('\0') != std::string_view::npos) return EILSEQ;
      decoded.assign(body);
    } else if (!Convert(body, "UTF-8", found.encoding, decoded)) {
      return EILSEQ;
    }
  } else {
    // The declaration is ASCII in every encoding read here.
    const std::string declared = DeclaredEncoding(bytes);
    const Builtin builtin = BuiltinFor(declared);
    bool done = false;
    if (builtin == Builtin::kCp1252 || builtin == Builtin::kLatin1) {
      if (!DecodeSingleByte(bytes, builtin, decoded)) return EILSEQ;
      found.encoding = builtin == Builtin::kCp1252 ? "windows-1252" : "ISO-8859-1";
      done = true;
    } else if (!declared.empty() && builtin == Builtin::kNone && IsAsciiCompatible(declared) &&
               bytes.find('\0') == std::string_view::npos && Convert(bytes, "UTF-8", declared, decoded)) {
      found.encoding = declared;
      done = true;
    }
    if (!done) {
      if (bytes.find('\0') != std::string_view::npos) return EILSEQ;
      if (tellmar::utf8::IsValid(bytes)) {
        decoded.assign(bytes);
        found.encoding = "UTF-8";
      } else {
        DecodeSingleByte(bytes, Builtin::kCp1252, decoded);
        found.encoding = "windows-1252";
      }
    }
  }
  found.lineEnd = DominantLineEnd(decoded);
  out = std::move(decoded);
  format = std::move(found);
  return 0;
}

DWORD Decode(std::string_view bytes, std::string& text, PageTextFormat& format) {
  std::string decoded;
  if (const DWORD error = DecodeLines(bytes, decoded, format); error != 0) return error;
  text = ToLf(decoded);
  return 0;
}

// A text's lines, each with the line end that closes it (empty for the last).
std::vector<std::pair<std::string_view, std::string_view>> Lines(std::string_view text) {
  std::vector<std::pair<std::string_view, std::string_view>> lines;
  std::size_t begin = 0;
  for (std::size_t i = text.find_first_of("\r\n"); i != std::string_view::npos; i = text.find_first_of("\r\n", begin)) {
    const std::size_t length = text.compare(i, 2, "\r\n") == 0 ? 2 : 1;
    lines.emplace_back(text.substr(begin, i - begin), text.substr(i, length));
    begin = i + length;
  }
  lines.emplace_back(text.substr(begin), std::string_view());
  return lines;
}

// The text with LF line ends written with those of the page it was decoded
// from: on a page whose line ends are of more than one kind, each line the
// page already held keeps its own, a line changed in place that of the line
// it replaces; new lines take the page's usual kind.
std::string WithLineEnds(const std::string& text, const PageTextFormat& format) {
  std::string decoded;
  PageTextFormat decodedFormat;
  if (!format.decodedFrom || DecodeLines(*format.decodedFrom, decoded, decodedFormat) != 0 ||
      !(decodedFormat == format)) {
    return FromLf(text, format.lineEnd);
  }
  const auto before = Lines(decoded);
  const std::string_view usual = format.lineEnd == LineEnd::kCrLf ? "\r\n"
                                 : format.lineEnd == LineEnd::kCr ? "\r"
                                                                  : "\n";
  const bool mixed = std::any_of(before.begin(), before.end(),
                                 [&](const auto& line) { return !line.second.empty() && line.second != usual; });
  if (!mixed) return FromLf(text, format.lineEnd);
  const auto after = Lines(text);
  std::vector<std::uint64_t> beforeKeys, afterKeys;
  for (const auto& line : before) beforeKeys.push_back(std::hash<std::string_view>()(line.first));
  for (const auto& line : after) afterKeys.push_back(std::hash<std::string_view>()(line.first));
  // A line kept keeps its line end, and so does a line moved; lines changed
  // in place take those of the lines they replace, in order; lines put in
  // take the usual one.
  std::vector<std::string_view> ends(after.size(), usual);
  auto pairs = MatchSequences(beforeKeys, afterKeys);
  std::vector<bool> beforeUsed(before.size(), false), afterSet(after.size(), false);
  const auto take = [&](std::size_t b, std::size_t a) {
    beforeUsed[b] = afterSet[a] = true;
    if (!before[b].second.empty()) ends[a] = before[b].second;
  };
  for (const auto& [b, a] : pairs) take(b, a);
  std::unordered_multimap<std::uint64_t, std::size_t> left;
  for (std::size_t b = 0; b < before.size(); ++b) {
    if (!beforeUsed[b]) left.emplace(beforeKeys[b], b);
  }
  for (std::size_t a = 0; a < after.size(); ++a) {
    if (afterSet[a]) continue;
    const auto found = left.find(afterKeys[a]);
    if (found == left.end()) continue;
    take(found->second, a);
    left.erase(found);
  }
  pairs.emplace_back(before.size(), after.size());
  std::size_t b0 = 0, a0 = 0;
  for (const auto& [b, a] : pairs) {
    for (std::size_t j = a0, i = b0; j < a; ++j) {
      while (i < b && beforeUsed[i]) ++i;
      if (afterSet[j] || i >= b) continue;
      take(i++, j);
    }
    b0 = b + 1;
    a0 = a + 1;
  }
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t k = 0; k < after.size(); ++k) {
    out += after[k].first;
    if (!after[k].second.empty()) out += ends[k];
  }
  return out;
}

// The text still reads as the bytes it was decoded from: line ends of more
// than one kind, or a stateful encoding's redundant shifts, would not come
// back from encoding it.
bool ReadsAsDecodedFrom(const std::string& text, const PageTextFormat& format) {
  if (!format.decodedFrom) return false;
  std::string decoded;
  PageTextFormat decodedFormat;
  return Decode(*format.decodedFrom, decoded, decodedFormat) == 0 && decodedFormat == format && decoded == text;
}

}  // namespace

DWORD DecodePageText(std::string_view bytes, std::string& text, PageTextFormat& format) {
  PageTextFormat found;
  if (const DWORD error = Decode(bytes, text, found); error != 0) return error;
  found.decodedFrom = std::make_shared<const std::string>(bytes);
  format = std::move(found);
  return 0;
}

DWORD EncodePageText(const std::string& text, const PageTextFormat& format, std::string& bytes) {
  if (!tellmar::utf8::IsValid(text)) return EILSEQ;
  if (ReadsAsDecodedFrom(text, format)) {
    bytes = *format.decodedFrom;
    return 0;
  }
  const std::string lines = WithLineEnds(text, format);
  std::string out;
  if (format.byteOrderMark) {
    out = ByteOrderMark(format.encoding);
    if (out.empty()) return EILSEQ;
  }
  const Builtin builtin = BuiltinFor(format.encoding);
  if (builtin == Builtin::kUtf8) {
    out += lines;
  } else if (builtin != Builtin::kNone) {
    EncodeSingleByte(lines, builtin, out);
  } else {
    std::string converted;
    // A character the encoding lacks becomes a character reference, written
    // in the encoding itself.
    auto reference = [&](char*& in, std::size_t& inLeft, std::string& done) {
      std::string_view rest(in, inLeft);
      std::size_t i = 0;
      const int32_t cp = tellmar::utf8::Next(rest, i);
      if (cp < 0) return false;
      std::string written;
      if (!Convert(CharacterReference(static_cast<char32_t>(cp)), format.encoding, "UTF-8", written)) return false;
      done += written;
      in += i;
      inLeft -= i;
      return true;
    };
    if (!Convert(lines, format.encoding, "UTF-8", converted, reference)) return EILSEQ;
    out += converted;
  }
  bytes = std::move(out);
  return 0;
}
