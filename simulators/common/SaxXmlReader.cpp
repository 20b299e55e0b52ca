// The simulators' SAX reader: the XML layer's event reader behind the SAX interfaces the WML parsers implement.
#include "simcommon/SaxInterfaces.h"

#include <span>
#include <string>

#include "com/ComObject.h"
#include "xml/SaxReader.h"

using tellmar::com::ComPtr;

namespace {

// The attributes of the start tag being reported; lives on the stack of one call.
class Attributes final : public tellmar::com::ComEmbeddedObject<ISAXAttributes> {
 public:
  // Nothing is copied: the span and the views handed out refer to the XML layer's data. A handler
  // must not keep the object itself once startElement returns.
  explicit Attributes(std::span<const tellmar::xml::SaxAttribute> list) : list_(list) {}

  HRESULT getLength(int* length) override {
    if (!length) return E_POINTER;
    *length = static_cast<int>(list_.size());
    return S_OK;
  }
  HRESULT getLocalName(int index, std::string_view* out) override {
    return Get(index, out, &tellmar::xml::SaxAttribute::localName);
  }
  HRESULT getQName(int index, std::string_view* out) override {
    return Get(index, out, &tellmar::xml::SaxAttribute::qualifiedName);
  }
  HRESULT getValue(int index, std::string_view* out) override {
    return Get(index, out, &tellmar::xml::SaxAttribute::value);
  }

 private:
  // Serves the three getters, which differ only in the member pointer they pass. On failure *out
  // is left untouched.
  HRESULT Get(int index, std::string_view* out, std::string_view tellmar::xml::SaxAttribute::*field) const {
    if (!out) return E_POINTER;
    // With two attributes, indexes 0 and 1 are valid, while -1 and 2 are refused.
    if (index < 0 || static_cast<std::size_t>(index) >= list_.size()) return E_INVALIDARG;
    *out = list_[static_cast<std::size_t>(index)].*field;
    return S_OK;
  }

