/*
 * Reads and edits a libxml2 tree through small handles, each pairing a node pointer with the state
 * of the document it belongs to. An empty handle reads as an empty result, and an edit through it
 * comes back as an error Status. Edits check their arguments first, then change the tree. A child
 * or attribute taken out of the tree is unlinked and passed to the document state's Adopt instead
 * of being freed, because other handles may still point at it. New links between parent and child
 * are made by Link, so adjacent text nodes stay separate.
 */
#include "xml/Node.h"

#include <libxml/tree.h>

#include <string>

#include "DocState.h"
#include "Serializer.h"

namespace tellmar::xml {

using detail::Access;
using detail::DocNode;

namespace {

// A null from libxml2 becomes an empty string, since building a std::string from a null pointer is
// undefined.
std::string ToString(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

// libxml2 strings want a terminating NUL; names and values come as views.
std::string Terminated(std::string_view text) { return std::string(text); }

Status Refused(const std::string& why) { return Status::Error(ErrorKind::Invalid, why); }

// These are the nodes whose own content can be read and replaced as one string. Elements are left
// out: Value gives "" for them, and Text gathers their content instead.
bool HasValue(xmlElementType type) {
  return type == XML_TEXT_NODE || type == XML_CDATA_SECTION_NODE || type == XML_COMMENT_NODE || type == XML_PI_NODE ||
         type == XML_ATTRIBUTE_NODE;
}

bool IsContainer(xmlElementType type) {
  return type == XML_ELEMENT_NODE || type == XML_DOCUMENT_NODE || type == XML_DOCUMENT_FRAG_NODE;
}

// Children of attributes, of the DTD and of entity references are not part of
// the tree this layer shows.
bool ShowsChildren(const xmlNode* node) { return node != nullptr && IsContainer(node->type); }

// The prefix is taken as written, not the namespace it is bound to: prefix "xlink" with name
// "href" gives "xlink:href". Attribute lookup compares this string, so the same namespace under
// another prefix does not match.
std::string QualifiedName(const xmlNode* node) {
  std::string name = ToString(node->name);
  if (node->ns != nullptr && node->ns->prefix != nullptr) name = ToString(node->ns->prefix) + ":" + name;
  return name;
}

// The cast works because xmlAttr and xmlNode begin with the same fields, up to and including ns.
xmlAttrPtr FindAttribute(xmlNodePtr element, std::string_view name) {
  for (xmlAttrPtr a = element->properties; a != nullptr; a = a->next) {
    if (QualifiedName(reinterpret_cast<xmlNodePtr>(a)) == name) return a;
  }
  return nullptr;
}

// An attribute's value is one text child; its old children are freed, which
// is safe because this layer never hands out handles to them.
Status SetAttributeText(xmlDocPtr doc, xmlAttrPtr attr, std::string_view value) {
  // The new text is made before the old is freed, so a failed allocation leaves the attribute as
  // it was. The value goes in literally: "a&amp;b" stays those seven characters and is not read as
  // an entity reference.
  xmlNodePtr text =
      xmlNewDocTextLen(doc, reinterpret_cast<const xmlChar*>(value.data()), static_cast<int>(value.size()));
  if (text == nullptr) return Status::Error(ErrorKind::Internal, "Out of memory.");
  if (attr->children != nullptr) xmlFreeNodeList(attr->children);
  text->parent = reinterpret_cast<xmlNodePtr>(attr);
  attr->children = text;
  attr->last = text;
  return Status::Ok();
}

// Links `node` into `parent` before `ref` (or last), by hand: libxml2's own
// insertion calls merge adjacent text nodes and free one of them, which would
// leave a handle pointing at freed memory.
void Link(xmlNodePtr parent, xmlNodePtr node, xmlNodePtr ref) {
  // Expects `node` to be unlinked already, as its old neighbours are not repaired here. With
  // children A and C, linking B before C sets B's next to C and prev to A, then A's next and C's
  // prev to B.
  node->parent = parent;
  if (ref != nullptr) {
    node->next = ref;
    node->prev = ref->prev;
    if (ref->prev != nullptr) {
      ref->prev->next = node;
    } else {
      // `ref` was the first child, so the parent's first-child pointer has to move to `node`.
      parent->children = node;
    }
    ref->prev = node;
  } else {
    node->next = nullptr;
    node->prev = parent->last;
    if (parent->last != nullptr) {
      parent->last->next = node;
    } else {
      // The parent had no children, so `node` becomes both its first and its last child.
      parent->children = node;
    }
    parent->last = node;
  }
}

}  // namespace

Node::Node(std::shared_ptr<detail::DocState> doc, _xmlNode* node) : doc_(std::move(doc)), node_(node) {}

NodeType Node::Type() const {
  if (node_ == nullptr) return NodeType::None;
  switch (node_->type) {
    case XML_ELEMENT_NODE: return NodeType::Element;
    case XML_ATTRIBUTE_NODE: return NodeType::Attribute;
    case XML_TEXT_NODE: return NodeType::Text;
    case XML_CDATA_SECTION_NODE: return NodeType::CData;
    case XML_ENTITY_REF_NODE: return NodeType::EntityReference;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL: return NodeType::Entity;
    case XML_PI_NODE: return NodeType::ProcessingInstruction;
    case XML_COMMENT_NODE: return NodeType::Comment;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return NodeType::Document;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE: return NodeType::DocumentType;
    case XML_DOCUMENT_FRAG_NODE: return NodeType::DocumentFragment;
    case XML_NOTATION_NODE: return NodeType::Notation;
    default: return NodeType::None;
  }
}

std::string Node::Name() const {
  if (node_ == nullptr) return {};
  switch (node_->type) {
    case XML_TEXT_NODE: return "#text";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_COMMENT_NODE: return "#comment";
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return "#document";
    case XML_DOCUMENT_FRAG_NODE: return "#document-fragment";
    default: return QualifiedName(node_);
  }
}

std::string Node::Value() const {
  if (node_ == nullptr || !HasValue(node_->type)) return {};
  // libxml2 returns a fresh copy that the caller owns. It is copied once more into a std::string
  // and must then be released with xmlFree.
  xmlChar* content = xmlNodeGetContent(node_);
  std::string value = ToString(content);
  xmlFree(content);
  return value;
}

Status Node::SetValue(std::string_view value) {
  if (node_ == nullptr || !HasValue(node_->type)) return Refused("This node has no value.");
  // An attribute keeps its value in a child text node, not in a content field of its own, so it
  // takes a separate path.
  if (node_->type == XML_ATTRIBUTE_NODE) {
    return SetAttributeText(doc_->doc, reinterpret_cast<xmlAttrPtr>(node_), value);
  }
  xmlNodeSetContentLen(node_, reinterpret_cast<const xmlChar*>(value.data()), static_cast<int>(value.size()));
  return Status::Ok();
}

// For an element this joins the text of all its descendants: <p>a<b>b</b>c</p> gives "abc".
// Comments inside it add nothing.
std::string Node::Text() const {
  if (node_ == nullptr) return {};
  xmlChar* content = xmlNodeGetContent(node_);
  std::string text = ToString(content);
  xmlFree(content);
  return text;
}

Status Node::SetText(std::string_view text) {
  if (node_ == nullptr) return Refused("No node.");
  if (HasValue(node_->type)) return SetValue(text);
  if (node_->type != XML_ELEMENT_NODE) return Refused("Only elements and nodes with a value take text.");
  // The old children are detached, not freed: handles to them stay valid.
  while (xmlNodePtr child = node_->children) {
    // Unlinking moves the element's first-child pointer on to the next child, which is what brings
    // the loop to its end.
    xmlUnlinkNode(child);
    doc_->Adopt(child);
  }
  // Empty text leaves the element with no children at all, so HasChildNodes is then false.
  if (!text.empty()) {
    xmlNodePtr textNode =
        xmlNewDocTextLen(doc_->doc, reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size()));
    if (textNode == nullptr) return Status::Error(ErrorKind::Internal, "Out of memory.");
    doc_->Adopt(textNode);
    Link(node_, textNode, nullptr);
  }
  return Status::Ok();
}

std::string Node::Xml() const { return node_ ? detail::NodeXml(*doc_, node_) : std::string(); }

Node Node::Parent() const {
  // libxml2 sets an attribute's parent to its element, but an attribute is not a child of it in
  // the tree shown here, so it reports no parent.
  if (node_ == nullptr || node_->type == XML_ATTRIBUTE_NODE) return {};
  return Access::MakeNode(doc_, node_->parent);
}

Node Node::FirstChild() const { return ShowsChildren(node_) ? Access::MakeNode(doc_, node_->children) : Node(); }

Node Node::LastChild() const { return ShowsChildren(node_) ? Access::MakeNode(doc_, node_->last) : Node(); }

Node Node::NextSibling() const {
  // An attribute's next pointer leads to the element's next attribute, not to a sibling node.
  // Attributes() is the way to walk those.
  if (node_ == nullptr || node_->type == XML_ATTRIBUTE_NODE) return {};
  return Access::MakeNode(doc_, node_->next);
}

Node Node::PreviousSibling() const {
  if (node_ == nullptr || node_->type == XML_ATTRIBUTE_NODE) return {};
  return Access::MakeNode(doc_, node_->prev);
}

bool Node::HasChildNodes() const { return ShowsChildren(node_) && node_->children != nullptr; }

std::vector<Node> Node::ChildNodes() const {
  std::vector<Node> children;
  if (!ShowsChildren(node_)) return children;
  // The list is a snapshot, so a caller may move or remove children while going through it.
  for (xmlNodePtr c = node_->children; c != nullptr; c = c->next) children.push_back(Access::MakeNode(doc_, c));
  return children;
}

Node Node::OwnerDocument() const { return node_ ? Access::MakeNode(doc_, DocNode(doc_->doc)) : Node(); }

bool Node::IsSameDocument(const Node& other) const {
  // Two empty handles do not count as being in the same document.
  return node_ != nullptr && other.node_ != nullptr && doc_ == other.doc_;
}

bool Node::HasAttribute(std::string_view name) const {
  return node_ != nullptr && node_->type == XML_ELEMENT_NODE && FindAttribute(node_, name) != nullptr;
}

std::string Node::GetAttribute(std::string_view name) const {
  if (node_ == nullptr || node_->type != XML_ELEMENT_NODE) return {};
  xmlAttrPtr attr = FindAttribute(node_, name);
  // A missing attribute and an empty one both give "". HasAttribute tells them apart.
  if (attr == nullptr) return {};
  xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attr));
  std::string text = ToString(value);
  xmlFree(value);
  return text;
}

