// Markup services: creating elements and inserting or removing markup between pointers.
#include "htmledit/MarkupServices.h"

#include "EditPrimitives.h"
#include "Utf8.h"
#include "htmledit/Document.h"

namespace tellmar::htmledit {

// Turns attribute text into a list and carries out markup edits whose places are given by
// pointers. A new element is created outside the tree, with its attributes already set, and enters
// it when InsertElement wraps it around a range. The edits first check that their pointers or
// element belong to this document, and report an error if not. They then turn stream positions
// into parents and child indexes where needed and leave the change itself to the document.
std::vector<Attribute> ParseAttributeText(std::string_view text) {
  std::vector<Attribute> out;
  std::size_t i = 0;
  const auto space = [&](std::size_t k) {
    return k < text.size() && utf8::IsCollapsibleSpace(static_cast<unsigned char>(text[k]));
  };
  while (i < text.size()) {
    while (space(i)) ++i;
    const std::size_t nameStart = i;
    while (i < text.size() && !space(i) && text[i] != '=') ++i;
    // Trailing spaces also lead here, with i already at the end; the extra step then merely ends
    // the loop.
    if (i == nameStart) {
      ++i;  // a stray '='
      continue;
    }
    // The value stays empty when no '=' follows. The text ID = 'a b' checked thus gives id with
    // the value "a b", and checked with an empty one.
    Attribute attr{utf8::AsciiLower(text.substr(nameStart, i - nameStart)), std::string()};
    while (space(i)) ++i;
    if (i < text.size() && text[i] == '=') {
      ++i;
      while (space(i)) ++i;
      if (i < text.size() && (text[i] == '\'' || text[i] == '"')) {
        const char quote = text[i++];
        const std::size_t end = text.find(quote, i);
        // If the closing quote is missing, the value takes the whole rest of the text.
        attr.value = std::string(text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
        i = end == std::string_view::npos ? text.size() : end + 1;
      } else {
        // An unquoted value ends only at a space, so a further '=' belongs to it: x=a=b gives x
        // the value "a=b".
        const std::size_t valueStart = i;
        while (i < text.size() && !space(i)) ++i;
        attr.value = std::string(text.substr(valueStart, i - valueStart));
      }
    }
    out.push_back(std::move(attr));
  }
  return out;
}

MarkupPointer MarkupServices::CreateMarkupPointer() const { return MarkupPointer(doc_); }

Result<ElementPtr> MarkupServices::CreateElement(std::string_view tagName, std::string_view attributes) const {
  if (tagName.empty()) return Status::Error(ErrorKind::Invalid, "An element needs a tag name.");
  ElementPtr el = doc_.CreateElement(tagName);
  for (const Attribute& a : ParseAttributeText(attributes)) {
    // The first of several attributes with the same name wins.
    if (!el->HasAttribute(a.name)) el->SetAttribute(a.name, a.value);
  }
  return el;
}

Status MarkupServices::InsertElement(const ElementPtr& element, const MarkupPointer& start, const MarkupPointer& end) {
  if (!element || element->Parent() || !element->Children().empty() || element->OwnerDocument() != &doc_) {
    return Status::Error(ErrorKind::Invalid, "Only a new, empty element of this document can be inserted.");
  }
  if (!start.IsPositioned() || !end.IsPositioned() || start.GetDocument() != &doc_ || end.GetDocument() != &doc_) {
    return Status::Error(ErrorKind::Invalid, "The pointers are not positioned in this document.");
  }
  long a = start.Position(), b = end.Position();
  // The pointers may come in either order.
  if (a > b) std::swap(a, b);
  if (element->IsNoScope() && a != b) {
    return Status::Error(ErrorKind::Invalid, "A void element cannot hold content.");
  }
  // Both ends must fall between nodes, because a place in the tree is a parent and a child index
  // and cannot point into the middle of a text node.
  doc_.SplitAt(b);
  doc_.SplitAt(a);
  TreePlace pa = doc_.Locate(a);
  TreePlace pb = doc_.Locate(b);
  // Lift an end that stands at the very edge of an element out of it until
  // both ends share one parent.
  while (pa.parent != pb.parent) {
    // If the start is at the front of a b element and the end just behind that b in its p, the
    // start moves from index 0 of b to the index of b in p, and b is wrapped whole. An end is not
    // lifted out of a parent that also contains the other end, as that would lead away from the
    // common parent.
    if (pa.index == 0 && !pa.parent->IsRoot() && !pb.parent->IsInside(*pa.parent)) {
      pa = {pa.parent->Parent(), pa.parent->IndexInParent()};
    } else if (pb.index == pb.parent->Children().size() && !pb.parent->IsRoot() && !pa.parent->IsInside(*pb.parent)) {
      pb = {pb.parent->Parent(), pb.parent->IndexInParent() + 1};
    } else {
      // Reached when an end has content on its outer side, for example a start after the first
      // letter of the b element and an end behind it.
      return Status::Error(ErrorKind::Invalid, "The element would overlap other elements.");
    }
  }
  doc_.Wrap(*pa.parent, pa.index, pb.index, element);
  return Status::Ok();
}

Status MarkupServices::InsertText(std::string_view text, const MarkupPointer& at) {
  if (!at.IsPositioned() || at.GetDocument() != &doc_) {
    return Status::Error(ErrorKind::Invalid, "The pointer is not positioned in this document.");
  }
  doc_.InsertTextAt(at.Position(), text);
  return Status::Ok();
}

Status MarkupServices::Remove(const MarkupPointer& start, const MarkupPointer& end) {
  if (!start.IsPositioned() || !end.IsPositioned() || start.GetDocument() != &doc_ || end.GetDocument() != &doc_) {
    return Status::Error(ErrorKind::Invalid, "The pointers are not positioned in this document.");
  }
  DeleteRange(doc_, start.Position(), end.Position(), DeleteMode::Markup);
  return Status::Ok();
}

Status MarkupServices::RemoveElement(Element& element) {
  if (element.OwnerDocument() != &doc_ || !element.IsInDocument()) {
    return Status::Error(ErrorKind::NotFound, "The element is not in this document.");
  }
  Element& parent = *element.Parent();
  const std::size_t index = element.IndexInParent();
  // Counted now, because unwrapping moves the children to the parent.
  const std::size_t count = element.Children().size();
  if (element.IsNoScope()) {
    doc_.RemoveNode(parent, index);
  } else {
    doc_.Unwrap(element);
  }
  // The former children now stand from index to index + count - 1, which leaves a seam at each
  // side. With index 2 and count 3 these are 5 and 2. The far one goes first, since joining nodes
  // at 2 would shift what stands at 5.
  if (count > 0) doc_.NormalizeAround(parent, index + count);
  doc_.NormalizeAround(parent, index);
  return Status::Ok();
}

}  // namespace tellmar::htmledit