  std::span<const tellmar::xml::SaxAttribute> list_;
};

// Turns the XML layer's callbacks into calls on the COM handlers. While parse runs, reader_ calls
// back into this object, and the HRESULT of each content event becomes true to go on or false to
// stop. The XML layer's handler interfaces are inherited privately, so callers see only
// ISAXXMLReader.
class SaxXmlReader final : public tellmar::com::ComObject<ISAXXMLReader>,
                           tellmar::xml::SaxContentHandler,
                           tellmar::xml::SaxErrorHandler {
 public:
  // A handler set while a parse is running takes effect at the next one, because parse works from
  // its own copies. Null removes the handler.
  HRESULT putContentHandler(ISAXContentHandler* handler) override {
    content_ = ComPtr<ISAXContentHandler>(handler);
    return S_OK;
  }
  HRESULT putErrorHandler(ISAXErrorHandler* handler) override {
    errors_ = ComPtr<ISAXErrorHandler>(handler);
    return S_OK;
  }

  // Reads the whole stream into memory first, then delivers the events before it returns, so no
  // callback arrives afterwards.
  HRESULT parse(IStream* stream) override {
    if (!stream) return E_POINTER;
    std::string bytes;
    if (FAILED(tellmar::com::ReadStreamToEnd(stream, &bytes))) return E_FAIL;
    // The handlers stay alive through the parse, whatever they do to the reader.
    ComPtr<ISAXContentHandler> content = content_;
    ComPtr<ISAXErrorHandler> errors = errors_;
    // These raw pointers borrow from the local references above and would dangle once parse
    // returns, which is why they are cleared after the parse on success and failure alike.
    active_ = content.Get();
    activeErrors_ = errors.Get();
    reader_.SetContentHandler(this);
    reader_.SetErrorHandler(this);
    // Sent ahead of the first event, so that a handler can ask for positions from the start. Its
    // result is ignored and cannot stop the parse.
    if (active_) (void)active_->putDocumentLocator(&locator_);
    // A deck names a few of the DTD's elements; declaring only those reads
    // it as the whole DTD would, in a fraction of the time.
    tellmar::xml::SaxOptions options;
    options.declareNamedElementsOnly = true;
    const tellmar::Status status = reader_.Parse(bytes, options);
    active_ = nullptr;
    activeErrors_ = nullptr;
    if (status.ok()) return S_OK;
    // Cancellation is kept apart from malformed text. A handler's own HRESULT does not reach the
    // caller, since the callbacks hand back only a bool.
    return status.kind() == tellmar::ErrorKind::Cancelled ? E_FAIL : XML_E_NOT_WELL_FORMED;
  }

 private:
  // The reader's position, for the handlers.
  class Locator final : public tellmar::com::ComEmbeddedObject<ISAXLocator> {
   public:
    // Holds no position of its own but asks the reader at each call, so the answer moves on with
    // the parse; a handler that wants the place of an event must read it during that event.
    explicit Locator(const tellmar::xml::SaxReader& reader) : reader_(reader) {}
    HRESULT getLineNumber(int* line) override {
      if (!line) return E_POINTER;
      *line = reader_.Line();
      return S_OK;
    }
    HRESULT getColumnNumber(int* column) override {
      if (!column) return E_POINTER;
      *column = reader_.Column();
      return S_OK;
    }

   private:
    const tellmar::xml::SaxReader& reader_;
  };

  // What the XML layer reports, passed on; a failure result stops the parse.
  bool StartDocument() override { return !active_ || SUCCEEDED(active_->startDocument()); }
  bool EndDocument() override { return !active_ || SUCCEEDED(active_->endDocument()); }
  bool StartPrefixMapping(std::string_view prefix, std::string_view uri) override {
    return !active_ || SUCCEEDED(active_->startPrefixMapping(prefix, uri));
  }
  bool EndPrefixMapping(std::string_view prefix) override {
    return !active_ || SUCCEEDED(active_->endPrefixMapping(prefix));
  }
  bool StartElement(std::string_view uri, std::string_view local, std::string_view name,
                    std::span<const tellmar::xml::SaxAttribute> attributes) override {
    // With no content handler the event counts as accepted, so the text is still parsed and its
    // errors still reported.
    if (!active_) return true;
    Attributes list(attributes);
    return SUCCEEDED(active_->startElement(uri, local, name, &list));
  }
  bool EndElement(std::string_view uri, std::string_view local, std::string_view name) override {
    return !active_ || SUCCEEDED(active_->endElement(uri, local, name));
  }
  bool Characters(std::string_view text) override { return !active_ || SUCCEEDED(active_->characters(text)); }
  bool ProcessingInstruction(std::string_view target, std::string_view data) override {
    return !active_ || SUCCEEDED(active_->processingInstruction(target, data));
  }
  bool SkippedEntity(std::string_view name) override { return !active_ || SUCCEEDED(active_->skippedEntity(name)); }

  bool Report(const tellmar::xml::SaxDiagnostic& d) override {
    // Without an error handler, warnings are passed over, while errors and fatal errors stop the
    // parse.
    if (!activeErrors_) return d.level == tellmar::xml::SaxDiagnostic::Level::Warning;
    switch (d.level) {
      case tellmar::xml::SaxDiagnostic::Level::Warning:
        return SUCCEEDED(activeErrors_->ignorableWarning(&locator_, d.message, S_OK));
      case tellmar::xml::SaxDiagnostic::Level::Error:
        // Here the handler decides: a success result lets the parse go on after the error. A fatal
        // error stops it whatever the handler answers. CParseErrorHandler fails all three kinds,
        // so with it even a warning ends the parse.
        return SUCCEEDED(activeErrors_->error(&locator_, d.message, E_FAIL));
      case tellmar::xml::SaxDiagnostic::Level::Fatal:
        (void)activeErrors_->fatalError(&locator_, d.message, XML_E_NOT_WELL_FORMED);
        return false;
    }
    return false;
  }

  tellmar::xml::SaxReader reader_;
  // Declared after reader_, so that the reader is built before the locator that refers to it and
  // destroyed after it.
  Locator locator_{reader_};
  ComPtr<ISAXContentHandler> content_;
  ComPtr<ISAXErrorHandler> errors_;
  ISAXContentHandler* active_ = nullptr;
  ISAXErrorHandler* activeErrors_ = nullptr;
};

}  // namespace

// On success the caller owns the reference that Detach gives up; on failure *reader is not
// written.
HRESULT CreateSaxXmlReader(ISAXXMLReader** reader) {
  if (!reader) return E_POINTER;
  ComPtr<SaxXmlReader> made = tellmar::com::Make<SaxXmlReader>();
  if (!made) return E_OUTOFMEMORY;
  *reader = made.Detach();
  return S_OK;
}
