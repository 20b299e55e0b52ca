// A page text read as a tree of byte spans: where each element, tag, attribute, text and comment stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

/// One node of a text read by `ReadMarkupTree`. Offsets are bytes of the
/// text; `end` is one past the node's last byte.
struct MarkupNode {
  enum class Kind : std::uint8_t {
    Document,  ///< the whole text (node 0)
    Element,
    Text,   ///< character data between tags (references included)
    CData,  ///< a CDATA section
    Comment,
    Instruction,  ///< a processing instruction that is not a marker
    Marker,       ///< a caret or selection marker instruction
    Declaration,  ///< the XML declaration
    DocType,      ///< the DOCTYPE declaration with its internal subset
  };
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  Kind kind = Kind::Document;
  bool selfClosing = false;  ///< an element written "<name .../>"
  std::uint32_t parent = kNone;
  std::uint32_t firstChild = kNone;
  std::uint32_t lastChild = kNone;
  std::uint32_t nextSibling = kNone;
  std::uint32_t previousSibling = kNone;
  std::uint32_t firstAttribute = 0;
  std::uint32_t attributeCount = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
  /// Elements: one past the start tag's ">" (== end when self-closing), and
  /// where the end tag begins (== end when self-closing).
  std::size_t startTagEnd = 0;
  std::size_t endTagBegin = 0;
  std::string_view name;  ///< elements; instructions and markers: the target
};

/// One attribute of an element's start tag.
struct MarkupAttribute {
  std::string_view name;
  std::size_t leadBegin = 0;  ///< the white space before the name begins here
  std::size_t nameBegin = 0;
  std::size_t valueBegin = 0;  ///< inside the quotes
  std::size_t valueEnd = 0;
  char quote = '"';
};

/// A well-formed text as nodes with their spans. Node 0 is the document;
/// children are linked in document order.
class MarkupTree {
 public:
  std::string_view text;
  std::vector<MarkupNode> nodes;
  std::vector<MarkupAttribute> attributes;

  const MarkupNode& operator[](std::uint32_t index) const { return nodes[index]; }
  std::string_view Span(std::size_t begin, std::size_t end) const { return text.substr(begin, end - begin); }
  std::string_view Bytes(const MarkupNode& node) const { return Span(node.begin, node.end); }
  /// The root element, or kNone.
  std::uint32_t Root() const;
  /// The attribute `name` of an element, or null.
  const MarkupAttribute* FindAttribute(const MarkupNode& element, std::string_view name) const;
  /// An attribute's value with its references replaced and its white space
  /// characters read as blanks, as a parser reads it.
  std::string AttributeValue(const MarkupAttribute& attribute) const;
};

/// Reads a well-formed XML text (a page in its editing form: markers,
/// comments, instructions, CDATA, a DOCTYPE with an internal subset) as a
/// tree. Only the structure is checked: tags that do not nest or an unclosed
/// construct fail. A `shallow` reading keeps the document's children and the
/// root element's children as nodes, and only checks what they hold.
tellmar::Result<MarkupTree> ReadMarkupTree(std::string_view text, bool shallow = false);

/// The character a reference at `text[at]` (which is '&') stands for, as
/// UTF-8, with the reference's length; empty when it is not one of the
/// character references or the entities every page may use (amp, lt, gt,
/// quot, apos, nbsp, shy).
std::string DecodeReference(std::string_view text, std::size_t at, std::size_t& length);

/// True for the white space of XML: blank, tab, line feed, carriage return.
inline bool IsMarkupBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// Elements of a deck whose content is elements alone: blank text in them is
/// layout, not content.
bool IsElementOnlyName(std::string_view name);
