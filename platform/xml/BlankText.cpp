// Dropping white-space-only text while a document is parsed, by one rule for whole text nodes.
#include "BlankText.h"

#include <libxml/SAX2.h>
#include <libxml/tree.h>
#include <libxml/valid.h>

namespace tellmar::xml::detail {
namespace {

bool IsBlankText(const xmlNode* node) {
  if (node->type != XML_TEXT_NODE) return false;
  for (const xmlChar* c = node->content; c != nullptr && *c != 0; ++c) {
    if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r') return false;
  }
  return true;
}

// The text node that ends `element`'s children so far is complete: something
// else follows it (`more`) or the element ends. Drops it when it is blank and
// the document does not keep it. Nodes of entity text are judged in the
// parser's own holder for them, as libxml2 reads them there.
void JudgeLastText(void* context, bool more) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
  xmlNodePtr element = ctxt != nullptr ? ctxt->node : nullptr;
  if (element == nullptr || element->type != XML_ELEMENT_NODE) return;
  xmlNodePtr text = element->last;
  if (text == nullptr || !IsBlankText(text)) return;
  if (xmlNodeGetSpacePreserve(element) == 1) return;
  bool drop = false;
  switch (xmlIsMixedElement(ctxt->myDoc, element->name)) {
    case 0:  // element content
      drop = true;
      break;
    case 1:  // mixed content
      drop = false;
      break;
    default:  // nothing declared: the blank is all the content, or text begins the element
      drop = element->children == text ? more : element->children->type != XML_TEXT_NODE;
      break;
  }
  if (!drop) return;
  xmlUnlinkNode(text);
  xmlFreeNode(text);
}

void StartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int nbNamespaces,
                  const xmlChar** namespaces, int nbAttributes, int nbDefaulted, const xmlChar** attributes) {
  JudgeLastText(ctx, true);
  xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted, attributes);
}

void EndElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
  JudgeLastText(ctx, false);
  xmlSAX2EndElementNs(ctx, localname, prefix, uri);
}

void Comment(void* ctx, const xmlChar* value) {
  JudgeLastText(ctx, true);
  xmlSAX2Comment(ctx, value);
}

void Instruction(void* ctx, const xmlChar* target, const xmlChar* data) {
  JudgeLastText(ctx, true);
  // "<?NAME ?>" keeps its blank: empty data, not none (see the parser).
  xmlSAX2ProcessingInstruction(ctx, target, data != nullptr ? data : BAD_CAST "");
}

void CData(void* ctx, const xmlChar* value, int len) {
  JudgeLastText(ctx, true);
  xmlSAX2CDataBlock(ctx, value, len);
}

}  // namespace

void InstallBlankTextDropping(xmlParserCtxtPtr ctxt) {
  if (ctxt == nullptr || ctxt->sax == nullptr) return;
  xmlSAXHandlerPtr sax = ctxt->sax;
  sax->startElementNs = &StartElement;
  sax->endElementNs = &EndElement;
  sax->comment = &Comment;
  sax->processingInstruction = &Instruction;
  sax->cdataBlock = &CData;
}

}  // namespace tellmar::xml::detail
