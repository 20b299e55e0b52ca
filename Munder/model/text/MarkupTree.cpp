// A page text read as a tree of byte spans: where each element, tag, attribute, text and comment stands.
#include "model/text/MarkupTree.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/Utf8.h"

namespace {

using tellmar::ErrorKind;
using tellmar::Status;
using Kind = MarkupNode::Kind;

// Turns a page's text, in one pass from front to back, into a flat array of nodes that name each
// other by index, with the attributes of the kept elements in a second flat array. The loop in
// Read looks at the byte at at_ and hands over to one step, which consumes one whole construct,
// adds its node through Append and moves at_ past it. The open_ stack ties the steps together: its
// top is the parent of the next node and the name the next end tag must match. The first construct
// that cannot be read ends the reading with an error. The functions after the class look things up
// in a finished tree and decode character references.
constexpr std::string_view kMarkerNames[] = {"ZORVEKTELLMAR_CARET", "ZORVEKTELLMAR_START", "ZORVEKTELLMAR_END"};

// Says only where a name stops, not whether its characters are allowed. It cannot see the end of
// the text, so callers test for that first.
bool IsNameEnd(char c) { return IsMarkupBlank(c) || c == '/' || c == '>' || c == '=' || c == '?'; }

Status NotRead(std::size_t at, const char* what) {
  return Status::Error(ErrorKind::Parse, std::string(what) + " at byte " + std::to_string(at));
}

// Serves one reading: Read moves the tree out at the end.
class Reader {
 public:
  Reader(std::string_view text, bool shallow) : shallow_(shallow) {
    tree_.text = text;
    // About one node per tag and one per text between tags.
    if (!shallow) tree_.nodes.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '<')) * 2 + 2);
  }

  tellmar::Result<MarkupTree> Read() {
    MarkupNode document;
    document.kind = Kind::Document;
    document.end = Text().size();
    tree_.nodes.push_back(document);
    // The document is node 0 and the bottom of the stack. EndTag refuses to pop it, so
    // open_.back() exists throughout the reading.
    open_.push_back({0, {}});
    while (at_ < Text().size()) {
      // A step that succeeds has moved at_ forward by at least one byte, which is what ends this
      // loop.
      const Status step = Text()[at_] == '<' ? Markup() : CharacterData();
      if (!step.ok()) return step;
    }
    // Only the document may be left. An empty text passes too, and gives a tree with that single
    // node.
    if (open_.size() != 1) return NotRead(Text().size(), "An element is not closed");
    return std::move(tree_);
  }

 private:
  std::string_view Text() const { return tree_.text; }
  bool At(std::string_view what) const { return Text().compare(at_, what.size(), what) == 0; }

  // Nodes below the root's children are not kept in a shallow reading.
  bool Kept() const { return !shallow_ || open_.size() <= 2; }

  // Links the node in as the last child of the innermost open element. Returns kNone, and adds
  // nothing, when a shallow reading is too deep.
  std::uint32_t Append(MarkupNode node) {
    if (!Kept()) return MarkupNode::kNone;
    const auto index = static_cast<std::uint32_t>(tree_.nodes.size());
    // Not kNone here: where Kept() holds, the parent was itself kept.
    const std::uint32_t parent = open_.back().first;
    node.parent = parent;
    MarkupNode& owner = tree_.nodes[parent];
    if (owner.lastChild == MarkupNode::kNone) {
      owner.firstChild = index;
    } else {
      tree_.nodes[owner.lastChild].nextSibling = index;
      node.previousSibling = owner.lastChild;
    }
    // Must come before the push_back, which may move the nodes and leave owner dangling.
    owner.lastChild = index;
    tree_.nodes.push_back(node);
    return index;
  }

  std::uint32_t Leaf(Kind kind, std::size_t begin, std::size_t end, std::string_view name = {}) {
    MarkupNode node;
    node.kind = kind;
    node.begin = begin;
    node.end = end;
    node.name = name;
    return Append(node);
  }

  // The node's span takes in both the opening and the closing mark. An error gives the byte where
  // the construct opens, not the end of the text.
  Status Until(std::string_view close, Kind kind, const char* what) {
    const std::size_t found = Text().find(close, at_ + 2);
    if (found == std::string_view::npos) return NotRead(at_, what);
    Leaf(kind, at_, found + close.size());
    at_ = found + close.size();
    return Status::Ok();
  }

  Status CharacterData() {
    const std::size_t next = Text().find('<', at_);
    const std::size_t end = next == std::string_view::npos ? Text().size() : next;
    Leaf(Kind::Text, at_, end);
    at_ = end;
    return Status::Ok();
  }

  // The longer openings are tested before the bare "<!", which would otherwise refuse comments,
  // CDATA sections and the DOCTYPE. The match is by exact case, so "<!doctype" is refused.
  Status Markup() {
    if (At("<!--")) return Until("-->", Kind::Comment, "A comment is not closed");
    if (At("<![CDATA[")) return Until("]]>", Kind::CData, "A CDATA section is not closed");
    if (At("<?")) return Instruction();
    if (At("<!DOCTYPE")) return DocType();
    if (At("</")) return EndTag();
    if (At("<!")) return NotRead(at_, "A declaration stands where none may");
    return StartTag();
  }

  Status Instruction() {
    // Starts after "<?", so that in "<?>" the opening question mark is not also taken for the
    // closing one.
    const std::size_t close = Text().find("?>", at_ + 2);
    if (close == std::string_view::npos) return NotRead(at_, "An instruction is not closed");
    std::size_t nameEnd = at_ + 2;
    while (nameEnd < close && !IsMarkupBlank(Text()[nameEnd]) && Text()[nameEnd] != '?') ++nameEnd;
    const std::string_view name = Text().substr(at_ + 2, nameEnd - at_ - 2);
    Kind kind = Kind::Instruction;
    if (name == "xml") kind = Kind::Declaration;
    for (const std::string_view marker : kMarkerNames) {
      // "<?NAME ?>" or "<?NAME?>", nothing else in it.
      const bool blankOnly = Text().substr(nameEnd, close - nameEnd).find_first_not_of(" ") == std::string_view::npos;
      // The difference is 0 for no space and 1 for one space. With two spaces, or a tab, the node
      // stays a plain instruction.
      if (name == marker && blankOnly && close - nameEnd <= 1) kind = Kind::Marker;
    }
    Leaf(kind, at_, close + 2, name);
    at_ = close + 2;
    return Status::Ok();
  }

  Status DocType() {
    char quote = 0;
    int depth = 0;
    // Finds the '>' that ends the declaration, passing over those in quotes, in comments and
    // between square brackets. In `<!DOCTYPE a [<!ENTITY b "]>">]>` the quoted "]>" is skipped,
    // the next '>' is at depth 1, and the last one closes.
    for (std::size_t i = at_ + 9; i < Text().size(); ++i) {
      const char c = Text()[i];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++depth;
      } else if (c == ']') {
        --depth;
      } else if (c == '<' && Text().compare(i, 4, "<!--") == 0) {
        // Comments are skipped whole, since an apostrophe in one would otherwise open a quote.
        const std::size_t close = Text().find("-->", i + 4);
        if (close == std::string_view::npos) break;
        i = close + 2;
      } else if (c == '>' && depth <= 0) {
        Leaf(Kind::DocType, at_, i + 1);
        at_ = i + 1;
        return Status::Ok();
      }
    }
    return NotRead(at_, "The DOCTYPE declaration is not closed");
  }

  Status EndTag() {
    std::size_t i = at_ + 2;
    while (i < Text().size() && !IsNameEnd(Text()[i])) ++i;
    const std::string_view name = Text().substr(at_ + 2, i - at_ - 2);
    while (i < Text().size() && IsMarkupBlank(Text()[i])) ++i;
    if (i >= Text().size() || Text()[i] != '>') return NotRead(at_, "An end tag is not closed");
    if (open_.size() < 2) return NotRead(at_, "An end tag has no start tag");
    // Nothing is closed implicitly: "<b><i></b>" is an error.
    if (open_.back().second != name) return NotRead(at_, "An end tag does not match its start tag");
    // An element a shallow reading did not keep has no node to complete, but is still popped, so
    // nesting is checked at any depth.
    if (open_.back().first != MarkupNode::kNone) {
      MarkupNode& element = tree_.nodes[open_.back().first];
      element.endTagBegin = at_;
      element.end = i + 1;
    }
    open_.pop_back();
    at_ = i + 1;
    return Status::Ok();
  }

  Status StartTag() {
    MarkupNode element;
    element.kind = Kind::Element;
    element.begin = at_;
    std::size_t i = at_ + 1;
    while (i < Text().size() && !IsNameEnd(Text()[i])) ++i;
    element.name = Text().substr(at_ + 1, i - at_ - 1);
    if (element.name.empty()) return NotRead(at_, "A tag has no name");
    // A tag is read whole before the next one begins, so an element's attributes stand side by
    // side from this index on.
    element.firstAttribute = static_cast<std::uint32_t>(tree_.attributes.size());
    for (;;) {
      const std::size_t lead = i;
      while (i < Text().size() && IsMarkupBlank(Text()[i])) ++i;
      if (i >= Text().size()) return NotRead(at_, "A start tag is not closed");
      if (Text()[i] == '>') {
        element.startTagEnd = i + 1;
        break;
      }
      if (Text().compare(i, 2, "/>") == 0) {
        element.selfClosing = true;
        // With no content and no end tag, all three positions meet just past the tag: for "<br/>"
        // at byte 0 they are 5.
        element.startTagEnd = element.endTagBegin = element.end = i + 2;
        break;
      }
      // No blank was passed, as in `a="1"b="2"`.
      if (i == lead) return NotRead(i, "Attributes are not apart");
      MarkupAttribute attribute;
      attribute.leadBegin = lead;
      attribute.nameBegin = i;
      while (i < Text().size() && !IsNameEnd(Text()[i])) ++i;
      attribute.name = Text().substr(attribute.nameBegin, i - attribute.nameBegin);
      while (i < Text().size() && IsMarkupBlank(Text()[i])) ++i;
      if (attribute.name.empty() || i >= Text().size() || Text()[i] != '=')
        return NotRead(i, "An attribute has no value");
      ++i;
      while (i < Text().size() && IsMarkupBlank(Text()[i])) ++i;
      if (i >= Text().size() || (Text()[i] != '"' && Text()[i] != '\'')) return NotRead(i, "A value is not quoted");
      attribute.quote = Text()[i];
      // The value's span leaves out its quotes. In `<a b="c">` at byte 0, leadBegin is 2,
      // nameBegin 3, valueBegin 6, valueEnd 7 and startTagEnd 9.
      attribute.valueBegin = ++i;
      const std::size_t close = Text().find(attribute.quote, i);
      if (close == std::string_view::npos) return NotRead(i, "A value is not closed");
      attribute.valueEnd = close;
      i = close + 1;
      // A shallow reading checks the attributes of deeper elements but keeps none.
      if (Kept()) {
        tree_.attributes.push_back(attribute);
        ++element.attributeCount;
      }
    }
    at_ = element.startTagEnd;
    // Appended before it is pushed, so that its parent is still on top and Kept() judges it at the
    // same depth as its attributes.
    const std::uint32_t index = Append(element);
    if (!element.selfClosing) open_.push_back({index, element.name});
    return Status::Ok();
  }

  MarkupTree tree_;
  bool shallow_;
  // The open elements: their nodes (kNone when not kept) and names.
  std::vector<std::pair<std::uint32_t, std::string_view>> open_;
  // Stays at the start of the current construct until that is fully read, so spans and errors can
  // refer to it.
  std::size_t at_ = 0;
};

}  // namespace

