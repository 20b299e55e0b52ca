/*
 * Checks a parsed document against its DTD through libxml2 and turns the errors collected during
 * that call into a Status, a first error and a list.
 */
#include <libxml/parser.h>
#include <libxml/valid.h>

#include <memory>

#include "DocState.h"
#include "EntityLoader.h"
#include "ErrorCollector.h"
#include "xml/Document.h"

namespace tellmar::xml {

Status Document::Validate(ParseError* error, std::vector<ParseError>* errors) const {
  // Cleared ahead of every return, so no earlier call's entries survive; `error` is written only
  // when validation fails.
  if (errors != nullptr) errors->clear();
  if (!state_) return Status::Error(ErrorKind::Invalid, "No document.");
  detail::EnsureInitialized();
  try {
    detail::ErrorCollector collected;
    detail::LoadScope scope(detail::LoadScope::Unresolved{state_->allowedRoots}, collected);
    // A DTD the parse could not read is looked for again, as the subset.
    scope.ExpectExternalSubset(true);
    std::unique_ptr<xmlValidCtxt, decltype(&xmlFreeValidCtxt)> ctxt(xmlNewValidCtxt(), &xmlFreeValidCtxt);
    if (!ctxt) return Status::Error(ErrorKind::Internal, "Out of memory.");
    // Warnings alone still give 1, and are then dropped.
    if (xmlValidateDocument(ctxt.get(), state_->doc) == 1) return Status::Ok();
    const detail::CapturedError* first = collected.FirstAtLeast(XML_ERR_ERROR);
    ParseError found{first ? first->message : "The document is not valid.", first ? first->line : 0,
                     first ? first->column : 0, 0};
    if (error != nullptr) *error = found;
    if (errors != nullptr) {
      for (const detail::CapturedError& e : collected.All()) {
        if (e.level >= XML_ERR_ERROR) errors->push_back({e.message, e.line, e.column, 0});
      }
      if (errors->empty()) errors->push_back(found);
    }
    return Status::Error(ErrorKind::Invalid, found.reason);
  } catch (...) {
    // An exception while the list grows can leave `errors` partly filled.
    return Status::Error(ErrorKind::Internal, "Out of memory.");
  }
}

}  // namespace tellmar::xml
