/*
 * Converts hive text to a key tree and back, keeping no state between calls. ParseHive has libxml2
 * build a document, which ReadChildren walks recursively while ReadValue turns each value's text
 * into registry bytes; the first error ends the walk and travels up as a Parse status.
 * SerializeHive goes the other way through WriteKey and ValueText. The two directions must agree
 * on type names, deleted marks and number forms, or a written hive could not be read again.
 */
#include "HiveXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <optional>
#include <cstdint>
#include <memory>

#include "registry/Registry.h"
#include "xml/Escape.h"

namespace tellmar::registry {
namespace {

// One deleter serves the three libxml2 types by overload, since each has its own release function.
struct XmlFree {
  void operator()(xmlChar* p) const { xmlFree(p); }
  void operator()(xmlDoc* p) const { xmlFreeDoc(p); }
  void operator()(xmlParserCtxt* p) const { xmlFreeParserCtxt(p); }
};
using XmlText = std::unique_ptr<xmlChar, XmlFree>;

const char* Chars(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

bool Is(const xmlNode* node, const char* name) {
  return xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Tells a missing attribute (nullopt) from an empty one (""), which ReadChildren needs: a value
// may have an empty name but not lack one. xmlGetProp returns an allocated string, hence the
// owning XmlText.
std::optional<std::string> Attribute(const xmlNode* node, const char* name) {
  XmlText value(xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)));
  if (!value) return std::nullopt;
  return std::string(Chars(value.get()));
}

bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

Status ErrorAt(const xmlNode* node, const std::string& what) {
  return Status::Error(ErrorKind::Parse, "line " + std::to_string(xmlGetLineNo(node)) + ": " + what);
}

// Searches through TypeName, so that reading and writing share one list of names. REG_NONE means
// unknown and ends in ReadValue's default case.
DWORD TypeFromName(std::string_view name) {
  for (DWORD t : {REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD}) {
    if (TypeName(t) == name) return t;
  }
  return REG_NONE;
}

// Gives the four bytes of a decimal number, lowest first, or nullopt when it is malformed or out
// of range. "10000" is 0x2710 and becomes 10 27 00 00; "-1" becomes 0x100000000 - 1, that is FF FF
// FF FF.
std::optional<std::vector<BYTE>> ParseDword(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // A negative number is taken as its two's complement, as a 32-bit write of it stores.
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  // Ten digits are enough for 4294967295, and the cap keeps the 64-bit sum below from overflowing.
  // A lone "-" is empty by now and is refused too.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  // The lower limit is -2147483648 and the upper one 4294967295, so both signed and unsigned
  // spellings of 32 bits are accepted.
  if (negative ? n > 0x80000000ull : n > 0xFFFFFFFFull) return std::nullopt;
  const auto v = static_cast<std::uint32_t>(negative ? (0x100000000ull - n) : n);
  return std::vector<BYTE>{static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                           static_cast<BYTE>(v >> 24)};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Pairs hex digits into bytes and skips white space, even inside a pair: "0a F f" gives 0A FF.
// Empty text is a valid value of no bytes.
std::optional<std::vector<BYTE>> ParseHex(std::string_view text) {
  std::vector<BYTE> bytes;
  // Holds the first digit of a pair until its partner comes; -1 means none is waiting.
  int high = -1;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    if (high < 0) {
      high = d;
    } else {
      bytes.push_back(static_cast<BYTE>(high * 16 + d));
      high = -1;
    }
  }
  // A digit left without a partner, as in "abc", makes the whole text invalid.
  if (high >= 0) return std::nullopt;
  return bytes;
}

Result<RegValue> ReadValue(const xmlNode* node, std::string name) {
  RegValue value;
  value.name = std::move(name);
  // Tested before the type, because WriteKey writes a deleted value with no type or content.
  if (Attribute(node, "deleted").value_or("0") == "1") {
    value.deleted = true;
    return value;
  }
  // xmlNodeGetContent would join the text of nested elements into the value, so they are refused
  // first.
  for (const xmlNode* c = node->children; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE) return ErrorAt(c, "value \"" + value.name + "\" holds an element");
  }
  const auto typeName = Attribute(node, "type");
  if (!typeName) return ErrorAt(node, "value \"" + value.name + "\" has no type");
  value.type = TypeFromName(*typeName);
  XmlText content(xmlNodeGetContent(node));
  const std::string text = content ? Chars(content.get()) : "";
  std::optional<std::vector<BYTE>> data;
  switch (value.type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      data.emplace(text.begin(), text.end());
      // The file holds the string without its terminator, so the stored data gets one here; "ab"
      // becomes 61 62 00. ValueText takes it off again.
      data->push_back(0);
      break;
    case REG_DWORD: data = ParseDword(text); break;
    case REG_BINARY: data = ParseHex(text); break;
    default: return ErrorAt(node, "value \"" + value.name + "\" has the unknown type \"" + *typeName + "\"");
  }
  if (!data) return ErrorAt(node, "value \"" + value.name + "\" is not a valid " + *typeName);
  value.data = std::move(*data);
  return value;
}

// Fills `into` from the child elements of `parent`, calling itself for nested keys. On an error
// `into` may be partly filled, so callers must drop it, as ParseHive does by returning the status
// alone.
Status ReadChildren(const xmlNode* parent, KeyNode& into, bool isRoot) {
  for (const xmlNode* c = parent->children; c; c = c->next) {
    if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
      // Indentation between elements arrives as text nodes, so blank text has to pass.
      if (!IsBlank(c->content ? Chars(c->content) : "")) return ErrorAt(c, "text outside a value");
      continue;
    }
    if (c->type != XML_ELEMENT_NODE) {
      if (c->type == XML_ENTITY_REF_NODE) return ErrorAt(c, "entity reference outside a value");
      continue;  // comments and processing instructions carry nothing
    }
    const auto name = Attribute(c, "name");
    if (Is(c, "key")) {
      if (!name || name->empty() || name->find('\\') != std::string::npos) {
        return ErrorAt(c, "a key needs a name without \"\\\"");
      }
      // The lookup folds ASCII case, so "App" and "APP" in one key are duplicates. Without this
      // test PutSubkey would silently replace the first by the second.
      if (into.FindSubkey(*name)) return ErrorAt(c, "key \"" + *name + "\" appears twice");
      KeyNode child(*name);
      child.deleted = Attribute(c, "deleted").value_or("0") == "1";
      if (Status s = ReadChildren(c, child, false); !s.ok()) return s;
      // ApplyOverlay removes a deleted key without looking inside it, so contents here would be
      // lost unnoticed.
      if (child.deleted && !child.Empty()) return ErrorAt(c, "deleted key \"" + *name + "\" holds keys or values");
      into.PutSubkey(std::move(child));
    } else if (Is(c, "value")) {
      // SerializeHive leaves out the root's own values, so one accepted here would vanish at the
      // next write.
      if (isRoot) return ErrorAt(c, "a value outside any key");
      if (!name) return ErrorAt(c, "a value needs a name");
      if (into.FindValue(*name)) return ErrorAt(c, "value \"" + *name + "\" appears twice");
      auto value = ReadValue(c, *name);
      if (!value.ok()) return value.status();
      into.SetValue(std::move(*value));
    } else {
      return ErrorAt(c, "unexpected element <" + std::string(Chars(c->name)) + ">");
    }
  }
  return Status::Ok();
}

