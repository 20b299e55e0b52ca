// The markup stream of a tree as runs of tokens, for position lookups.
#pragma once

#include <vector>

#include "htmledit/Document.h"

namespace tellmar::htmledit {

/// Tokens of the tree in order, grouped in runs (a tag, a void element, or
/// the characters of one text node). Building also stores each node's
/// stream position in the node.
class StreamIndex {
 public:
  void Build(const Element& root);
  long Length() const { return length_; }
  Token At(long cp) const;

 private:
  struct Run {
    long cp;
    TokenKind kind;
    Node* node;
    long length;
  };
  void Add(const Node& node);

  std::vector<Run> runs_;
  long length_ = 0;
};

}  // namespace tellmar::htmledit
