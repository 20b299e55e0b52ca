// A changed text parsed again only over the children of the document element it touches, where the change allows it.
#include <libxml/hash.h>
#include <libxml/tree.h>
#include <libxml/valid.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DocState.h"
#include "ErrorCollector.h"
#include "base/TextChange.h"
#include "Parser.h"
#include "xml/Document.h"

namespace tellmar::xml {

using detail::Access;
using detail::ChildSpan;
using detail::TopLevel;

namespace {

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

std::optional<std::size_t> ScanChildren(std::string_view text, std::size_t i, std::size_t stop,
                                        std::vector<ChildSpan>& children);

// The top level of a document's text, when it is plain enough to be
// spliced: a prologue without an internal subset (its entities could hide
// markup), and between the children of the document element nothing but
// blanks, comments and instructions.
thread_local std::size_t tTopLevelScans = 0;

std::optional<TopLevel> ScanTopLevel(std::string_view text) {
  ++tTopLevelScans;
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
  const std::optional<std::size_t> end = ScanChildren(text, i, std::string_view::npos, top.children);
  if (!end) return std::nullopt;
  top.contentEnd = *end;
  return top;
}

// The children of the document element from `i` on, up to its end tag or
// up to `stop` (where a child or that tag begins): where the scan stopped,
// or no value when the content is not plain enough (ScanTopLevel).
std::optional<std::size_t> ScanChildren(std::string_view text, std::size_t i, std::size_t stop,
                                        std::vector<ChildSpan>& children) {
  for (;;) {
    while (i < text.size() && i != stop && IsBlank(text[i])) ++i;
    if (i == stop) return i;
    if (i >= text.size() || text[i] != '<') return std::nullopt;
    if (text.compare(i, 2, "</") == 0) return i;
    if (text.compare(i, 4, "<!--") == 0 || text.compare(i, 2, "<?") == 0) {
      i = SkipMarkup(text, i);
    } else if (text.compare(i, 2, "<!") == 0 || i + 1 >= text.size() || !IsNameChar(text[i + 1])) {
      return std::nullopt;
    } else {
      const std::size_t end = SkipElement(text, i);
      if (end == std::string_view::npos) return std::nullopt;
      children.push_back({i, end});
      i = end;
    }
    if (i == std::string_view::npos || (stop != std::string_view::npos && i > stop)) return std::nullopt;
  }
}

std::size_t ElementCount(xmlNodePtr parent) {
  std::size_t count = 0;
  for (xmlNodePtr n = parent->children; n; n = n->next) count += n->type == XML_ELEMENT_NODE ? 1 : 0;
  return count;
}

xmlNodePtr ElementChild(xmlNodePtr parent, std::size_t index) {
  for (xmlNodePtr n = parent ? parent->children : nullptr; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && index-- == 0) return n;
  }
  return nullptr;
}

// The values of the attributes the DTD declares as IDs in a subtree.
void CollectIds(xmlDocPtr doc, xmlNodePtr element, std::vector<std::string>& out) {
  for (xmlAttrPtr attr = element->properties; attr; attr = attr->next) {
    if (xmlIsID(doc, element, attr) == 0) continue;
    xmlChar* value = xmlNodeListGetString(element->doc, attr->children, 1);
    out.emplace_back(value ? reinterpret_cast<const char*>(value) : "");
    xmlFree(value);
  }
  for (xmlNodePtr child = element->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) CollectIds(doc, child, out);
  }
}

