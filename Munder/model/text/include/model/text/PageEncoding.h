// Page files as bytes and as text: the character encoding and line-end style each page keeps.
//
// Inside the program a page is UTF-8 text with LF line ends. At load the
// bytes are decoded (a byte order mark first, then the encoding its XML
// declaration names when that writes markup as ASCII does, then UTF-8 when
// the bytes are valid UTF-8, else windows-1252, the encoding of pages made
// on Windows) and the line-end style is recorded; at save the text goes back
// to the same encoding, byte order mark and line ends. A page read and
// written unchanged is the same file byte for byte, also where its line ends
// are of more than one kind or its encoding could write its text otherwise.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/WinTypes.h"

/// How a page file stores its text.
struct PageTextFormat {
  enum class LineEnd { kLf, kCrLf, kCr };

  PageTextFormat() = default;
  PageTextFormat(std::string encodingName, bool withByteOrderMark, LineEnd lineEndStyle)
      : encoding(std::move(encodingName)), byteOrderMark(withByteOrderMark), lineEnd(lineEndStyle) {}

  /// The encoding's name as the converter knows it ("UTF-8", "UTF-16LE",
  /// "windows-1252", "ISO-8859-1", ...).
  std::string encoding = "UTF-8";
  /// The file began with a byte order mark.
  bool byteOrderMark = false;
  LineEnd lineEnd = LineEnd::kLf;
  /// The bytes the text was decoded from (set by DecodePageText): a text
  /// that still reads as they do is written back as them. Not compared.
  std::shared_ptr<const std::string> decodedFrom;

  bool operator==(const PageTextFormat& other) const {
    return encoding == other.encoding && byteOrderMark == other.byteOrderMark && lineEnd == other.lineEnd;
  }
};

/// Decodes the bytes of a page file into UTF-8 text with LF line ends and
/// reports how the file stores its text. 0, or EILSEQ when the bytes are not
/// text in the encoding found (a NUL byte outside UTF-16 and UTF-32, a broken
/// UTF-16 sequence, bytes the declared encoding does not define). `text` and
/// `format` are untouched on failure.
DWORD DecodePageText(std::string_view bytes, std::string& text, PageTextFormat& format);

/// Encodes UTF-8 text (LF line ends) into the bytes of `format`. A character
/// the encoding cannot hold is written as a character reference "&#N;".
/// When `format` holds the bytes the text was decoded from and they still
/// decode to this text in this format, they are the result, unchanged.
/// 0, or EILSEQ when the text is not valid UTF-8 or the encoding is unknown.
DWORD EncodePageText(const std::string& text, const PageTextFormat& format, std::string& bytes);

/// The encoding named by the first XML declaration ("<?xml" and a blank)
/// within the first 64 KiB of `text` (server scripts may stand before it);
/// empty when there is none or it names none (what it names must be an
/// encoding name as XML writes one: a letter, then letters, digits, '.',
/// '_' and '-').
std::string DeclaredEncoding(std::string_view text);
