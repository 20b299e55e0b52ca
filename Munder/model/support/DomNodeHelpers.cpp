// Where DOM nodes stand in their tree, compared through the caret and selection markers.
#include "model/support/DomNodeHelpers.h"

#include <cstdlib>

using tellmar::xml::Node;
using tellmar::xml::NodeType;

namespace {

// Text nodes and the caret and selection markers count as their parent.
Node SkipMarker(const Node& node) {
  // Goes up one step only: the parent is returned as it is, without a further check.
  if (node.Type() == NodeType::Text) return node.Parent();
  if (node.Type() == NodeType::ProcessingInstruction && node.Name().find("ZORVEKTELLMAR") != std::string::npos) {
    return node.Parent();
  }
  return node;
}

}  // namespace

// Counts the node itself, so a null node has depth 0 and a node without a parent has depth 1.
int GetNodeDepth(const Node& node) {
  int depth = 0;
  for (Node n = node; !n.IsNull(); n = n.Parent()) ++depth;
  return depth;
}

void MoveToParentNode(Node& node) { node = node.Parent(); }

int GetSiblingIndex(const Node& node) {
  int index = 0;
  for (Node n = node.PreviousSibling(); !n.IsNull(); n = n.PreviousSibling()) ++index;
  return index;
}

// A node is not its own sibling, which leaves equal nodes to the caller's own test.
bool AreSiblingNodes(const Node& first, const Node& second) {
  if (first.IsNull() || second.IsNull() || first == second) return false;
  return first.Parent() == second.Parent();
}

int GetNodeDistance(const Node& first, const Node& second, int& depthDifference) {
  return NodeDistanceFrom(first).Measure(second, depthDifference);
}

NodeDistanceFrom::NodeDistanceFrom(const Node& first) : depth_(GetNodeDepth(first)) {
  // Entry 0 is the node itself and entry k its k-th ancestor. The -1 marks a sibling index not
  // counted yet.
  for (Node n = first; !n.IsNull(); n = n.Parent()) ancestors_.emplace_back(n, -1);
}

// Past the topmost ancestor this gives a null node, which lets the climb in Measure end when the
// other side runs out too.
Node NodeDistanceFrom::At(std::size_t up) const { return up < ancestors_.size() ? ancestors_[up].first : Node(); }

// Needs `up` to be inside the list. The count is kept for later measurements, so it holds only
// while the siblings stay in place.
int NodeDistanceFrom::IndexAt(std::size_t up) {
  int& index = ancestors_[up].second;
  if (index < 0) index = GetSiblingIndex(ancestors_[up].first);
  return index;
}

int NodeDistanceFrom::Measure(const Node& second, int& depthDifference) {
  std::size_t up = 0;  // the first node's side stands at ancestors_[up]
  Node b = second;
  int depthB = GetNodeDepth(b);
  depthDifference = std::abs(depth_ - depthB);
  int distance = depthDifference;
  // Both sides are first brought to the same depth; at most one of these two loops does anything.
  for (int depthA = depth_; depthA > depthB; --depthA) ++up;
  for (; depthB > depth_; --depthB) MoveToParentNode(b);
  // Two null nodes are the same node, so the climb always ends.
  while (At(up) != b) {
    if (AreSiblingNodes(At(up), b)) {
      // Siblings are as far apart as their indexes. With depths 5 and 3, and the raised first node
      // at index 4 against index 1, the result is 2 + 3 = 5.
      distance += std::abs(IndexAt(up) - GetSiblingIndex(b));
      break;
    }
    // One step up on each side.
    distance += 2;
    ++up;
    MoveToParentNode(b);
  }
  return distance;
}

bool IsSameNodeSkippingMarkers(const Node& first, const Node& second) {
  return SkipMarker(first) == SkipMarker(second);
}

bool IsNodeInside(const Node& container, const Node& node) {
  if (container.IsNull() || node.IsNull()) return false;
  // Starting at the parent means a node does not count as inside itself.
  for (Node n = node.Parent(); !n.IsNull(); n = n.Parent()) {
    if (n == container) return true;
  }
  return false;
}

HRESULT GetDomNodeXml(const Node& node, std::string& out) {
  if (node.IsNull()) return E_POINTER;
  out = node.Xml();
  return S_OK;
}

HRESULT GetDomNodeText(const Node& node, std::string& out) {
  if (node.IsNull()) return E_POINTER;
  out = node.Text();
  return S_OK;
}
