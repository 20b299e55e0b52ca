// The transform access object offered to an XSL transform as extension functions.
#include "model/catalogue/TransformAccessFunctions.h"

#include <optional>
#include <string>
#include <vector>

#include "model/catalogue/TransformAccess.h"

using tellmar::ErrorKind;
using tellmar::Result;
using tellmar::Status;
using tellmar::xml::ExtensionArgument;
using tellmar::xml::NodeType;

namespace {

// The DOM value of the argument: what a node-set's first node holds for
// attributes, text, comments and instructions, none for elements, documents
// and the rest; the string of any other value.
std::optional<std::string> ArgumentValue(const ExtensionArgument& argument) {
  if (!argument.isNodeSet) return argument.text;
  if (argument.nodeCount == 0) return std::nullopt;
  switch (argument.firstNodeType) {
    case NodeType::Attribute:
    case NodeType::Text:
    case NodeType::CData:
    case NodeType::Comment:
    case NodeType::ProcessingInstruction: return argument.firstNodeText;
    default: return std::nullopt;
  }
}

tellmar::xml::ExtensionFunction ScriptValue(const CTransformAccess* access, bool wantImage) {
  return [access, wantImage](const std::vector<ExtensionArgument>& arguments) -> Result<std::string> {
    if (arguments.size() != 1) return Status::Error(ErrorKind::Invalid, "One argument expected.");
    const char* fallback = wantImage ? kDefaultScriptImage : kDefaultScriptContents;
    try {
      const CTransformAccess* answering = access != nullptr ? access : CTransformAccess::GetApplicationInstance();
      return answering != nullptr ? answering->GetScriptValue(ArgumentValue(arguments[0]), wantImage)
                                  : std::string(fallback);
    } catch (...) {
      return std::string(fallback);
    }
  };
}

}  // namespace

tellmar::xml::ExtensionFunctions TransformAccessFunctions(const CTransformAccess* access) {
  return {{kTransformAccessNamespace, "GetScriptImage", ScriptValue(access, true)},
          {kTransformAccessNamespace, "GetScriptContents", ScriptValue(access, false)}};
}
