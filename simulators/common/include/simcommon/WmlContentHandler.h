// The SAX side both WML parsers share: the callbacks that only check that the settings were read.
#pragma once

#include <string_view>

#include "com/ComObject.h"
#include "simcommon/SaxInterfaces.h"
#include "simcommon/WmlParseStacks.h"

namespace tellmar::sim {

/// A WML parser object answering `OwnInterface` and ISAXContentHandler. Locators,
/// ignorable white space and skipped entities change nothing but fail until the
/// settings were read; prefix mappings and processing instructions are ignored.
template <class OwnInterface>
class WmlContentHandler : public tellmar::com::ComObject<OwnInterface, ISAXContentHandler>, public WmlParseStacks {
 public:
  HRESULT putDocumentLocator(ISAXLocator*) override { return settingsRead_ ? S_OK : E_FAIL; }
  HRESULT startPrefixMapping(std::string_view, std::string_view) override { return S_OK; }
  HRESULT endPrefixMapping(std::string_view) override { return S_OK; }
  HRESULT ignorableWhitespace(std::string_view) override { return settingsRead_ ? S_OK : E_FAIL; }
  HRESULT processingInstruction(std::string_view, std::string_view) override { return S_OK; }
  HRESULT skippedEntity(std::string_view) override { return settingsRead_ ? S_OK : E_FAIL; }
};

}  // namespace tellmar::sim
