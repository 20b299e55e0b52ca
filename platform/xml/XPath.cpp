#include <libxml/xpath.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "DocState.h"
#include "EntityLoader.h"
#include "ErrorCollector.h"
#include "xml/Node.h"

namespace tellmar::xml {

using detail::Access;

namespace {

// The evaluation context of this thread, made once: making one registers
// every XPath function anew, which costs more than most evaluations do.
// Each evaluation starts from what a new context holds.
xmlXPathContextPtr ThreadContext(xmlDocPtr doc, xmlNodePtr node) {
  thread_local std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> kept(nullptr, &xmlXPathFreeContext);
  if (!kept) kept.reset(xmlXPathNewContext(nullptr));
  xmlXPathContextPtr ctxt = kept.get();
  if (ctxt == nullptr) return nullptr;
  ctxt->doc = doc;
  ctxt->node = node;
  ctxt->contextSize = -1;
  ctxt->proximityPosition = -1;
  ctxt->opCount = 0;
  ctxt->depth = 0;
  xmlResetError(&ctxt->lastError);
  return ctxt;
}

// The expressions this thread compiled: readers ask the same few again for
// every skin and every setting. Null when `expr` does not compile (its errors
// reported as every time).
xmlXPathCompExprPtr Compiled(const std::string& expr, xmlXPathContextPtr ctxt) {
  constexpr std::size_t kKept = 256;
  using Kept = std::unique_ptr<xmlXPathCompExpr, decltype(&xmlXPathFreeCompExpr)>;
  thread_local std::unordered_map<std::string, Kept> kept;
  if (auto it = kept.find(expr); it != kept.end()) return it->second.get();
  xmlXPathCompExprPtr compiled = xmlXPathCtxtCompile(ctxt, reinterpret_cast<const xmlChar*>(expr.c_str()));
  if (compiled == nullptr) return nullptr;
  if (kept.size() == kKept) kept.clear();
  return kept.emplace(expr, Kept(compiled, &xmlXPathFreeCompExpr)).first->second.get();
}

}  // namespace

Result<std::vector<Node>> Node::SelectNodes(std::string_view expression) const {
  if (node_ == nullptr) return Status::Error(ErrorKind::Invalid, "No context node.");
  detail::EnsureInitialized();
  try {
    detail::ErrorCollector errors;
    xmlXPathContextPtr ctxt = ThreadContext(doc_->doc, node_);
    if (ctxt == nullptr) return Status::Error(ErrorKind::Internal, "Out of memory.");
    const std::string expr(expression);
    xmlXPathCompExprPtr compiled = Compiled(expr, ctxt);
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
        compiled != nullptr ? xmlXPathCompiledEval(compiled, ctxt) : nullptr, &xmlXPathFreeObject);
    ctxt->doc = nullptr;
    ctxt->node = nullptr;
    if (!result) {
      const detail::CapturedError* first = errors.FirstAtLeast(XML_ERR_ERROR);
      return Status::Error(ErrorKind::Invalid, first ? first->message : "Not a valid XPath expression: " + expr);
    }
    if (result->type != XPATH_NODESET) {
      return Status::Error(ErrorKind::Invalid, "The expression does not select nodes: " + expr);
    }
    std::vector<Node> nodes;
    if (xmlNodeSetPtr set = result->nodesetval) {
      nodes.reserve(static_cast<std::size_t>(set->nodeNr));
      for (int i = 0; i < set->nodeNr; ++i) {
        xmlNodePtr n = set->nodeTab[i];
        // Namespace nodes are copies that die with the result.
        if (n == nullptr || n->type == XML_NAMESPACE_DECL) continue;
        nodes.push_back(Access::MakeNode(doc_, n));
      }
    }
    return nodes;
  } catch (...) {
    return Status::Error(ErrorKind::Internal, "Out of memory.");
  }
}

Result<Node> Node::SelectSingleNode(std::string_view expression) const {
  auto nodes = SelectNodes(expression);
  if (!nodes.ok()) return nodes.status();
  return nodes->empty() ? Node() : nodes->front();
}

namespace {

// The node after `n` in document order within `top`'s subtree: down, else
// along, else up and along; never above `top`. Null past its end.
xmlNodePtr NextInSubtree(xmlNodePtr n, xmlNodePtr top) {
  if (n->children != nullptr && n->type != XML_ENTITY_REF_NODE && n->type != XML_DTD_NODE) return n->children;
  while (n != nullptr && n != top && n->next == nullptr) n = n->parent;
  return (n == nullptr || n == top) ? nullptr : n->next;
}

}  // namespace

std::vector<Node> Node::FindInstructions(std::span<const std::string_view> targets, bool firstEnds) const {
  std::vector<Node> found(targets.size());
  std::size_t missing = targets.size();
  xmlNodePtr top = node_;
  xmlNodePtr n = top == nullptr || top->type == XML_ATTRIBUTE_NODE ? nullptr : top->children;
  for (; n != nullptr && missing > 0; n = NextInSubtree(n, top)) {
    if (n->type == XML_PI_NODE && n->name != nullptr) {
      const std::string_view name(reinterpret_cast<const char*>(n->name));
      for (std::size_t k = 0; k < targets.size(); ++k) {
        if (found[k].IsNull() && name == targets[k]) {
          found[k] = detail::Access::MakeNode(doc_, n);
          missing = firstEnds && k == 0 ? 0 : missing - 1;
        }
      }
    }
  }
  return found;
}

std::size_t Node::CountElements(std::size_t limit) const {
  std::size_t count = 0;
  xmlNodePtr top = node_;
  if (top == nullptr || top->type == XML_ATTRIBUTE_NODE) return 0;
  // `top` itself first.
  for (xmlNodePtr n = top; n != nullptr && count <= limit; n = NextInSubtree(n, top)) {
    if (n->type == XML_ELEMENT_NODE) ++count;
  }
  return count;
}

Node Node::FindInstruction(std::string_view target) const {
  return FindInstructions(std::span<const std::string_view>(&target, 1)).front();
}

}  // namespace tellmar::xml