// Passes over text, comments, instructions and the DOCTYPE before the first element; kNone when
// there is none.
std::uint32_t MarkupTree::Root() const {
  for (std::uint32_t child = nodes.empty() ? MarkupNode::kNone : nodes[0].firstChild; child != MarkupNode::kNone;
       child = nodes[child].nextSibling) {
    if (nodes[child].kind == Kind::Element) return child;
  }
  return MarkupNode::kNone;
}

// The first of several attributes with the same name wins. The pointer leads into attributes and
// is valid only while that array is unchanged.
const MarkupAttribute* MarkupTree::FindAttribute(const MarkupNode& element, std::string_view name) const {
  for (std::uint32_t a = 0; a < element.attributeCount; ++a) {
    const MarkupAttribute& attribute = attributes[element.firstAttribute + a];
    if (attribute.name == name) return &attribute;
  }
  return nullptr;
}

std::string MarkupTree::AttributeValue(const MarkupAttribute& attribute) const {
  const std::string_view raw = Span(attribute.valueBegin, attribute.valueEnd);
  std::string value;
  value.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    if (raw[i] == '&') {
      std::size_t length = 0;
      const std::string decoded = DecodeReference(raw, i, length);
      // An ampersand that starts no known reference is copied as it stands. A decoded character
      // skips the blank rule below: "&#10;" gives a line feed, while a line feed typed in the
      // value gives a space.
      if (!decoded.empty()) {
        value += decoded;
        i += length;
        continue;
      }
    }
    value.push_back(IsMarkupBlank(raw[i]) ? ' ' : raw[i]);
    ++i;
  }
  return value;
}

