#include <libxml/parser.h>
#include <libxml/valid.h>

#include <memory>

#include "DocState.h"
#include "EntityLoader.h"
#include "ErrorCollector.h"
#include "xml/Document.h"

namespace tellmar::xml {

Status Document::Validate(ParseError* error) const {
  if (!state_) return Status::Error(ErrorKind::Invalid, "No document.");
  detail::EnsureInitialized();
  try {
    detail::ErrorCollector errors;
    detail::LoadScope scope(detail::CanonicalRoots(state_->allowedRoots), errors);
    // A DTD the parse could not read is looked for again, as the subset.
    scope.ExpectExternalSubset(true);
    std::unique_ptr<xmlValidCtxt, decltype(&xmlFreeValidCtxt)> ctxt(xmlNewValidCtxt(), &xmlFreeValidCtxt);
    if (!ctxt) return Status::Error(ErrorKind::Internal, "Out of memory.");
    if (xmlValidateDocument(ctxt.get(), state_->doc) == 1) return Status::Ok();
    const detail::CapturedError* first = errors.FirstAtLeast(XML_ERR_ERROR);
    ParseError found{first ? first->message : "The document is not valid.", first ? first->line : 0,
                     first ? first->column : 0, 0};
    if (error != nullptr) *error = found;
    return Status::Error(ErrorKind::Invalid, found.reason);
  } catch (...) {
    return Status::Error(ErrorKind::Internal, "Out of memory.");
  }
}

}  // namespace tellmar::xml
