/*
 * Runs a project's XML text through an XSLT style sheet and returns the serialized result. The
 * sheet is parsed first, then the text, and both feed a transform context that forbids writing
 * files, creating directories and using the network. Documents, sheet and context sit in
 * unique_ptrs, so an early error return frees whatever was built by then.
 */
#include "ProjectPrettyPrint.h"

#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>

namespace {

using tellmar::ErrorKind;
using tellmar::Status;

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct SheetFree {
  void operator()(xsltStylesheet* sheet) const { xsltFreeStylesheet(sheet); }
};
struct PrefsFree {
  void operator()(xsltSecurityPrefs* prefs) const { xsltFreeSecurityPrefs(prefs); }
};
struct ContextFree {
  void operator()(xsltTransformContext* context) const { xsltFreeTransformContext(context); }
};

// No DTDs, no entities from outside, no network: a project file needs none.
constexpr int kParseOptions = XML_PARSE_NONET;

}  // namespace

tellmar::Result<std::string> PrettyPrintXml(const std::string& sheetPath, const std::string& xml) {
  std::unique_ptr<xmlDoc, DocFree> sheetDoc(xmlReadFile(sheetPath.c_str(), nullptr, kParseOptions));
  if (!sheetDoc) return Status::Error(ErrorKind::NotFound, "Cannot load the style sheet " + sheetPath);
  // From here the style sheet owns its document.
  std::unique_ptr<xsltStylesheet, SheetFree> sheet(xsltParseStylesheetDoc(sheetDoc.get()));
  if (!sheet) return Status::Error(ErrorKind::Parse, "The style sheet " + sheetPath + " is not valid");
  // Released only after the null check: when parsing fails the document is still ours to free, and
  // when it succeeds xsltFreeStylesheet frees it, so two owners would free it twice.
  sheetDoc.release();

  // The name only serves as base URL and in parser messages; no such file is opened.
  std::unique_ptr<xmlDoc, DocFree> source(
      xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "project.zpj", nullptr, kParseOptions));
  if (!source) return Status::Error(ErrorKind::Parse, "The project text does not parse");

  // The context keeps a bare pointer to the preferences, so they are declared before it and
  // destroyed after it.
  std::unique_ptr<xsltSecurityPrefs, PrefsFree> prefs(xsltNewSecurityPrefs());
  std::unique_ptr<xsltTransformContext, ContextFree> context(xsltNewTransformContext(sheet.get(), source.get()));
  if (!prefs || !context) return Status::Error(ErrorKind::Internal, "Out of memory");
  for (xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                    XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK}) {
    xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid);
  }
  if (xsltSetCtxtSecurityPrefs(prefs.get(), context.get()) != 0) {
    return Status::Error(ErrorKind::Internal, "Cannot restrict the style sheet");
  }
  std::unique_ptr<xmlDoc, DocFree> result(
      xsltApplyStylesheetUser(sheet.get(), source.get(), nullptr, nullptr, nullptr, context.get()));
  // A stopped transformation, for instance by a terminating xsl:message, can still return a
  // document, so the state is checked too.
  if (!result || context->state != XSLT_STATE_OK) {
    return Status::Error(ErrorKind::Invalid, "The style sheet " + sheetPath + " failed");
  }
  xmlChar* bytes = nullptr;
  int size = 0;
  // A result without content leaves bytes null although the call returns 0, so empty output is
  // reported as an error.
  if (xsltSaveResultToString(&bytes, &size, result.get(), sheet.get()) != 0 || bytes == nullptr) {
    xmlFree(bytes);
    return Status::Error(ErrorKind::Internal, "Cannot write the pretty-printed text");
  }
  std::string text(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  xmlFree(bytes);
  return text;
}