// Expects the '&' at `at`. Failure is an empty result with length 0; otherwise length counts from
// the '&' through the semicolon. "&#x41;" gives "A" and length 6.
std::string DecodeReference(std::string_view text, std::size_t at, std::size_t& length) {
  length = 0;
  const std::size_t semicolon = text.find(';', at);
  // The last test refuses "&;", so body[0] below exists.
  if (semicolon == std::string_view::npos || semicolon - at > 12 || semicolon == at + 1) return {};
  const std::string_view body = text.substr(at + 1, semicolon - at - 1);
  std::string out;
  if (body[0] == '#') {
    unsigned long cp = 0;
    const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    const std::size_t first = hex ? 2 : 1;
    if (first >= body.size()) return {};
    for (std::size_t i = first; i < body.size(); ++i) {
      const char c = body[i];
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) return {};
      cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
      // Tested after each digit, so cp cannot overflow however many follow.
      if (cp > 0x10FFFF) return {};
    }
    if (cp == 0) return {};
    tellmar::utf8::Append(out, static_cast<char32_t>(cp));
  } else {
    static constexpr std::array<std::pair<std::string_view, unsigned long>, 7> kNamed{
        {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}, {"shy", 0xAD}}};
    for (const auto& [name, cp] : kNamed) {
      if (body == name) tellmar::utf8::Append(out, static_cast<char32_t>(cp));
    }
    if (out.empty()) return {};
  }
  length = semicolon + 1 - at;
  return out;
}

bool IsElementOnlyName(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "wml",      "head",  "template", "card",   "do",   "onevent", "go",        "prev",  "refresh", "noop", "select",
      "optgroup", "table", "tr",       "access", "meta", "setvar",  "postfield", "timer", "input",   "img",  "br"};
  for (const std::string_view listed : kNames) {
    if (listed == name) return true;
  }
  return false;
}

// A shallow reading keeps the document, its children and the root's children, yet still goes
// through the whole text and fails on the same errors as a full one.
tellmar::Result<MarkupTree> ReadMarkupTree(std::string_view text, bool shallow) { return Reader(text, shallow).Read(); }
