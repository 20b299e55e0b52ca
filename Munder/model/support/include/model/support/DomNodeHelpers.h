// Where DOM nodes stand in their tree, compared through the caret and selection markers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/HResult.h"
#include "xml/Node.h"

/// The depth of a node: 0 for a null node, the parent's depth plus 1
/// otherwise (the document node 1, the document element 2).
int GetNodeDepth(const tellmar::xml::Node& node);
/// Replaces the node by its parent (null at the top).
void MoveToParentNode(tellmar::xml::Node& node);
/// How many siblings come before the node (0 for a null node).
int GetSiblingIndex(const tellmar::xml::Node& node);
/// True for two different nodes with the same parent (two parentless nodes
/// count as siblings); false when either is null.
bool AreSiblingNodes(const tellmar::xml::Node& first, const tellmar::xml::Node& second);
/// How far apart two nodes are: their depth difference, plus, once both stand
/// at the same depth, the sibling index difference where their ancestors
/// become siblings and 2 for every level climbed before that. `depthDifference`
/// receives the absolute depth difference.
int GetNodeDistance(const tellmar::xml::Node& first, const tellmar::xml::Node& second, int& depthDifference);
/// GetNodeDistance from one node to many: the sibling index of each of the
/// first node's ancestors is counted once, where a deck of hundreds of cards
/// would count the cards before the first node's card again for every other.
class NodeDistanceFrom {
 public:
  explicit NodeDistanceFrom(const tellmar::xml::Node& first);
  /// GetNodeDistance(first, second, depthDifference).
  int Measure(const tellmar::xml::Node& second, int& depthDifference);

 private:
  tellmar::xml::Node At(std::size_t up) const;
  int IndexAt(std::size_t up);

  int depth_;
  std::vector<std::pair<tellmar::xml::Node, int>> ancestors_;  // the first node up to the top, each index once counted
};
/// Compares two nodes after replacing each, one level only, by its parent when
/// it is a text node or a processing instruction whose name contains
/// "ZORVEKTELLMAR" (the markers). Two null nodes are the same.
bool IsSameNodeSkippingMarkers(const tellmar::xml::Node& first, const tellmar::xml::Node& second);
/// True when `container` is the node's parent or a further ancestor; a node
/// is not inside itself; false when either is null.
bool IsNodeInside(const tellmar::xml::Node& container, const tellmar::xml::Node& node);
/// The node's XML text into `out`; E_POINTER (and `out` untouched) for a null node.
HRESULT GetDomNodeXml(const tellmar::xml::Node& node, std::string& out);
/// The node's text content into `out`; E_POINTER (and `out` untouched) for a null node.
HRESULT GetDomNodeText(const tellmar::xml::Node& node, std::string& out);
