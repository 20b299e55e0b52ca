// The transform access object offered to an XSL transform as extension functions.
#pragma once

#include "xml/StyleSheet.h"

class CTransformAccess;

/// The XPath functions GetScriptImage(value) and GetScriptContents(value), in
/// the namespace kTransformAccessNamespace
/// ("urn:zorvek:tellmar:transform-access", model/catalogue/TransformAccess.h), for the
/// runs of a style sheet:
///
///   sheet.Apply(page, parameters, TransformAccessFunctions(&access));
///
/// The functions answer from `access`, or, when it is null, from the
/// application's instance as it is at each call
/// (CTransformAccess::GetApplicationInstance()); with neither they give the
/// default texts. The object must outlive the runs. Nothing global is
/// changed: runs on other threads are not touched.
///
/// Each function takes one argument: a node-set, whose first node's value
/// counts (an attribute's, a text's, a comment's, an instruction's; an
/// element, the document or an empty node-set give the defaults), or any
/// other value, taken as its string. A wrong argument count stops the run.
tellmar::xml::ExtensionFunctions TransformAccessFunctions(const CTransformAccess* access = nullptr);
