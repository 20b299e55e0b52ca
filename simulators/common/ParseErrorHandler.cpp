// The SAX error handler that stops a deck's parse at its first error or warning.
#include "simcommon/ParseErrorHandler.h"

HRESULT CParseErrorHandler::error(ISAXLocator* locator, std::string_view, HRESULT) { return Stop(locator); }

HRESULT CParseErrorHandler::fatalError(ISAXLocator* locator, std::string_view, HRESULT) { return Stop(locator); }

HRESULT CParseErrorHandler::ignorableWarning(ISAXLocator* locator, std::string_view, HRESULT) { return Stop(locator); }

HRESULT CParseErrorHandler::Stop(ISAXLocator* locator) {
  if (locator) {
    (void)locator->getLineNumber(&line_);
    (void)locator->getColumnNumber(&column_);
  }
  return E_FAIL;
}
