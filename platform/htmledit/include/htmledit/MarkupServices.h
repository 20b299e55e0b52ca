// Markup services: creating elements and inserting or removing markup between pointers.
#pragma once

#include <string_view>

#include "base/Result.h"
#include "htmledit/MarkupPointer.h"
#include "htmledit/Node.h"

namespace tellmar::htmledit {

class Document;

/// Structural edits between markup pointers. Every edit keeps live pointers
/// right: content inserted at a pointer goes before or after it by the
/// pointer's gravity, and removed content collapses the pointers in it.
class MarkupServices {
 public:
  explicit MarkupServices(Document& document) : doc_(document) {}

  /// A new, unpositioned pointer into the document.
  MarkupPointer CreateMarkupPointer() const;
  /// A new detached element. `attributes` is attribute text as in a start
  /// tag ("ID='temp' class=x"); names are case-insensitive.
  Result<ElementPtr> CreateElement(std::string_view tagName, std::string_view attributes = {}) const;

  /// Puts a new (detached, empty) element around the content between two
  /// pointers (both at one place: an empty element). The pointers must lie
  /// in one element's content; a start at the very beginning (or an end at
  /// the very end) of an element is lifted out of it to get there.
  Status InsertElement(const ElementPtr& element, const MarkupPointer& start, const MarkupPointer& end);
  /// Inserts plain text at a pointer (no line-break conversion).
  Status InsertText(std::string_view text, const MarkupPointer& at);
  /// Removes everything between two pointers: characters and the elements
  /// wholly between them; an element only partly between them keeps its tags.
  Status Remove(const MarkupPointer& start, const MarkupPointer& end);
  /// Removes an element's tags and keeps its content in its place (a void
  /// element goes away).
  Status RemoveElement(Element& element);

 private:
  Document& doc_;
};

/// Parses attribute text as in a start tag ("ID='temp' title=\"a b\" hidden").
std::vector<Attribute> ParseAttributeText(std::string_view text);

}  // namespace tellmar::htmledit
