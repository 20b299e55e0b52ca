/*
 * Turns a VARIANT into JSON text and JSON text back into a VARIANT. Writing is a switch on the
 * variant's type that ends in a quoted string, a number or a bare word. Reading is a recursive
 * descent over one text view with a single cursor, and each step leaves the cursor just past what
 * it accepted. Objects and arrays are checked in full but not taken apart: their source text
 * becomes the value, so writing such a value again gives a quoted string.
 */
#include "com/VariantJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <optional>

#include "base/Utf8.h"

namespace tellmar::com {
namespace {

void AppendQuoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the control
    // character test below.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

template <class T>
std::string Number(T value) {
  if constexpr (std::is_floating_point_v<T>) {
    // JSON has no spelling for NaN or the infinities.
    if (!std::isfinite(value)) return "null";
  }
  // Room to spare: the shortest exact form of a double takes at most 24 characters, a 64-bit
  // integer at most 20.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// One JSON value read from the front of a text, with the nesting depth allowed.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // The one value of the whole text (white space around it allowed), or none.
  std::optional<Variant> ReadDocument() {
    SkipSpace();
    std::optional<Variant> value = ReadValue(0);
    SkipSpace();
    if (!value || pos_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  // Bounds the recursion, and so the stack, on deeply nested input. The outermost bracket has
  // depth 0, so 256 levels pass and the 257th fails.
  static constexpr int kMaxDepth = 256;

  // Picks the kind of value from its first character, so white space must already be skipped.
  // After a failure the cursor may stand anywhere; callers give up and do not retry.
  std::optional<Variant> ReadValue(int depth) {
    if (pos_ >= text_.size()) return std::nullopt;
    const char c = text_[pos_];
    if (c == '"') {
      std::optional<std::string> text = ReadString();
      if (!text) return std::nullopt;
      return Variant(std::string_view(*text));
    }
    if (c == '{' || c == '[') {
      const std::size_t start = pos_;
      if (!SkipStructure(depth)) return std::nullopt;
      // The slice keeps its spacing and escapes: [1, 2] yields those six characters, the same
      // value as a JSON string holding them.
      return Variant(text_.substr(start, pos_ - start));
    }
    // Only the prefix is compared. In "trueish" the rest stays unread, and the caller fails on it.
    if (Literal("true")) return Variant(true);
    if (Literal("false")) return Variant(false);
    if (Literal("null")) return Variant::Null();
    return ReadNumber();
  }

  // Expects the cursor on the opening bracket. Member values go through the same readers as
  // top-level ones and are then dropped, so only their syntax matters; repeated keys are accepted.
  bool SkipStructure(int depth) {
    if (depth >= kMaxDepth) return false;
    const char close = text_[pos_] == '{' ? '}' : ']';
    const bool object = close == '}';
    ++pos_;
    SkipSpace();
    // The empty form is accepted only here. After a comma the loop demands another member, which
    // is why [1,] fails.
    if (Take(close)) return true;
    for (;;) {
      if (object) {
        if (pos_ >= text_.size() || text_[pos_] != '"' || !ReadString()) return false;
        SkipSpace();
        if (!Take(':')) return false;
        SkipSpace();
      }
      if (pos_ >= text_.size()) return false;
      // Going through ReadValue would build a Variant of the inner text at every level, only to
      // drop it.
      if (text_[pos_] == '{' || text_[pos_] == '[') {
        if (!SkipStructure(depth + 1)) return false;
      } else if (!ReadValue(depth + 1)) {
        return false;
      }
      SkipSpace();
      if (Take(close)) return true;
      if (!Take(',')) return false;
      SkipSpace();
    }
  }

  // Steps over the first character unchecked, so callers must have seen the quote. Text that ends
  // before the closing quote is a failure.
  std::optional<std::string> ReadString() {
    ++pos_;  // the opening quote
    std::string out;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return std::nullopt;
      switch (text_[pos_++]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::optional<unsigned> unit = ReadHex4();
          if (!unit) return std::nullopt;
          unsigned code = *unit;
          if (code >= 0xD800 && code <= 0xDBFF) {
            // A high surrogate counts only with the low one that follows it.
            const std::size_t save = pos_;
            std::optional<unsigned> low;
            if (text_.substr(pos_, 2) == "\\u") {
              pos_ += 2;
              low = ReadHex4();
            }
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
              code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
            } else {
              pos_ = save;
              code = 0xFFFD;
            }
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            code = 0xFFFD;
          }
          utf8::Append(out, code);
          break;
        }
        default: return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::optional<unsigned> ReadHex4() {
    if (text_.size() - pos_ < 4) return std::nullopt;
    unsigned value = 0;
    const auto result = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, value, 16);
    // from_chars stops quietly at the first non-hex character, so only the end pointer proves that
    // all four were digits.
    if (result.ptr != text_.data() + pos_ + 4) return std::nullopt;
    pos_ += 4;
    return value;
  }

  std::optional<Variant> ReadNumber() {
    const std::size_t start = pos_;
    Take('-');
    // A leading zero stands alone: 012 stops after the 0, and the leftover 12 makes the caller
    // fail.
    if (Take('0')) {
    } else if (!Digits()) {
      return std::nullopt;
    }
    bool integral = true;
    if (Take('.')) {
      integral = false;
      if (!Digits()) return std::nullopt;
    }
    bool negativeExponent = false;
    if (Take('e') || Take('E')) {
      integral = false;
      negativeExponent = Take('-');
      if (!negativeExponent) Take('+');
      if (!Digits()) return std::nullopt;
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + pos_;
    if (integral) {
      long long whole = 0;
      const auto result = std::from_chars(first, last, whole);
      // Whole numbers outside LONG, or even outside long long, fall through to double: 2147483647
      // stays a LONG, 2147483648 does not. Spellings such as 1.0 or 1e2 are doubles too.
      if (result.ec == std::errc() && whole >= std::numeric_limits<LONG>::min() &&
          whole <= std::numeric_limits<LONG>::max()) {
        return Variant(static_cast<LONG>(whole));
      }
    }
    double number = 0;
    const auto result = std::from_chars(first, last, number);
    if (result.ec == std::errc::result_out_of_range) {
      // Too small for a double is zero, too large is infinite, with the text's sign.
      const double magnitude = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
      number = *first == '-' ? -magnitude : magnitude;
    } else if (result.ec != std::errc()) {
      return std::nullopt;
    }
    return Variant(number);
  }

  bool Digits() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }

  // Moves the cursor only on a full match, so the words can be tried in turn.
  bool Literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  bool Take(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  void SkipSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }

  // Not a copy: the caller's text must outlive the reader.
  std::string_view text_;
  // Never passes text_.size(); the substr calls and the subtraction in ReadHex4 rely on that.
  std::size_t pos_ = 0;
};

}  // namespace

// Types without a case, other by-reference forms included, come out as null. Running out of memory
// leaves as an exception here, unlike in VariantFromJson.
std::string VariantToJson(const VARIANT& value) {
  switch (value.vt) {
    case VT_BYREF | VT_VARIANT: return value.pvarVal != nullptr ? VariantToJson(*value.pvarVal) : "null";
    case VT_BSTR: {
      std::string out;
      // A NULL BSTR is viewed as empty and so is written as "".
      AppendQuoted(out, BstrView(value.bstrVal));
      return out;
    }
    // Any nonzero value counts as true, not just VARIANT_TRUE.
    case VT_BOOL: return value.boolVal ? "true" : "false";
    case VT_I1: return Number(static_cast<int>(value.cVal));
    case VT_UI1: return Number(static_cast<unsigned>(value.bVal));
    case VT_I2: return Number(value.iVal);
    case VT_UI2: return Number(value.uiVal);
    case VT_I4: return Number(value.lVal);
    case VT_UI4: return Number(value.ulVal);
    case VT_INT: return Number(value.intVal);
    case VT_UINT: return Number(value.uintVal);
    case VT_I8: return Number(value.llVal);
    case VT_UI8: return Number(value.ullVal);
    // Kept as float so that 0.1f prints as 0.1 and not with the extra digits of its double value.
    case VT_R4: return Number(value.fltVal);
    case VT_R8: return Number(value.dblVal);
    default: return "null";
  }
}

// The target must be an initialised VARIANT, because its old content is cleared on success.
HRESULT VariantFromJson(std::string_view json, VARIANT* value) {
  if (value == nullptr) return E_POINTER;
  try {
    std::optional<Variant> read = JsonReader(json).ReadDocument();
    if (!read) return E_INVALIDARG;
    // Cleared only once reading has succeeded, so a failure leaves the caller's value as it was.
    VariantClear(value);
    *value = read->Detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace tellmar::com
