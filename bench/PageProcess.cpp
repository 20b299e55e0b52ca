// One page opened or published by a whole process, as the program does it, for timing beside peer commands.
//
//   bench_page_process open DECK       opens DECK as a page of a WAP 1.1 device node (read,
//                                      decode, DOCTYPE switch, scripts, parse with validation,
//                                      platform importer and design publisher) and writes the
//                                      design HTML to standard output
//   bench_page_process publish DECK    makes DECK as publishing makes a linked page for a
//                                      Nokia node (scripts encoded, parsed against the local
//                                      DTD, the publisher run with the node's parameters) and
//                                      writes the result
//
// Start-up is part of the work, as it is for the peers: the registry and the
// platform catalogue are read and the style sheets compiled. Exit status 0 on
// success, 1 with a message otherwise.
#include <cstdio>
#include <cstring>
#include <string>

#include "PageWorld.h"
#include "model/page/MunderDoc.h"
#include "model/text/PageEncoding.h"
#include "model/text/PageFile.h"
#include "model/text/PageText.h"
#include "model/text/ScriptLibrary.h"
#include "model/support/XmlDocument.h"

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  return 1;
}

int Write(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : Fail("Cannot write the result.");
}

int Open(const std::string& deck) {
  bench::BenchEntry entry(deck);
  CMunderDoc doc;
  if (!doc.OpenEntry(&entry, deck)) return Fail("The page did not open.");
  if (!doc.GetXmlDocument().IsValid())
    return Fail("The page is not valid: " + doc.GetXmlDocument().GetParseErrorText());
  CXmlDocument design;
  if (!doc.TransformToDesign(doc.GetXmlDocument(), design)) return Fail("The transform to the design form failed.");
  std::string html;
  if (design.GetXml(html) != S_OK) return Fail("The design form has no text.");
  return Write(html);
}

int Publish(const std::string& deck, bench::PageWorld& world) {
  std::string text;
  PageTextFormat format;
  if (ReadPageFile(deck, text, format) != 0) return Fail("Cannot read " + deck);
  const CPlatformInfo* platform = world.catalogue.GetPlatforms().Find("wap:1.1");
  CTransformerInfo* publisher = world.catalogue.GetPublishers().Find("wap:1.1|nokia:1.0");
  if (platform == nullptr || publisher == nullptr) return Fail("The catalogue has no WAP 1.1 publisher.");
  const CScriptLibrary scripts;
  std::string preDeclScripts, preDeclSpace;
  scripts.EncodeScriptBlocks(text, preDeclScripts, preDeclSpace);
  std::string own;
  std::string local = EditingDocTypeDeclaration(platform->GetDocumentElement(), platform->GetEntityDtd());
  SwitchDocType(text, true, own, local);
  CXmlDocument page;
  page.SetBaseUrl(deck);
  if (page.LoadXml(text, FALSE) != S_OK) return Fail("The deck does not parse: " + page.GetParseErrorText());
  CXmlDocument result;
  if (publisher->GetTransform().TransformWithImgReplExt(page, result, "/Site/Nokia/", ".wbmp") != S_OK) {
    return Fail("The transform failed.");
  }
  std::string markup;
  if (result.GetXml(markup) != S_OK) return Fail("The result has no text.");
  scripts.DecodeScriptBlocks(markup, preDeclScripts, preDeclSpace);
  return Write(markup);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "open") != 0 && std::strcmp(argv[1], "publish") != 0)) {
    return Fail("usage: bench_page_process open|publish DECK");
  }
  bench::PageWorld& world = bench::ThePageWorld();
  if (!world.ok) return Fail("The catalogue could not be loaded.");
  return std::strcmp(argv[1], "open") == 0 ? Open(argv[2]) : Publish(argv[2], world);
}