// The sorted IDs of the elements in the sibling run [first, stop).
std::vector<std::string> IdsOf(xmlDocPtr doc, xmlNodePtr first, xmlNodePtr stop) {
  std::vector<std::string> ids;
  for (xmlNodePtr n = first; n != stop; n = n->next) {
    if (n->type == XML_ELEMENT_NODE) CollectIds(doc, n, ids);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Puts the ID attributes of `element` and its descendants into the
// document's ID table, or takes them out.
void ListIds(xmlDocPtr doc, xmlNodePtr element, bool listed) {
  for (xmlAttrPtr attr = element->properties; attr; attr = attr->next) {
    if (!listed && attr->atype == XML_ATTRIBUTE_ID) {
      xmlRemoveID(doc, attr);
    } else if (listed && xmlIsID(doc, element, attr) != 0) {
      xmlChar* value = xmlNodeListGetString(doc, attr->children, 1);
      if (value != nullptr) xmlAddID(nullptr, doc, value, attr);
      xmlFree(value);
    }
  }
  for (xmlNodePtr child = element->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) ListIds(doc, child, listed);
  }
}

// Lists, for each of `ids` that no element holds in the document's ID table,
// its first holder in document order: a page may hold an ID twice, and once
// the first holder is gone a whole parse finds the second.
void ListMissingIds(xmlDocPtr doc, xmlNodePtr root, const std::vector<std::string>& ids) {
  std::vector<std::string> missing;
  for (const std::string& id : ids) {
    if (xmlGetID(doc, reinterpret_cast<const xmlChar*>(id.c_str())) == nullptr) missing.push_back(id);
  }
  if (missing.empty()) return;
  for (xmlNodePtr node = root; node != nullptr;) {
    if (node->type == XML_ELEMENT_NODE) {
      for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
        if (xmlIsID(doc, node, attr) == 0) continue;
        xmlChar* value = xmlNodeListGetString(doc, attr->children, 1);
        if (value != nullptr &&
            std::find(missing.begin(), missing.end(), reinterpret_cast<const char*>(value)) != missing.end()) {
          xmlAddID(nullptr, doc, value, attr);  // the first holder only: a later one is refused
        }
        xmlFree(value);
      }
    }
    // Depth first, in document order.
    if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
      node = node->children;
      continue;
    }
    while (node != nullptr && node != root && node->next == nullptr) node = node->parent;
    node = node == nullptr || node == root ? nullptr : node->next;
  }
}

bool HasRefs(xmlDocPtr doc) { return doc->refs != nullptr && xmlHashSize(static_cast<xmlHashTablePtr>(doc->refs)) > 0; }

// The children of `parent` from `first` up to `stop`, cut out of the tree
// with their IDs, in order; they keep their links to one another.
std::vector<xmlNodePtr> CutRun(xmlDocPtr doc, xmlNodePtr first, xmlNodePtr stop) {
  std::vector<xmlNodePtr> run;
  for (xmlNodePtr n = first; n != stop;) {
    xmlNodePtr next = n->next;
    if (n->type == XML_ELEMENT_NODE) ListIds(doc, n, false);
    xmlUnlinkNode(n);
    run.push_back(n);
    n = next;
  }
  return run;
}

// Links `nodes` into `parent` before `next` (at the end when null), by hand:
// libxml2's own calls merge adjacent text nodes and free one of them.
void LinkRun(xmlNodePtr parent, xmlNodePtr next, const std::vector<xmlNodePtr>& nodes) {
  for (xmlNodePtr node : nodes) {
    xmlNodePtr prev = next ? next->prev : parent->last;
    node->parent = parent;
    node->prev = prev;
    node->next = next;
    (prev ? prev->next : parent->children) = node;
    (next ? next->prev : parent->last) = node;
  }
}

// The document element's own content model, checked against its children
// as they now stand (each child was checked on its own).
bool RootStillValid(xmlDocPtr doc, xmlNodePtr root) {
  detail::ErrorCollector errors;
  std::unique_ptr<xmlValidCtxt, decltype(&xmlFreeValidCtxt)> ctxt(xmlNewValidCtxt(), &xmlFreeValidCtxt);
  return ctxt && xmlValidateOneElement(ctxt.get(), doc, root) == 1;
}

// The top level of `text`, which replaced the children [first, last) of
// `top` (its previous text's) with what lies in [from, newTo), kept for the
// next re-parse: the children before the run stay, those after it move by
// `shift` bytes, and only the run is read. Nothing is kept when the run is not plain enough.
void KeepTopLevel(detail::DocState& state, const TopLevel& top, std::string_view text, std::ptrdiff_t shift,
                  std::size_t first, std::size_t last, std::size_t from, std::size_t newTo) {
  state.reparsedTop.reset();
  TopLevel next;
  next.contentBegin = top.contentBegin;
  next.children.assign(top.children.begin(), top.children.begin() + static_cast<std::ptrdiff_t>(first));
  const std::size_t stop = last < top.children.size() ? newTo : std::string_view::npos;
  const std::optional<std::size_t> end = ScanChildren(text, from, stop, next.children);
  if (!end || (stop != std::string_view::npos && *end != newTo)) return;
  for (std::size_t k = last; k < top.children.size(); ++k) {
    next.children.push_back({top.children[k].begin + shift, top.children[k].end + shift});
  }
  next.contentEnd = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(top.contentEnd) + shift);
  if (last == top.children.size() && *end != next.contentEnd) return;
  state.reparsedText.assign(text);
  state.reparsedTop = std::move(next);
}

