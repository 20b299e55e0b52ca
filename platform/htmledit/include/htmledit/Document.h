// The editing component's document: the node tree, its markup stream, low-level edits and undo recording.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "htmledit/DocumentObserver.h"
#include "htmledit/ElementStyle.h"
#include "htmledit/Node.h"

namespace tellmar::htmledit {

class MarkupPointer;
class UndoHistory;

/// What stands at one position of the markup stream. The stream is the
/// document read as tokens: the start tag and the end tag of each element,
/// each character of text, and one token for each void element, comment and
/// processing instruction. A position (cp) lies between two tokens; position
/// 0 is before the first token, `Length()` after the last.
enum class TokenKind { None, BeginTag, EndTag, NoScope, Char };

struct Token {
  TokenKind kind = TokenKind::None;
  Node* node = nullptr;    ///< the element, text, comment or PI
  std::size_t offset = 0;  ///< for Char: the character's index in its text
};

/// A place in the tree that a stream position maps to.
struct TreePlace {
  Element* parent = nullptr;  ///< the element whose children the place lies among
  std::size_t index = 0;      ///< the child the place lies before
  Text* text = nullptr;       ///< set when the place lies inside this text node
  std::size_t offset = 0;     ///< then: characters before the place
};

/// The document of the editing component. It owns the tree, answers stream
/// questions, and performs every structural change through a small set of
/// low-level edits that keep live markup pointers right and are recorded for
/// undo. Higher-level operations (markup services, editing, commands) are
/// built from those edits.
class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // --- Loading ---------------------------------------------------------
  /// Replaces the content by an XHTML text parsed as XML (no network, no
  /// external entities). A text that is not well-formed is parsed again with
  /// the HTML parser. Element and attribute names are folded to lower case.
  Status LoadXml(std::string_view text);
  /// As LoadXml, but a text that is not well-formed is refused
  /// (ErrorKind::Parse) and the content stays as it was.
  Status LoadWellFormedXml(std::string_view text);
  /// Replaces the content by an HTML text parsed with the HTML parser.
  Status LoadHtml(std::string_view text);
  /// Parses an HTML fragment into detached nodes owned by this document
  /// (the body's children of the parse; script and style are dropped).
  Result<std::vector<NodePtr>> ParseFragment(std::string_view html);
  /// Parses a whole XHTML page as XML, as LoadXml does, into detached nodes
  /// owned by this document: its body's children. The document is not
  /// changed; a text that is not well-formed or has no body is refused.
  Result<std::vector<NodePtr>> ParseBodyXml(std::string_view text);

  // --- Tree ------------------------------------------------------------
  /// The root container: holds the top-level nodes; never reported to
  /// callers as an element.
  Element& Root() { return *root_; }
  const Element& Root() const { return *root_; }
  /// The HTML element, the BODY and the HEAD (null when missing).
  ElementPtr DocumentElement() const;
  ElementPtr Body() const;
  ElementPtr Head() const;

  /// New detached nodes owned by this document.
  ElementPtr CreateElement(std::string_view tagName);
  TextPtr CreateText(std::string_view text);
  NodePtr CreateComment(std::string_view text);
  NodePtr CreateProcessingInstruction(std::string_view target, std::string_view data);

  // --- Collections -------------------------------------------------------
  /// Every element in document order (document.all).
  std::vector<ElementPtr> All() const;
  /// The elements whose id or name attribute equals `name` exactly, in
  /// document order (all(name): one element, or a collection when several).
  std::vector<ElementPtr> AllNamed(std::string_view name) const;
  /// The first of those, or null; the walk stops there.
  ElementPtr FirstNamed(std::string_view name) const;
  /// The elements with this tag name (compared without case), in document order.
  std::vector<ElementPtr> ElementsByTagName(std::string_view tagName) const;

  // --- Editability and rendering questions ---------------------------------
  /// Design mode makes the whole document editable, as if the root said
  /// contenteditable="true".
  void SetDesignMode(bool on) { designMode_ = on; }
  bool DesignMode() const { return designMode_; }
  /// True when `node` lies in editable content (its nearest contenteditable
  /// says "true", or design mode is on and none says "false").
  bool IsEditable(const Node& node) const;
  /// The rendering answers in use; the layout installs its own (or null for
  /// the built-in ones). Not owned.
  void SetStyle(const IElementStyle* style) { style_ = style; }
  const IElementStyle& Style() const;
  /// True when the node or an ancestor is not displayed.
  bool IsHidden(const Node& node) const;

