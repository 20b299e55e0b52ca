// The SAX interfaces between a simulator's deck reader and its WML parser: content, errors, locator, attributes.
#pragma once

#include <string_view>

#include "com/Stream.h"
#include "com/Unknown.h"

// Text arguments are UTF-8 views, valid for the call only.

/// Where the reader is while it reports an event or an error.
struct ISAXLocator : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{9B7E472A-0DE4-4640-BFF3-84D38A051C31}");

  virtual HRESULT getLineNumber(int* pnLine) = 0;
  virtual HRESULT getColumnNumber(int* pnColumn) = 0;

 protected:
  ~ISAXLocator() = default;
};

/// The attributes of one start tag, in document order.
struct ISAXAttributes : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{F078ABE1-45D2-4832-91EA-4466CE2F25C9}");

  virtual HRESULT getLength(int* pnLength) = 0;
  /// E_INVALIDARG for an index outside 0 to length - 1.
  virtual HRESULT getLocalName(int nIndex, std::string_view* pLocalName) = 0;
  virtual HRESULT getQName(int nIndex, std::string_view* pQName) = 0;
  virtual HRESULT getValue(int nIndex, std::string_view* pValue) = 0;

 protected:
  ~ISAXAttributes() = default;
};

/// Receives a deck's events. A failure result from any method ends the parse.
struct ISAXContentHandler : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{1545CDFA-9E4E-4497-A8A4-2BF7D0112C44}");

  virtual HRESULT putDocumentLocator(ISAXLocator* pLocator) = 0;                          ///< slot 3
  virtual HRESULT startDocument() = 0;                                                    ///< slot 4
  virtual HRESULT endDocument() = 0;                                                      ///< slot 5
  virtual HRESULT startPrefixMapping(std::string_view prefix, std::string_view uri) = 0;  ///< slot 6
  virtual HRESULT endPrefixMapping(std::string_view prefix) = 0;                          ///< slot 7
  virtual HRESULT startElement(std::string_view namespaceUri, std::string_view localName, std::string_view qName,
                               ISAXAttributes* pAttributes) = 0;  ///< slot 8
  virtual HRESULT endElement(std::string_view namespaceUri, std::string_view localName,
                             std::string_view qName) = 0;                                     ///< slot 9
  virtual HRESULT characters(std::string_view chars) = 0;                                     ///< slot 10
  virtual HRESULT ignorableWhitespace(std::string_view chars) = 0;                            ///< slot 11
  virtual HRESULT processingInstruction(std::string_view target, std::string_view data) = 0;  ///< slot 12
  virtual HRESULT skippedEntity(std::string_view name) = 0;                                   ///< slot 13

 protected:
  ~ISAXContentHandler() = default;
};

/// Hears what is wrong with a deck. A failure result ends the parse; S_OK
/// lets it go on where the problem allows.
struct ISAXErrorHandler : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{A60511C4-CCF5-479E-98A3-DC8DC545B7D0}");

  virtual HRESULT error(ISAXLocator* pLocator, std::string_view message, HRESULT hrErrorCode) = 0;
  virtual HRESULT fatalError(ISAXLocator* pLocator, std::string_view message, HRESULT hrErrorCode) = 0;
  virtual HRESULT ignorableWarning(ISAXLocator* pLocator, std::string_view message, HRESULT hrErrorCode) = 0;

 protected:
  ~ISAXErrorHandler() = default;
};

/// Reads a deck from a stream and reports it to its handlers.
struct ISAXXMLReader : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{A4F96ED0-F829-476E-81C0-CDC7BD2A0802}");

  /// The handlers, each with a reference of the reader's own; null: none.
  virtual HRESULT putContentHandler(ISAXContentHandler* pHandler) = 0;
  virtual HRESULT putErrorHandler(ISAXErrorHandler* pHandler) = 0;
  /// Reads the stream from its current position to its end. S_OK for a
  /// well-formed deck that no handler stopped; E_FAIL when a handler stopped
  /// it; XML_E_NOT_WELL_FORMED for a deck that is not well-formed; E_POINTER
  /// for a null stream.
  virtual HRESULT parse(IStream* pStream) = 0;

 protected:
  ~ISAXXMLReader() = default;
};

/// The result of a parse of a deck that is not well-formed.
inline constexpr HRESULT XML_E_NOT_WELL_FORMED = static_cast<HRESULT>(0xC00CE501u);

/// Our reader over the XML layer, stored in `*reader` with one reference.
HRESULT CreateSaxXmlReader(ISAXXMLReader** reader);