Status Node::SetAttribute(std::string_view name, std::string_view value) {
  if (node_ == nullptr || node_->type != XML_ELEMENT_NODE) return Refused("Only elements have attributes.");
  const std::string nameText = Terminated(name);
  // xmlValidateName returns 0 for a valid XML name. Colons are allowed, so "xml:lang" passes,
  // while "" and "1a" are refused.
  if (xmlValidateName(BAD_CAST nameText.c_str(), 0) != 0) return Refused("Not an attribute name: " + nameText);
  const std::string valueText = Terminated(value);
  // An existing attribute node is kept (and handles to it); only its text changes.
  if (xmlAttrPtr attr = FindAttribute(node_, name)) return SetAttributeText(doc_->doc, attr, value);
  // xmlNewProp does not split off a prefix: "xlink:href" is stored whole, with no namespace.
  // QualifiedName still yields the same string, so later lookups find the attribute.
  if (xmlNewProp(node_, BAD_CAST nameText.c_str(), BAD_CAST valueText.c_str()) == nullptr) {
    return Status::Error(ErrorKind::Internal, "Out of memory.");
  }
  return Status::Ok();
}

Status Node::RemoveAttribute(std::string_view name) {
  if (node_ == nullptr || node_->type != XML_ELEMENT_NODE) return Refused("Only elements have attributes.");
  // Removing an attribute that is not there counts as success.
  if (xmlAttrPtr attr = FindAttribute(node_, name)) {
    xmlNodePtr attrNode = reinterpret_cast<xmlNodePtr>(attr);
    xmlUnlinkNode(attrNode);
    doc_->Adopt(attrNode);
  }
  return Status::Ok();
}