// The change is taken as the run of the document element's children between
// the last child before it and the first child after it, both untouched: that
// run is parsed again on its own, in the document's own prologue and on its
// own lines, and put in place of the old run. A card typed in, inserted or
// removed costs its own size, not the page's.
bool ReparseRun(detail::DocState& state, std::string_view previous, std::string_view text, bool validate,
                const ParseOptions& options) {
  // The last re-parse left the top level of its text: read again only when
  // the document stands for another text.
  const std::optional<TopLevel> top =
      state.reparsedTop && previous == state.reparsedText ? state.reparsedTop : ScanTopLevel(previous);
  if (!top) return false;
  // The changed span, [prefix, changeEnd) of the previous text. Text put in
  // or taken out may match its neighbours at either end ("<" before "</deck>"):
  // of the two ways to place it, the one inside the document element's content.
  TextChange change = FindTextChange(previous, text);
  if (change.prefix < top->contentBegin || previous.size() - change.suffix > top->contentEnd) {
    change = FindTextChange(previous, text, true);
  }
  const std::size_t prefix = change.prefix;
  const std::size_t suffix = change.suffix;
  const std::size_t changeEnd = previous.size() - suffix;
  if (prefix < top->contentBegin || changeEnd > top->contentEnd) return false;
  // The untouched children on each side: [0, first) and [last, size).
  const std::vector<ChildSpan>& children = top->children;
  std::size_t first = 0;
  while (first < children.size() && children[first].end <= prefix) ++first;
  std::size_t last = children.size();
  while (last > first && children[last - 1].begin >= changeEnd) --last;
  xmlDocPtr doc = state.doc;
  xmlNodePtr root = xmlDocGetRootElement(doc);
  if (root == nullptr || ElementCount(root) != children.size()) return false;
  // Whether blank text between children stays may hang on what else the
  // document element holds (BlankText.h); then only a change inside one
  // child is taken, and the blanks around it are left as they are.
  const bool blanksByRule =
      options.preserveWhiteSpace || xmlIsMixedElement(doc, root->name) >= 0 || xmlNodeGetSpacePreserve(root) == 1;
  if (!blanksByRule && (last != first + 1 || prefix < children[first].begin || changeEnd > children[first].end)) {
    return false;
  }
  std::size_t from, to;
  xmlNodePtr oldFirst, after;
  if (blanksByRule) {
    from = first > 0 ? children[first - 1].end : top->contentBegin;
    to = last < children.size() ? children[last].begin : top->contentEnd;
    xmlNodePtr before = first > 0 ? ElementChild(root, first - 1) : nullptr;
    oldFirst = before ? before->next : root->children;
    after = last < children.size() ? ElementChild(root, last) : nullptr;
  } else {
    from = children[first].begin;
    to = children[first].end;
    oldFirst = ElementChild(root, first);
    after = oldFirst->next;
  }
  const std::size_t newTo = to + text.size() - previous.size();

  // The run parsed on its own; the newlines inside the start tag keep its lines.
  const std::string rootName = reinterpret_cast<const char*>(root->name);
  std::string partial(previous.substr(0, top->contentBegin - 1));
  partial.append(static_cast<std::size_t>(std::count(previous.begin() + static_cast<std::ptrdiff_t>(top->contentBegin),
                                                     previous.begin() + static_cast<std::ptrdiff_t>(from), '\n')),
                 '\n');
  partial.append(">").append(text.substr(from, newTo - from));
  partial.append("</").append(rootName).append(">");
  ParseOptions partOptions = options;
  partOptions.declareNamedElementsOnly = true;
  Result<Document> parsed = detail::ParseData(partial, true, partOptions, nullptr);
  if (!parsed.ok()) return false;
  xmlDocPtr partialDoc = Access::State(*parsed)->doc;
  xmlNodePtr partialRoot = xmlDocGetRootElement(partialDoc);
  if (partialRoot == nullptr || !xmlStrEqual(partialRoot->name, root->name)) return false;
  if (!blanksByRule && !(partialRoot->children != nullptr && partialRoot->children == partialRoot->last &&
                         partialRoot->children->type == XML_ELEMENT_NODE)) {
    return false;
  }
  // Each new child valid on its own (the run's frame alone may not be).
  if (validate && ElementCount(partialRoot) > 0 && !parsed->Validate().ok()) return false;

  // An ID new to the run may not be held outside it; one held twice inside it
  // is what a whole parse makes of it too (validation refuses it above). A
  // changed set is taken only where nothing refers to an ID.
  const std::vector<std::string> oldIds = IdsOf(doc, oldFirst, after);
  const std::vector<std::string> newIds = IdsOf(partialDoc, partialRoot->children, nullptr);
  if (oldIds != newIds) {
    if (HasRefs(doc) || HasRefs(partialDoc)) return false;
    for (const std::string& id : newIds) {
      if (!std::binary_search(oldIds.begin(), oldIds.end(), id) &&
          xmlGetID(doc, reinterpret_cast<const xmlChar*>(id.c_str())) != nullptr) {
        return false;
      }
    }
  }

  // The old run is kept, detached, for handles that still name it.
  const std::vector<xmlNodePtr> oldRun = CutRun(doc, oldFirst, after);
  for (xmlNodePtr n : oldRun) state.Adopt(n);
  std::vector<xmlNodePtr> newRun;
  for (xmlNodePtr n = partialRoot->children; n; n = n->next) {
    xmlNodePtr copy = xmlDocCopyNode(n, doc, 1);  // lists its IDs
    if (copy == nullptr) break;
    state.Adopt(copy);
    newRun.push_back(copy);
    if (copy->type == XML_ELEMENT_NODE) ListIds(doc, copy, true);
  }
  LinkRun(root, after, newRun);
  std::size_t parsedCount = 0;
  for (xmlNodePtr n = partialRoot->children; n; n = n->next) ++parsedCount;
  const bool whole = parsedCount == newRun.size();
  if (whole && (!validate || RootStillValid(doc, root))) {
    ListMissingIds(doc, root, oldIds);
    KeepTopLevel(state, *top, text,
                 static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(previous.size()), first, last,
                 from, newTo);
    return true;
  }
  // Put back as it was.
  for (xmlNodePtr n : newRun) {
    if (n->type == XML_ELEMENT_NODE) ListIds(doc, n, false);
    xmlUnlinkNode(n);
  }
  LinkRun(root, after, oldRun);
  for (xmlNodePtr n : oldRun) {
    if (n->type == XML_ELEMENT_NODE) ListIds(doc, n, true);
  }
  return false;
}

}  // namespace

std::size_t detail::TopLevelScans() { return tTopLevelScans; }

bool Document::ReparseChange(std::string_view previous, std::string_view text, bool validate,
                             const ParseOptions& options) {
  if (!state_ || previous.empty() || text.empty()) return false;
  try {
    if (previous == text) return true;
    // A card moved far changes the text from its old place to its new one:
    // taken as its removal and then its insertion, each costs about the card.
    constexpr std::size_t kLongStretch = 2048;
    const TextChange change = FindTextChange(previous, text);
    if (const auto stretch = FindSharedStretch(previous, text, change, kLongStretch)) {
      const std::string midway = MidwayText(previous, text, *stretch);
      if (!ReparseRun(*state_, previous, midway, validate, options)) return false;
      if (ReparseRun(*state_, midway, text, validate, options)) return true;
      // Back to the text the document stood for, as a refusal leaves it.
      (void)ReparseRun(*state_, midway, previous, validate, options);
      return false;
    }
    return ReparseRun(*state_, previous, text, validate, options);
  } catch (...) {
    return false;
  }
}

}  // namespace tellmar::xml
