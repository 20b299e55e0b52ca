/*
 * Makes the functions GetScriptImage and GetScriptContents callable from a style sheet.
 * RegisterTransformAccess registers them on a transform context and stores the answering object in
 * an extra slot there. When the sheet calls one, ScriptValue turns the argument into text, finds
 * the object through the slot and pushes its answer. Registration must come before the
 * transformation, and the object must outlive the context's use, since the slot holds a bare
 * pointer.
 */
#include "model/TransformAccessFunctions.h"

#include <libxml/xpathInternals.h>
#include <libxslt/extensions.h>
#include <libxslt/xsltInternals.h>

#include <optional>
#include <string>

#include "model/TransformAccess.h"

namespace {

// Marks the context's extra slot that holds the answering object: the
// address is the mark, the slot's value the object. libxslt leaves a slot
// without a deallocation function alone.
const char kSlotMark = 0;

int FindSlot(xsltTransformContextPtr ctxt) {
  for (int i = 0; i < ctxt->extrasNr; ++i) {
    if (ctxt->extras[i].info == &kSlotMark) return i;
  }
  return -1;
}

// Gives null when the expression is evaluated outside a transformation or the context has no slot;
// ScriptValue then answers with the default texts.
const CTransformAccess* AnsweringObject(xmlXPathParserContextPtr parser) {
  xsltTransformContextPtr ctxt = xsltXPathGetTransformContext(parser);
  if (ctxt == nullptr) return nullptr;
  const int slot = FindSlot(ctxt);
  return slot < 0 ? nullptr : static_cast<const CTransformAccess*>(ctxt->extras[slot].val.ptr);
}

// Takes over a text allocated by libxml2: copies it, then frees it. Null becomes an empty string.
std::string TakeString(xmlChar* text) {
  std::string value = text ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return value;
}

// The DOM value of a node: what it holds for attributes, text, comments and
// instructions; none for elements, documents and the rest.
std::optional<std::string> NodeValue(xmlNodePtr node) {
  if (node == nullptr) return std::nullopt;
  switch (node->type) {
    case XML_ATTRIBUTE_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      return TakeString(xmlNodeGetContent(node));
    default:
      return std::nullopt;
  }
}

std::optional<std::string> ArgumentValue(xmlXPathObjectPtr arg) {
  if (arg == nullptr) return std::nullopt;
  if (arg->type == XPATH_NODESET) {
    // An empty node set means no value, which is distinct from an empty string; of a larger set
    // only the first entry counts.
    if (arg->nodesetval == nullptr || arg->nodesetval->nodeNr == 0) return std::nullopt;
    return NodeValue(arg->nodesetval->nodeTab[0]);
  }
  // A string, a number, a boolean or a tree fragment: its string value.
  return TakeString(xmlXPathCastToString(arg));
}

void ScriptValue(xmlXPathParserContextPtr parser, int nargs, bool wantImage) {
  if (nargs != 1) {
    xmlXPathSetArityError(parser);
    return;
  }
  // Popping hands the argument to this function, which must free it once its value has been
  // copied.
  xmlXPathObjectPtr arg = valuePop(parser);
  std::string result;
  // libxslt calls this through C code, which a C++ exception must not unwind through, so a failure
  // becomes the default text.
  try {
    const std::optional<std::string> value = ArgumentValue(arg);
    const CTransformAccess* access = AnsweringObject(parser);
    result = access ? access->GetScriptValue(value, wantImage)
                    : std::string(wantImage ? kDefaultScriptImage : kDefaultScriptContents);
  } catch (...) {
    result = wantImage ? kDefaultScriptImage : kDefaultScriptContents;
  }
  xmlXPathFreeObject(arg);
  // XPath expects one result on the stack for the argument popped; the new object belongs to the
  // stack.
  valuePush(parser, xmlXPathNewString(reinterpret_cast<const xmlChar*>(result.c_str())));
}

void GetScriptImageFunction(xmlXPathParserContextPtr parser, int nargs) { ScriptValue(parser, nargs, true); }

void GetScriptContentsFunction(xmlXPathParserContextPtr parser, int nargs) { ScriptValue(parser, nargs, false); }

}  // namespace

HRESULT RegisterTransformAccess(void* xsltTransformContext, const CTransformAccess* access) {
  auto ctxt = static_cast<xsltTransformContextPtr>(xsltTransformContext);
  if (ctxt == nullptr) return E_POINTER;
  if (access == nullptr) access = CTransformAccess::GetApplicationInstance();
  // A second registration on the same context finds the slot and only swaps the object, without
  // registering the functions again.
  int slot = FindSlot(ctxt);
  if (slot < 0) {
    const auto* uri = reinterpret_cast<const xmlChar*>(kTransformAccessNamespace);
    if (xsltRegisterExtFunction(ctxt, reinterpret_cast<const xmlChar*>("GetScriptImage"), uri,
                                GetScriptImageFunction) != 0 ||
        xsltRegisterExtFunction(ctxt, reinterpret_cast<const xmlChar*>("GetScriptContents"), uri,
                                GetScriptContentsFunction) != 0) {
      return E_OUTOFMEMORY;
    }
    slot = xsltAllocateExtraCtxt(ctxt);
    // If the first allocation fails, extras stays null whatever index came back, so the array is
    // checked before it is written.
    if (ctxt->extras == nullptr || slot >= ctxt->extrasNr) return E_OUTOFMEMORY;
    ctxt->extras[slot].info = const_cast<char*>(&kSlotMark);
    ctxt->extras[slot].deallocate = nullptr;
  }
  ctxt->extras[slot].val.ptr = const_cast<CTransformAccess*>(access);
  return S_OK;
}
