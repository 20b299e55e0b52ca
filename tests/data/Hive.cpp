// Reads a registry hive file into a tree of keys, checking its format on the way.
#include "Hive.h"

#include "ContentXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>

namespace tellmar::test {
namespace {

// Turns the XML of a hive into nested HiveKey values and collects format problems on the way.
// ReadHive checks the root element and passes it to ReadKey, which calls itself for subkeys and
// has CheckValue judge each value's data. A problem is noted and reading goes on, so one pass can
// report several, and a caller learns from the problem list, not from the tree, whether the file
// was well formed. The duplicate checks use the same case-blind lookups that callers use on the
// finished tree.
bool IsElement(xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

bool IsDecimalDword(const std::string& text) {
  // Ten digits is the width of 4294967295, the largest DWORD. The limit also keeps stoull from
  // throwing on overflow; 4294967296 has ten digits too and falls to the comparison below.
  if (text.empty() || text.size() > 10) return false;
  if (!std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
    return false;
  }
  return std::stoull(text) <= UINT32_MAX;
}

bool IsHexBytes(const std::string& text) {
  // Two digits make a byte, so "0aF" is refused for its odd length. Empty text passes as a value
  // of no bytes.
  return text.size() % 2 == 0 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

void CheckValue(const HiveValue& value, const std::string& where, std::vector<std::string>& problems) {
  if (value.type == "REG_DWORD") {
    if (!IsDecimalDword(value.data)) problems.push_back(where + ": DWORD is not decimal");
  } else if (value.type == "REG_BINARY") {
    if (!IsHexBytes(value.data)) problems.push_back(where + ": binary is not hex");
  } else if (value.type != "REG_SZ" && value.type != "REG_EXPAND_SZ") {
    problems.push_back(where + ": unknown type '" + value.type + "'");
  }
}

// The path serves the messages only. It starts empty at the root, so key B inside A is reported as
// "\A\B".
void ReadKey(xmlNode* element, HiveKey& key, const std::string& path, std::vector<std::string>& problems) {
  for (xmlNode* child = element->children; child != nullptr; child = child->next) {
    if (child->type == XML_TEXT_NODE && xmlIsBlankNode(child)) continue;
    if (child->type == XML_COMMENT_NODE) continue;
    if (IsElement(child, "key")) {
      HiveKey sub;
      sub.name = Attribute(child, "name").value_or("");
      std::string subPath = path + "\\" + sub.name;
      if (sub.name.empty() || sub.name.find('\\') != std::string::npos) {
        problems.push_back(subPath + ": bad key name");
      }
      // Looked up before sub is added, or the key would find itself. A repeated key is reported
      // but still added, and lookups then return the first.
      if (key.Key(sub.name) != nullptr) problems.push_back(subPath + ": key repeated");
      // The subkey is filled while still a local and moved in afterwards, so growth of the
      // parent's vector cannot disturb the recursion.
      ReadKey(child, sub, subPath, problems);
      key.keys.push_back(std::move(sub));
    } else if (IsElement(child, "value")) {
      std::optional<std::string> name = Attribute(child, "name");
      // Kept apart from the name because name="" is allowed for a value, while a missing attribute
      // is a problem; in the HiveValue both read as an empty name.
      bool named = name.has_value();
      HiveValue value{name.value_or(""), Attribute(child, "type").value_or(""), TextOf(child)};
      std::string where = path + " value '" + value.name + "'";
      if (!named) problems.push_back(where + ": no name attribute");
      if (key.Value(value.name) != nullptr) problems.push_back(where + ": value repeated");
      for (xmlNode* inner = child->children; inner != nullptr; inner = inner->next) {
        // Comments and CDATA sections count as markup here too; a value may hold plain text nodes
        // only.
        if (inner->type != XML_TEXT_NODE) problems.push_back(where + ": holds markup");
      }
      CheckValue(value, where, problems);
      key.values.push_back(std::move(value));
    } else {
      problems.push_back(path + ": unexpected node '" +
                         (child->name ? reinterpret_cast<const char*>(child->name) : "") + "'");
    }
  }
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  // The sizes must be compared first, since this form of std::equal reads as many characters from
  // b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// Walks one part at a time: "A\B" looks for A here and then for B below it. An empty path gives
// this key itself, and a missing part ends the walk with null. The pointer leads into the tree's
// vectors and holds only while the tree is alive and unchanged.
const HiveKey* HiveKey::Key(std::string_view path) const {
  const HiveKey* key = this;
  while (key != nullptr && !path.empty()) {
    size_t cut = path.find('\\');
    std::string_view part = path.substr(0, cut);
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    auto found =
        std::find_if(key->keys.begin(), key->keys.end(), [&](const HiveKey& k) { return SameName(k.name, part); });
    key = found == key->keys.end() ? nullptr : &*found;
  }
  return key;
}

const HiveValue* HiveKey::Value(std::string_view name) const {
  auto found = std::find_if(values.begin(), values.end(), [&](const HiveValue& v) { return SameName(v.name, name); });
  return found == values.end() ? nullptr : &*found;
}

std::string HiveKey::Text(std::string_view name) const {
  const HiveValue* value = Value(name);
  return value ? value->data : "";
}

HiveKey ReadHive(const std::string& path, std::vector<std::string>& problems) {
  HiveKey root;
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET), &xmlFreeDoc);
  if (!doc) {
    problems.push_back(path + ": not well-formed");
    return root;
  }
  xmlNode* top = xmlDocGetRootElement(doc.get());
  if (top == nullptr || !IsElement(top, "hive")) {
    problems.push_back(path + ": the root element is not 'hive'");
    return root;
  }
  ReadKey(top, root, "", problems);
  return root;
}

}  // namespace tellmar::test
