// MIME HTML archives: the parts of a multipart/related message, decoded, with the page's references made data: URLs.
#include "shell/MhtmlPage.h"

#include <strings.h>

#include <vector>

namespace {

struct Part {
  std::string type;
  std::string encoding;
  std::string location;
  std::string body;
};

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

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
    const bool folded = pos < text.size() && (text[pos] == ' ' || text[pos] == '\t');
    pos = end + 1;
    if (line.empty() && !folded) break;
    if (folded && !headers.empty()) {
      headers.back().second += " " + std::string(line);
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    headers.emplace_back(Lower(std::string(Trim(line.substr(0, colon)))), std::string(Trim(line.substr(colon + 1))));
  }
  *body = pos < text.size() ? text.substr(pos) : std::string_view();
  return headers;
}

std::string Header(const std::vector<std::pair<std::string, std::string>>& headers, const char* name) {
  for (const auto& [key, value] : headers) {
    if (key == name) return value;
  }
  return {};
}

std::string Parameter(const std::string& value, const char* name) {
  const std::string lowered = Lower(value);
  const std::size_t at = lowered.find(std::string(name) + "=");
  if (at == std::string::npos) return {};
  std::size_t start = at + std::string(name).size() + 1;
  if (start < value.size() && value[start] == '"') {
    const std::size_t close = value.find('"', start + 1);
    return value.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
  }
  const std::size_t end = value.find_first_of("; \t", start);
  return value.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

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
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += '=';
    }
  }
  return out;
}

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
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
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
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += {table[n >> 18], table[(n >> 12) & 63], table[(n >> 6) & 63], table[n & 63]};
  }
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
  part.type = Lower(type.substr(0, type.find(';')));
  part.encoding = Lower(Header(headers, "content-transfer-encoding"));
  part.location = Header(headers, "content-location");
  if (part.encoding == "quoted-printable") part.body = DecodeQuotedPrintable(body);
  else if (part.encoding == "base64") part.body = DecodeBase64(body);
  else part.body = std::string(body);
  return part;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::optional<std::string> MhtmlToPage(std::string_view archive) {
  std::string_view body;
  const auto headers = ReadHeaders(archive, &body);
  const std::string type = Header(headers, "content-type");
  if (headers.empty() || type.empty()) return std::string(archive);  // a plain page
  const std::string boundary = Parameter(type, "boundary");
  if (Lower(type).rfind("multipart/", 0) != 0 || boundary.empty()) {
    Part single = ReadPart(archive);
    if (single.type != "text/html") return std::nullopt;
    return single.body;
  }
  std::vector<Part> parts;
  const std::string marker = "--" + boundary;
  std::size_t at = body.find(marker);
  while (at != std::string_view::npos) {
    std::size_t start = at + marker.size();
    if (body.substr(start, 2) == "--") break;  // the closing marker
    start = body.find('\n', start);
    if (start == std::string_view::npos) break;
    ++start;
    const std::size_t next = body.find(marker, start);
    parts.push_back(ReadPart(body.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start)));
    at = next;
  }
  for (const Part& page : parts) {
    if (page.type != "text/html") continue;
    std::string html = page.body;
    for (const Part& other : parts) {
      if (&other == &page || other.location.empty()) continue;
      ReplaceAll(html, other.location, "data:" + other.type + ";base64," + EncodeBase64(other.body));
    }
    return html;
  }
  return std::nullopt;
}
