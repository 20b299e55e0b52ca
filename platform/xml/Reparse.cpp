// A changed text parsed again one child of the document element at a time, where the change allows it.
#include <libxml/tree.h>
#include <libxml/valid.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "DocState.h"
#include "Parser.h"
#include "xml/Document.h"

namespace tellmar::xml {

using detail::Access;

namespace {

// Where the element children of the document element lie in a text.
struct ChildSpan {
  std::size_t begin = 0;  // at its "<"
  std::size_t end = 0;    // after its end tag
};

struct TopLevel {
  std::size_t contentBegin = 0;  // after the document element's start tag
  std::vector<ChildSpan> children;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameChar(char c) { return c != '>' && c != '/' && c != '<' && c != '=' && c != '"' && c != '\'' && !IsBlank(c); }

// Skips "<!--...-->", "<?...?>" or "<![CDATA[...]]>" at `at`; npos when unterminated.
std::size_t SkipMarkup(std::string_view text, std::size_t at) {
  const auto after = [&](std::string_view close) {
    const std::size_t found = text.find(close, at + 2);
    return found == std::string_view::npos ? found : found + close.size();
  };
  if (text.compare(at, 4, "<!--") == 0) return after("-->");
  if (text.compare(at, 2, "<?") == 0) return after("?>");
  if (text.compare(at, 9, "<![CDATA[") == 0) return after("]]>");
  return std::string_view::npos;
}

// A start or end tag at `at`: its end (after ">"), whether it closes itself.
std::size_t SkipTag(std::string_view text, std::size_t at, bool* empty) {
  std::size_t i = at + 1;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = text.find(c, i + 1);
      if (i == std::string_view::npos) return i;
      ++i;
    } else if (c == '>') {
      if (empty) *empty = text[i - 1] == '/';
      return i + 1;
    } else if (c == '<') {
      return std::string_view::npos;
    } else {
      ++i;
    }
  }
  return std::string_view::npos;
}

// The element at `at` (its start tag), to after its end tag.
std::size_t SkipElement(std::string_view text, std::size_t at) {
  int depth = 0;
  std::size_t i = at;
  do {
    const std::size_t open = text.find('<', i);
    if (open == std::string_view::npos) return open;
    if (text.compare(open, 2, "<!") == 0 || text.compare(open, 2, "<?") == 0) {
      i = SkipMarkup(text, open);
    } else {
      bool empty = false;
      const bool closing = text.compare(open, 2, "</") == 0;
      i = SkipTag(text, open, &empty);
      if (!closing && !empty) ++depth;
      if (closing) --depth;
    }
    if (i == std::string_view::npos) return i;
  } while (depth > 0);
  return i;
}

// The top level of a document's text, when it is plain enough to be
// spliced: a prologue without an internal subset (its entities could hide
// markup), and between the children of the document element nothing but
// blanks, comments and instructions.
std::optional<TopLevel> ScanTopLevel(std::string_view text) {
  TopLevel top;
  std::size_t i = 0;
  // Prologue: declaration, instructions, comments, the DOCTYPE.
  for (;;) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size() || text[i] != '<') return std::nullopt;
    if (text.compare(i, 9, "<!DOCTYPE") == 0) {
      const std::size_t end = SkipTag(text, i, nullptr);
      if (end == std::string_view::npos || text.substr(i, end - i).find('[') != std::string_view::npos) {
        return std::nullopt;
      }
      i = end;
    } else if (text.compare(i, 2, "<!") == 0 || text.compare(i, 2, "<?") == 0) {
      i = SkipMarkup(text, i);
      if (i == std::string_view::npos) return std::nullopt;
    } else {
      break;
    }
  }
  bool empty = false;
  i = SkipTag(text, i, &empty);
  if (i == std::string_view::npos || empty) return std::nullopt;
  top.contentBegin = i;
  for (;;) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size() || text[i] != '<') return std::nullopt;
    if (text.compare(i, 2, "</") == 0) return top;
    if (text.compare(i, 4, "<!--") == 0 || text.compare(i, 2, "<?") == 0) {
      i = SkipMarkup(text, i);
    } else if (text.compare(i, 2, "<!") == 0 || i + 1 >= text.size() || !IsNameChar(text[i + 1])) {
      return std::nullopt;
    } else {
      const std::size_t end = SkipElement(text, i);
      if (end == std::string_view::npos) return std::nullopt;
      top.children.push_back({i, end});
      i = end;
    }
    if (i == std::string_view::npos) return std::nullopt;
  }
}

xmlNodePtr ElementChild(xmlNodePtr parent, std::size_t index) {
  for (xmlNodePtr n = parent ? parent->children : nullptr; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && index-- == 0) return n;
  }
  return nullptr;
}