// Gives the element text that ReadValue turns back into the data. Strings are cut at their first
// zero byte and escaped; binary data becomes two hex digits a byte.
std::string ValueText(const RegValue& v) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  switch (v.type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      std::string_view s(reinterpret_cast<const char*>(v.data.data()), v.data.size());
      s = s.substr(0, s.find('\0'));
      xml::AppendEscaped(out, s, xml::EscapeMode::XmlText);
      break;
    }
    case REG_DWORD: {
      std::uint32_t n = 0;
      // Reads the bytes lowest first, and missing ones count as zero: 10 27 alone gives 10000. The
      // number is written unsigned, so a value read as "-1" is written as 4294967295.
      for (size_t i = 0; i < 4 && i < v.data.size(); ++i) n |= static_cast<std::uint32_t>(v.data[i]) << (8 * i);
      out = std::to_string(n);
      break;
    }
    default:
      for (BYTE b : v.data) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
      }
  }
  return out;
}

void WriteKey(std::string& out, const KeyNode& key, int depth) {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  out += indent + "<key name=\"";
  xml::AppendEscaped(out, key.Name(), xml::EscapeMode::Attribute);
  out += '"';
  if (key.deleted) out += " deleted=\"1\"";
  if (key.Empty()) {
    out += "/>\n";
    return;
  }
  out += ">\n";
  for (const RegValue& v : key.Values()) {
    out += indent + "  <value name=\"";
    xml::AppendEscaped(out, v.name, xml::EscapeMode::Attribute);
    if (v.deleted) {
      out += "\" deleted=\"1\"/>\n";
      continue;
    }
    out += "\" type=\"";
    out += TypeName(v.type);
    // No line break or indent may come between the tags and the text, because ReadValue takes a
    // string's content exactly as it stands.
    out += "\">" + ValueText(v) + "</value>\n";
  }
  for (const KeyNode& child : key.Subkeys()) WriteKey(out, child, depth + 1);
  out += indent + "</key>\n";
}

}  // namespace

std::string_view TypeName(DWORD type) {
  switch (type) {
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    default: return {};
  }
}

Result<KeyNode> ParseHive(std::string_view text) {
  // xmlCtxtReadMemory takes the length as an int, so a larger size would not survive the cast.
  if (text.size() > static_cast<size_t>(INT_MAX)) return Status::Error(ErrorKind::Parse, "the file is too large");
  xmlInitParser();
  std::unique_ptr<xmlParserCtxt, XmlFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) return Status::Error(ErrorKind::Internal, "out of memory");
  // No network, no external DTD, and the parser's text goes into the result rather than to stderr.
  std::unique_ptr<xmlDoc, XmlFree> doc(
      xmlCtxtReadMemory(ctxt.get(), text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES));
  if (!doc) {
    // The error belongs to the parser context, which is why the context is kept beside the
    // document and the message is copied out.
    const xmlError* e = xmlCtxtGetLastError(ctxt.get());
    std::string message = (e && e->message) ? e->message : "the text is not well-formed XML";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    const int line = e ? e->line : 0;
    return Status::Error(ErrorKind::Parse, "line " + std::to_string(line) + ": " + message);
  }
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root) return Status::Error(ErrorKind::Parse, "line 1: the file has no root element");
  if (!Is(root, "hive"))
    return ErrorAt(root, "the root element is <" + std::string(Chars(root->name)) + ">, not <hive>");
  KeyNode tree;
  if (Status s = ReadChildren(root, tree, true); !s.ok()) return s;
  return tree;
}

std::string SerializeHive(const KeyNode& root) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // A tree equal to its seed has an empty Diff and is written as this bare root, which ParseHive
  // reads as an empty tree.
  if (root.Subkeys().empty()) return out + "<hive/>\n";
  out += "<hive>\n";
  for (const KeyNode& key : root.Subkeys()) WriteKey(out, key, 1);
  out += "</hive>\n";
  return out;
}

}  // namespace tellmar::registry
