// The first simulator's SAX error handler: any error or warning in a deck stops its parse.
#pragma once

#include "com/ComObject.h"
#include "simcommon/SaxInterfaces.h"

/// The empty default interface of the ParseErrorHandler class.
struct IParseErrorHandler : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{938E4CD6-AE20-401D-AB1B-E31AC3E044CC}");

 protected:
  ~IParseErrorHandler() = default;
};

/// ProgID "Vexmir.ParseErrorHandler.1". Each of its methods asks the locator
/// where the reader stands and answers E_FAIL, so a deck's parse stops at its
/// first error and also at its first warning; the engine then shows its
/// error deck. The last position is kept for whoever wants to say where.
class CParseErrorHandler final : public tellmar::com::ComObject<IParseErrorHandler, ISAXErrorHandler> {
 public:
  static constexpr CLSID kClsid = tellmar::com::GuidLiteral("{587DA980-1B70-44F0-8EEF-3A1C51B784AA}");

  HRESULT error(ISAXLocator* locator, std::string_view message, HRESULT code) override;
  HRESULT fatalError(ISAXLocator* locator, std::string_view message, HRESULT code) override;
  HRESULT ignorableWarning(ISAXLocator* locator, std::string_view message, HRESULT code) override;

  int Line() const { return line_; }
  int Column() const { return column_; }

 private:
  HRESULT Stop(ISAXLocator* locator);

  int line_ = 0;
  int column_ = 0;
};
