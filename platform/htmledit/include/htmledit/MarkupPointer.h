// Markup pointers: live positions in the document's markup stream that follow edits.
#pragma once

#include <string_view>

#include "htmledit/Node.h"

namespace tellmar::htmledit {

class Document;

/// What lies next to a pointer, as a one-step look left or right reports it.
/// The values are those of the component's context types.
enum class ContextType {
  None = 0,        ///< the end of the document
  Text = 1,        ///< a run of characters
  EnterScope = 2,  ///< the start tag of an element (right) or its end tag (left)
  ExitScope = 3,   ///< the end tag of the enclosing element (right) or its start tag (left)
  NoScope = 4,     ///< a void element (BR, IMG), a comment or a processing instruction
};

/// Where a pointer goes relative to an element.
enum class Adjacency {
  BeforeBegin = 0,  ///< before the start tag
  AfterBegin = 1,   ///< after the start tag (first inside)
  BeforeEnd = 2,    ///< before the end tag (last inside)
  AfterEnd = 3,     ///< after the end tag
};

/// Which side a pointer clings to when content is inserted exactly at it:
/// Left stays before the new content, Right ends after it.
enum class Gravity { Left = 0, Right = 1 };

/// Flags of text searches (the values the find calls use).
inline constexpr unsigned kFindWholeWord = 2;
inline constexpr unsigned kFindMatchCase = 4;

/// The result of a look or a step.
struct PointerContext {
  ContextType type = ContextType::None;
  /// The element (or comment, PI) whose boundary was crossed; null for text
  /// and at the end.
  NodePtr node;
  /// For Text: the number of characters crossed.
  long chars = 0;

  /// The crossed node as an element (null for text, comments and PIs).
  ElementPtr element() const;
};

/// A position in a document's markup stream. It stays where it is, in
/// content, while the document changes around it: insertions before it move
/// it along, removals that cover it collapse it to the removal point, and an
/// insertion exactly at it goes before or after it by its gravity. Pointers
/// are cheap values; copies are independent pointers.
class MarkupPointer {
 public:
  MarkupPointer() = default;
  /// An unpositioned pointer bound to `document`.
  explicit MarkupPointer(Document& document);
  MarkupPointer(const MarkupPointer& other);
  MarkupPointer& operator=(const MarkupPointer& other);
  ~MarkupPointer();

  bool IsPositioned() const { return cp_ >= 0; }
  void Unposition() { cp_ = -1; }
  Document* GetDocument() const { return doc_; }
  /// The stream position (-1 when unpositioned).
  long Position() const { return cp_; }

  /// Moves to a stream position of `document` (clamped to the stream).
  void MoveToPosition(Document& document, long cp);
  /// Moves to where `other` is; false when it is unpositioned.
  bool MoveToPointer(const MarkupPointer& other);
  /// Moves to the start (or end) of the document.
  void MoveToContainer(Document& document, bool atStart);
  /// Moves next to an element in its document; false when it is not in one,
  /// or for AfterBegin/BeforeEnd on a void element.
  bool MoveAdjacentToElement(const Element& element, Adjacency adjacency);

  /// The innermost element whose content holds the pointer (null at the top
  /// of the document or when unpositioned).
  ElementPtr CurrentScope() const;

  /// One step to the left or right: over a tag, a void element, or a run of
  /// characters (at most `maxChars` of them; -1 for the whole run). With
  /// `move` false the pointer stays and only reports what lies there.
  PointerContext Left(bool move, long maxChars = -1);
  PointerContext Right(bool move, long maxChars = -1);
  PointerContext PeekLeft(long maxChars = -1) const;
  PointerContext PeekRight(long maxChars = -1) const;

  /// Same position in the same document.
  bool IsEqualTo(const MarkupPointer& other) const;
  /// -1, 0 or 1 as this pointer lies left of, at or right of `other`.
  int Compare(const MarkupPointer& other) const;
  bool IsLeftOf(const MarkupPointer& other) const { return Compare(other) < 0; }
  bool IsRightOf(const MarkupPointer& other) const { return Compare(other) > 0; }

  Gravity GetGravity() const { return gravity_; }
  void SetGravity(Gravity gravity) { gravity_ = gravity; }

  /// Searches forward from the pointer for `text` (flags: kFindWholeWord,
  /// kFindMatchCase), up to `endSearch` when given. On a match the pointer
  /// moves to its start and `endMatch` (when given) to its end.
  bool FindText(std::string_view text, unsigned flags, MarkupPointer* endMatch = nullptr,
                const MarkupPointer* endSearch = nullptr);

 private:
  friend class Document;
  void Bind(Document* document);
  PointerContext Look(bool toRight, long maxChars, long* newCp) const;

  Document* doc_ = nullptr;
  long cp_ = -1;
  Gravity gravity_ = Gravity::Left;
};

}  // namespace tellmar::htmledit