std::vector<Node> Node::Attributes() const {
  std::vector<Node> attrs;
  if (node_ == nullptr || node_->type != XML_ELEMENT_NODE) return attrs;
  // Namespace declarations are not listed: libxml2 keeps xmlns attributes in a list of their own,
  // apart from the properties.
  for (xmlAttrPtr a = node_->properties; a != nullptr; a = a->next) {
    attrs.push_back(Access::MakeNode(doc_, reinterpret_cast<xmlNodePtr>(a)));
  }
  return attrs;
}

// Moves `newChild` if it already stands somewhere in the document. Every refusal comes before the
// first change, so a refused call leaves the tree as it was.
Status Node::InsertBefore(const Node& newChild, const Node& refChild) {
  if (node_ == nullptr || newChild.node_ == nullptr) return Refused("No node.");
  if (!IsContainer(node_->type)) return Refused("This node cannot have children.");
  // A libxml2 node can use strings from its own document's dictionary, so it cannot simply be
  // linked into another document.
  if (newChild.doc_ != doc_ || (refChild.node_ != nullptr && refChild.doc_ != doc_)) {
    return Refused("The node belongs to another document.");
  }
  xmlNodePtr node = newChild.node_;
  xmlNodePtr ref = refChild.node_;
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
    case XML_ENTITY_REF_NODE: break;
    default: return Refused("This kind of node cannot be inserted.");
  }
  if (ref != nullptr && ref->parent != node_) return Refused("The reference node is not a child of this node.");
  // The walk starts at this node itself, so inserting a node into itself is refused too. In
  // <a><b/></a>, putting a into b goes from b up to a and stops there. Allowing it would close a
  // cycle that no walk of the tree could leave.
  for (xmlNodePtr up = node_; up != nullptr; up = up->parent) {
    if (up == node) return Refused("A node cannot be inserted below itself.");
  }
  if (node_->type == XML_DOCUMENT_NODE) {
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE || node->type == XML_ENTITY_REF_NODE) {
      return Refused("Text cannot stand outside the document element.");
    }
    if (node->type == XML_ELEMENT_NODE) {
      for (xmlNodePtr c = node_->children; c != nullptr; c = c->next) {
        // The node being inserted is left out of the count, so the existing document element can
        // still be moved, say to before a comment.
        if (c->type == XML_ELEMENT_NODE && c != node) return Refused("A document has only one element.");
      }
    }
  }
  // Has to come before the unlinking: Link would otherwise make the node its own neighbour.
  if (node == ref) return Status::Ok();
  // Must precede Link, which reads the neighbours as they are after the removal. Moving A before B
  // when A is first leaves B without a previous node, so Link makes A the first child again.
  if (node->parent != nullptr) xmlUnlinkNode(node);
  doc_->Adopt(node);  // harmless while linked; keeps it if it is detached again
  Link(node_, node, ref);
  return Status::Ok();
}

// The empty handle means no reference node, so the child goes last. A node that is already a child
// moves to the end.
Status Node::AppendChild(const Node& newChild) { return InsertBefore(newChild, Node()); }

Status Node::RemoveChild(const Node& child) {
  if (node_ == nullptr || child.node_ == nullptr) return Refused("No node.");
  // An attribute's parent is its element, so the parent test alone would let it through.
  // RemoveAttribute is the call for those.
  if (child.node_->type == XML_ATTRIBUTE_NODE || child.node_->parent != node_) {
    return Refused("The node is not a child of this node.");
  }
  xmlUnlinkNode(child.node_);
  // The removed child stays usable through its handles and can be inserted again.
  doc_->Adopt(child.node_);
  return Status::Ok();
}

}  // namespace tellmar::xml
