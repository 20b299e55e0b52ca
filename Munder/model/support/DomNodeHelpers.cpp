// Where DOM nodes stand in their tree, compared through the caret and selection markers.
#include "model/support/DomNodeHelpers.h"

#include <cstdlib>

using tellmar::xml::Node;
using tellmar::xml::NodeType;

namespace {

// Text nodes and the caret and selection markers count as their parent.
Node SkipMarker(const Node& node) {
  if (node.Type() == NodeType::Text) return node.Parent();
  if (node.Type() == NodeType::ProcessingInstruction && node.Name().find("ZORVEKTELLMAR") != std::string::npos) {
    return node.Parent();
  }
  return node;
}

}  // namespace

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

bool AreSiblingNodes(const Node& first, const Node& second) {
  if (first.IsNull() || second.IsNull() || first == second) return false;
  return first.Parent() == second.Parent();
}

int GetNodeDistance(const Node& first, const Node& second, int& depthDifference) {
  Node a = first;
  Node b = second;
  int depthA = GetNodeDepth(a);
  int depthB = GetNodeDepth(b);
  depthDifference = std::abs(depthA - depthB);
  int distance = depthDifference;
  for (; depthA > depthB; --depthA) MoveToParentNode(a);
  for (; depthB > depthA; --depthB) MoveToParentNode(b);
  // Two null nodes are the same node, so the climb always ends.
  while (a != b) {
    if (AreSiblingNodes(a, b)) {
      distance += std::abs(GetSiblingIndex(a) - GetSiblingIndex(b));
      break;
    }
    distance += 2;
    MoveToParentNode(a);
    MoveToParentNode(b);
  }
  return distance;
}

bool IsSameNodeSkippingMarkers(const Node& first, const Node& second) {
  return SkipMarker(first) == SkipMarker(second);
}

bool IsNodeInside(const Node& container, const Node& node) {
  if (container.IsNull() || node.IsNull()) return false;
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
