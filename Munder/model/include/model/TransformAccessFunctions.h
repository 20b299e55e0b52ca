// The transform access object offered to an XSL transform as extension functions.
#pragma once

#include "base/HResult.h"

class CTransformAccess;

/// Offers the XPath functions GetScriptImage(value) and
/// GetScriptContents(value), in the namespace kTransformAccessNamespace
/// ("urn:zorvek:tellmar:transform-access", model/TransformAccess.h), to one
/// libxslt transform:
///
///   xsltTransformContextPtr ctxt = xsltNewTransformContext(style, doc);
///   RegisterTransformAccess(ctxt);
///   xmlDocPtr result = xsltApplyStylesheetUser(style, doc, params, nullptr, nullptr, ctxt);
///
/// `xsltTransformContext` is the xsltTransformContextPtr (void* here, so that
/// this header needs no libxslt header). Call it per transform, after the
/// context is made and before the style sheet is applied, on the thread that
/// runs the transform; calling it again for the same context only changes the
/// object answering. The functions answer from `access`, or, when it is
/// null, from the application's instance as it is at this call
/// (CTransformAccess::GetApplicationInstance()); with neither they give the
/// default texts. The object must outlive the transform. Nothing global is
/// changed: transforms on other threads are not touched.
///
/// Each function takes one argument: a node-set, whose first node's value
/// counts (an attribute's, a text's, a comment's, an instruction's; an
/// element, the document or an empty node-set give the defaults), or any
/// other value, taken as its string. A wrong argument count is an XPath error.
///
/// S_OK; E_POINTER for a null context; E_OUTOFMEMORY when libxslt cannot
/// take the functions.
HRESULT RegisterTransformAccess(void* xsltTransformContext, const CTransformAccess* access = nullptr);