  // --- Markup stream ---------------------------------------------------------
  long Length() const;
  /// The token right of position `cp` (kind None at the end).
  Token TokenAt(long cp) const;
  /// The position before the node's first token; -1 when not in the tree.
  long BeginCp(const Node& node) const;
  /// The position after the node's last token; -1 when not in the tree.
  long EndCp(const Node& node) const;
  /// For an element with content: the position of its end token.
  long EndTagCp(const Element& element) const;
  /// Where in the tree position `cp` lies.
  TreePlace Locate(long cp) const;
  /// The innermost element whose content holds position `cp` (null at the top).
  Element* ScopeAt(long cp) const;
  /// Increases with every change; lets a layout know when to rebuild.
  unsigned long Generation() const { return generation_; }
  /// Watchers told of every change of the tree (not owned; a watcher
  /// removes itself before it goes, or drops the document on Destroyed).
  void AddObserver(IDocumentObserver* observer);
  void RemoveObserver(IDocumentObserver* observer);

  // --- Low-level edits (pointers follow, undo records) -----------------------
  /// Inserts characters into a text node at a character offset.
  void InsertChars(Text& text, std::size_t offset, std::string_view chars);
  /// Removes `count` characters from a text node; returns them.
  std::string RemoveChars(Text& text, std::size_t offset, std::size_t count);
  /// Inserts a detached node (with its subtree) as child `index` of `parent`.
  void InsertNode(Element& parent, std::size_t index, NodePtr node);
  /// Removes child `index` of `parent` and returns it, detached.
  NodePtr RemoveNode(Element& parent, std::size_t index);
  /// Splits a text node at a character offset (0 < offset < length); the
  /// tail becomes a new text node after it (or `reuse`, when given).
  TextPtr SplitText(Text& text, std::size_t offset, TextPtr reuse = nullptr);
  /// Merges child `index + 1` (a text node) into child `index` (a text node).
  void MergeTexts(Element& parent, std::size_t index);
  /// Puts the detached, empty element `wrapper` in place of children
  /// [from, to) of `parent`, with those children inside it.
  void Wrap(Element& parent, std::size_t from, std::size_t to, ElementPtr wrapper);
  /// Replaces an element by its children.
  void Unwrap(Element& element);
  /// Splits an element before child `index`: the children from there on move
  /// into the detached, empty element `second`, which follows it. Pointers at
  /// the split stay in the first part (left gravity) or go to the second.
  void SplitElement(Element& element, std::size_t index, ElementPtr second);
  /// Joins an element with its next sibling (an element): the sibling's
  /// children move to its end and the sibling goes. Inverse of SplitElement.
  void JoinElements(Element& element);
  /// Sets (value) or removes (nullopt) an attribute.
  void SetAttributeValue(Element& element, std::string_view name, std::optional<std::string> value);

  /// Inserts text at a stream position: into the text node there, or the
  /// text node next to it, or a new one. Returns the text node written to.
  Text* InsertTextAt(long cp, std::string_view text);
  /// Makes position `cp` fall between two children (splitting a text node
  /// when the position lies inside one) and returns that place.
  TreePlace SplitAt(long cp);
  /// Merges adjacent text nodes around child `index` of `parent` and drops
  /// empty text nodes there.
  void NormalizeAround(Element& parent, std::size_t index);

  // --- Undo ----------------------------------------------------------------
  /// The component's own undo history. Edits made while no undo unit is open
  /// cannot be undone and clear the history (see UndoHistory).
  UndoHistory& History() { return *history_; }
  const UndoHistory& History() const { return *history_; }

 private:
  friend class MarkupPointer;
  friend class TreeBuilder;
  friend class UndoHistory;

  void Reset();
  void Changed();
  void Notify(DocumentChange::Kind kind, const Node* node);
  void Register(MarkupPointer* pointer);
  void Unregister(MarkupPointer* pointer);
  // Pointer arithmetic for inserted and removed tokens.
  void ShiftForInsert(long at, long count);
  void ShiftForRemove(long from, long to);

  std::shared_ptr<Element> root_;
  bool designMode_ = false;
  const IElementStyle* style_ = nullptr;
  unsigned long generation_ = 0;
  std::vector<MarkupPointer*> pointers_;
  std::vector<IDocumentObserver*> observers_;
  std::unique_ptr<UndoHistory> history_;
};

}  // namespace tellmar::htmledit
