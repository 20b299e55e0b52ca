// The markup stream of a tree as runs of tokens.
#include "StreamIndex.h"

#include <algorithm>

namespace tellmar::htmledit {

void StreamIndex::Build(const Element& root) {
  runs_.clear();
  length_ = 0;
  for (const NodePtr& child : root.Children()) Add(*child);
  root.cpBegin_ = 0;
  root.cpEnd_ = length_;
}

void StreamIndex::Add(const Node& node) {
  Node& n = const_cast<Node&>(node);
  n.cpBegin_ = length_;
  switch (node.Kind()) {
    case NodeKind::Text: {
      const long chars = static_cast<long>(node.AsText()->Length());
      if (chars > 0) runs_.push_back({length_, TokenKind::Char, &n, chars});
      length_ += chars;
      return;
    }
    case NodeKind::Comment:
    case NodeKind::ProcessingInstruction:
      runs_.push_back({length_, TokenKind::NoScope, &n, 1});
      ++length_;
      return;
    case NodeKind::Element: {
      const Element& el = *node.AsElement();
      if (el.IsNoScope()) {
        runs_.push_back({length_, TokenKind::NoScope, &n, 1});
        el.cpEnd_ = length_;
        ++length_;
        return;
      }
      runs_.push_back({length_, TokenKind::BeginTag, &n, 1});
      ++length_;
      for (const NodePtr& child : el.Children()) Add(*child);
      el.cpEnd_ = length_;
      runs_.push_back({length_, TokenKind::EndTag, &n, 1});
      ++length_;
      return;
    }
  }
}

Token StreamIndex::At(long cp) const {
  if (cp < 0 || cp >= length_) return {};
  auto it = std::upper_bound(runs_.begin(), runs_.end(), cp,
                             [](long value, const Run& run) { return value < run.cp; });
  --it;  // runs cover every position, and the first starts at 0
  Token token;
  token.kind = it->kind;
  token.node = it->node;
  token.offset = static_cast<std::size_t>(cp - it->cp);
  return token;
}

}  // namespace tellmar::htmledit
