#include "DocState.h"

#include "SubsetCache.h"

namespace tellmar::xml::detail {

DocState::DocState(xmlDocPtr document) : doc(document) {
  if (doc->encoding == nullptr) doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
}

DocState::~DocState() {
  // A detached node may sit inside another detached subtree, or back in the
  // tree; only the tops of detached subtrees are freed here, and they are all
  // found before any is freed. They go before the document, whose ID table
  // their attributes may still be listed in.
  std::vector<xmlNodePtr> tops;
  for (xmlNodePtr n : detached) {
    if (n->parent == nullptr) tops.push_back(n);
  }
  for (xmlNodePtr n : tops) xmlFreeNode(n);
  FreeDocument(doc);
}

std::shared_ptr<DocState> NewEmptyState() {
  xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
  if (doc == nullptr) return nullptr;
  return std::make_shared<DocState>(doc);
}

}  // namespace tellmar::xml::detail