// The values of the ID attributes in a subtree, sorted.
void CollectIds(xmlNodePtr node, std::vector<std::string>& out) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
      if (attr->atype != XML_ATTRIBUTE_ID) continue;
      xmlChar* value = xmlNodeListGetString(node->doc, attr->children, 1);
      out.emplace_back(value ? reinterpret_cast<const char*>(value) : "");
      xmlFree(value);
    }
    CollectIds(node->children, out);
  }
}

std::vector<std::string> IdsOf(xmlNodePtr element) {
  std::vector<std::string> ids;
  xmlNodePtr next = element->next;
  element->next = nullptr;  // the subtree alone
  CollectIds(element, ids);
  element->next = next;
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Takes the ID attributes of `element` and its descendants out of the document's ID table.
void RemoveIds(xmlDocPtr doc, xmlNodePtr element) {
  for (xmlAttrPtr attr = element->properties; attr; attr = attr->next) {
    if (attr->atype == XML_ATTRIBUTE_ID) xmlRemoveID(doc, attr);
  }
  for (xmlNodePtr child = element->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) RemoveIds(doc, child);
  }
}

}  // namespace

bool Document::ReparseChange(std::string_view previous, std::string_view text, bool validate,
                             const ParseOptions& options) {
  if (!state_ || previous.empty() || text.empty()) return false;
  try {
    // The changed span: what lies between the common start and end.
    const std::size_t common = std::min(previous.size(), text.size());
    const std::size_t prefix = static_cast<std::size_t>(
        std::mismatch(previous.begin(), previous.begin() + common, text.begin()).first - previous.begin());
    if (prefix == previous.size() && prefix == text.size()) return true;
    std::size_t suffix = 0;
    while (suffix < common - prefix && previous[previous.size() - 1 - suffix] == text[text.size() - 1 - suffix]) {
      ++suffix;
    }
    const std::optional<TopLevel> top = ScanTopLevel(previous);
    if (!top) return false;
    // The child that holds the whole change.
    const std::size_t changeEnd = previous.size() - suffix;
    std::size_t index = 0;
    while (index < top->children.size() && top->children[index].end < changeEnd) ++index;
    if (index == top->children.size()) return false;
    const ChildSpan& old = top->children[index];
    if (prefix < old.begin || changeEnd > old.end) return false;
    const std::size_t newEnd = old.end + text.size() - previous.size();

    // The new child parsed in the document's own prologue, on its own lines.
    xmlNodePtr root = xmlDocGetRootElement(state_->doc);
    xmlNodePtr oldChild = ElementChild(root, index);
    if (oldChild == nullptr) return false;
    const std::string rootName = reinterpret_cast<const char*>(root->name);
    std::string partial(previous.substr(0, top->contentBegin));
    partial.append(
        static_cast<std::size_t>(std::count(previous.begin() + static_cast<std::ptrdiff_t>(top->contentBegin),
                                            previous.begin() + static_cast<std::ptrdiff_t>(old.begin), '\n')),
        '\n');
    partial.append(text.substr(old.begin, newEnd - old.begin));
    partial.append("</").append(rootName).append(">");
    Result<Document> parsed = detail::ParseData(partial, true, options, nullptr);
    if (!parsed.ok()) return false;
    if (validate && !parsed->Validate().ok()) return false;
    xmlNodePtr partialRoot = xmlDocGetRootElement(Access::State(*parsed)->doc);
    // Exactly one element of the same name, and nothing else but blanks.
    xmlNodePtr newChild = nullptr;
    for (xmlNodePtr n = partialRoot ? partialRoot->children : nullptr; n; n = n->next) {
      if (n->type == XML_ELEMENT_NODE && newChild == nullptr) {
        newChild = n;
      } else if (!(n->type == XML_TEXT_NODE && xmlIsBlankNode(n))) {
        return false;
      }
    }
    if (newChild == nullptr || !xmlStrEqual(newChild->name, oldChild->name)) return false;
    // The document's IDs stay the same set: their uniqueness and every
    // reference to them are what the whole text's check found.
    if (IdsOf(newChild) != IdsOf(oldChild)) return false;

    RemoveIds(state_->doc, oldChild);
    xmlNodePtr copy = xmlDocCopyNode(newChild, state_->doc, 1);
    if (copy == nullptr) return false;
    state_->Adopt(copy);
    // The old child is kept, detached, for handles that still name it.
    xmlNodePtr replaced = xmlReplaceNode(oldChild, copy);
    if (replaced != nullptr) state_->Adopt(replaced);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace tellmar::xml
