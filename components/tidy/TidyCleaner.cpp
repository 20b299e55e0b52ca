// HTML cleaning over libtidy, checked with libxml2 so that what it hands out parses as XML.
#include "TidyCleaner.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <utility>

#include "base/File.h"

namespace tellmar::components {

namespace {

// libtidy sets its message language, and with it the process's locale, in every tidyCreate
// unless a language was chosen before; it also keeps that choice in globals. One lock for
// every libtidy call of the module, and the language chosen once, keep the program's
// locale and those globals out of reach of concurrent calls.
std::mutex& TidyLock() {
  static std::mutex lock;
  return lock;
}

void InitOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    tidySetLanguage("en");
    xmlInitParser();
  });
}

// A TidyDoc released on every way out.
class Doc {
 public:
  Doc() : doc_(tidyCreate()) {}
  Doc(const Doc&) = delete;
  Doc& operator=(const Doc&) = delete;
  ~Doc() {
    if (doc_) tidyRelease(doc_);
  }
  TidyDoc Get() const { return doc_; }

 private:
  TidyDoc doc_;
};

// A TidyBuffer freed on every way out.
class Buffer {
 public:
  Buffer() { tidyBufInit(&buf_); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  ~Buffer() { tidyBufFree(&buf_); }
  TidyBuffer* Get() { return &buf_; }
  std::string_view View() const {
    return buf_.bp ? std::string_view(reinterpret_cast<const char*>(buf_.bp), buf_.size) : std::string_view();
  }

 private:
  TidyBuffer buf_{};
};

// A document that takes the options of `config` and sends its messages to `messages`.
bool Derive(const Doc& doc, TidyDoc config, Buffer& messages) {
  if (!doc.Get()) return false;
  if (tidySetErrorBuffer(doc.Get(), messages.Get()) != 0) return false;
  return tidyOptCopyConfig(doc.Get(), config) == yes;
}

// The empty string when `text` parses as XML (no DTD, no network), else the parser's reason.
std::string XmlProblem(std::string_view text) {
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return "out of memory";
  std::string problem;
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) {
    const xmlError* error = xmlCtxtGetLastError(ctxt);
    problem = error && error->message ? "line " + std::to_string(error->line) + ": " + error->message
                                      : std::string("not well-formed");
    while (!problem.empty() && problem.back() == '\n') problem.pop_back();
  }
  xmlFreeDoc(doc);
  xmlFreeParserCtxt(ctxt);
  return problem;
}

// Messages are diagnostics: a file that cannot be written costs the cleaning nothing.
void WriteMessages(const std::string& path, std::string_view messages) {
  tellmar::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.valid()) (void)tellmar::WriteAll(fd.get(), messages);
}

}  // namespace

struct TidyCleaner::Impl {
  Buffer configMessages;  // declared first: it outlives the document that writes to it
  Doc config;             // holds the options only; never parses
  std::string errorFile;
};

TidyCleaner::TidyCleaner() {
  InitOnce();
  std::lock_guard<std::mutex> hold(TidyLock());
  impl_ = std::make_unique<Impl>();
  if (impl_->config.Get()) tidySetErrorBuffer(impl_->config.Get(), impl_->configMessages.Get());
}

TidyCleaner::~TidyCleaner() {
  std::lock_guard<std::mutex> hold(TidyLock());
  impl_.reset();
}

HRESULT TidyCleaner::LoadConfig(const std::string& path) {
  // libtidy only says "cannot open"; the system's own reason is more use to a caller.
  if (tellmar::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)); !fd.valid()) {
    return tellmar::HResultFromErrno(errno);
  }

  std::lock_guard<std::mutex> hold(TidyLock());
  Doc scratch;
  Buffer messages;
  if (!Derive(scratch, impl_->config.Get(), messages)) return E_OUTOFMEMORY;
  int status = tidyLoadConfig(scratch.Get(), path.c_str());
  if (status < 0) return HRESULT_FROM_WIN32(ERROR_CANTREAD);
  if (status > 0 || tidyConfigErrorCount(scratch.Get()) > 0) return E_INVALIDARG;
  return tidyOptCopyConfig(impl_->config.Get(), scratch.Get()) == yes ? S_OK : E_OUTOFMEMORY;
}

HRESULT TidyCleaner::SetOption(const std::string& name, const std::string& value) {
  std::lock_guard<std::mutex> hold(TidyLock());
  Doc scratch;
  Buffer messages;
  if (!Derive(scratch, impl_->config.Get(), messages)) return E_OUTOFMEMORY;
  if (tidyOptParseValue(scratch.Get(), name.c_str(), value.c_str()) != yes || tidyConfigErrorCount(scratch.Get()) > 0) {
    return E_INVALIDARG;
  }
  return tidyOptCopyConfig(impl_->config.Get(), scratch.Get()) == yes ? S_OK : E_OUTOFMEMORY;
}

void TidyCleaner::SetErrorFile(const std::string& path) {
  std::lock_guard<std::mutex> hold(TidyLock());
  impl_->errorFile = path;
}

HRESULT TidyCleaner::Clean(std::string_view html, std::string* cleaned) {
  if (!cleaned) return E_POINTER;
  cleaned->clear();
  std::lock_guard<std::mutex> hold(TidyLock());
  Doc doc;
  Buffer messages;
  if (!Derive(doc, impl_->config.Get(), messages)) return E_OUTOFMEMORY;
  // What the output must be whatever the configuration says: XML that needs no DTD (no
  // named entities), in the UTF-8 that BSTRs carry, and written at all.
  tidyOptSetBool(doc.Get(), TidyXhtmlOut, yes);
  tidyOptSetBool(doc.Get(), TidyHtmlOut, no);
  tidyOptSetBool(doc.Get(), TidyNumEntities, yes);
  tidyOptSetBool(doc.Get(), TidyShowMarkup, yes);
  tidyOptSetInt(doc.Get(), TidyOutputBOM, TidyNoState);
  tidySetCharEncoding(doc.Get(), "utf8");

  Buffer input;
  Buffer output;
  // Tidy reads the buffer but its type is not const; it is detached again before release.
  tidyBufAttach(input.Get(), reinterpret_cast<byte*>(const_cast<char*>(html.data())), static_cast<uint>(html.size()));
  int status = tidyParseBuffer(doc.Get(), input.Get());
  tidyBufDetach(input.Get());
  // 0 clean, 1 warnings only, 2 errors, negative a failure of Tidy itself.
  if (status >= 0 && status < 2) status = tidyCleanAndRepair(doc.Get());
  if (status >= 0 && status < 2) status = tidySaveBuffer(doc.Get(), output.Get());
  bool ok = status >= 0 && status < 2 && !output.View().empty();

  std::string report(messages.View());
  if (ok) {
    std::string problem = XmlProblem(output.View());
    if (!problem.empty()) {
      report += "Tidy output is not well-formed XML: " + problem + "\n";
      ok = false;
    }
  }
  if (!impl_->errorFile.empty()) WriteMessages(impl_->errorFile, report);
  if (!ok) return E_FAIL;
  cleaned->assign(output.View());
  return S_OK;
}

}  // namespace tellmar::components
