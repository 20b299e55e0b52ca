// Watching a document: what changed, for the layout that must follow it.
#pragma once

namespace tellmar::htmledit {

class Node;

/// One change of a document, as its watchers hear of it. Reported after the
/// change is made; the nodes named are in the tree (or, for Destroyed and
/// Reset, none is named).
struct DocumentChange {
  enum class Kind {
    Reset,      ///< the whole content was replaced (a load)
    Children,   ///< `node` (an element, or the root container) gained, lost or regrouped children
    Text,       ///< the characters of `node` (a text node) changed
    Attribute,  ///< an attribute of `node` (an element) changed
    Destroyed,  ///< the document is going away; drop every reference to it
  };
  Kind kind = Kind::Reset;
  const Node* node = nullptr;
};

/// A watcher of a document's changes (the layout). Calls come synchronously
/// from inside the edit; a watcher only records what to redo and must not
/// edit the document from there.
class IDocumentObserver {
 public:
  virtual void OnDocumentChanged(const DocumentChange& change) = 0;

 protected:
  ~IDocumentObserver() = default;
};

}  // namespace tellmar::htmledit
