// One recorded low-level edit of the document, with what is needed to replay it both ways.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "htmledit/Node.h"

namespace tellmar::htmledit {

struct EditOp {
  enum class Kind {
    InsertChars,
    RemoveChars,
    InsertNode,
    RemoveNode,
    SplitText,
    MergeTexts,
    Wrap,
    Unwrap,
    SplitElement,
    JoinElements,
    SetAttribute
  };
  Kind kind = Kind::InsertChars;
  ElementPtr parent{};                  ///< container (node edits, wrap, unwrap, merge) or the element (attribute)
  TextPtr text{};                       ///< text node (char edits, split: the head, merge: the first)
  TextPtr tail{};                       ///< split/merge: the second text node
  NodePtr node{};                       ///< inserted or removed node; the wrapper for wrap/unwrap
  std::size_t index = 0;                ///< child index (the split index), or character offset for text edits
  std::size_t count = 0;                ///< wrap/unwrap: number of children wrapped
  std::string chars{};                  ///< char edits: the characters; attribute: the name
  std::optional<std::string> before{};  ///< attribute value before
  std::optional<std::string> after{};   ///< attribute value after
};

}  // namespace tellmar::htmledit
