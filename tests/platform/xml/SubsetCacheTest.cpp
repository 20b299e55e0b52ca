// A DTD read once and declared again in every later parse gives what reading it again gives.
#include <gtest/gtest.h>
#include <libxml/SAX2.h>
#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/valid.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "../../../platform/xml/EntityLoader.h"
#include "../../../platform/xml/DocState.h"
#include "../../../platform/xml/ErrorCollector.h"
#include "../../../platform/xml/Parser.h"
#include "../../../platform/xml/SubsetCache.h"
#include "xml/Catalog.h"
#include "xml/Document.h"
#include "xml/SaxReader.h"

#include "WmlProlog.h"

using tellmar::xml::Document;
using tellmar::xml::ParseError;
using tellmar::xml::SaxDiagnostic;
using tellmar::xml::SaxReader;
namespace detail = tellmar::xml::detail;

namespace {

using tellmar::xml::test::kWml11;
const std::string kWml12 = "<?xml version=\"1.0\"?>\n<!DOCTYPE wml SYSTEM \"http://www.wapforum.org/DTD/wml12.dtd\">\n";
const std::string kWml13 = "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.3//EN\" \"other.dtd\">\n";

// Blanks around values the DTD types as ID, NMTOKEN or a list are dropped by
// the parser; the same blanks around CDATA values stay.
const std::string kBlanks =
    "<wml>\n<card id='  c1  ' newcontext=' true ' title='  keep  '>\n"
    "<p align='  center '>a&nbsp;b&shy;c <input name=' n1 ' type='text ' size=' 4 '/></p>\n"
    "<do type='accept' name='  go1 '><go href=' x ' method=' post'/></do>\n</card>\n</wml>";

struct Page {
  const char* what;
  std::string text;
};

// The text in UTF-16, little-endian, with its mark.
std::string Utf16(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (const char c : ascii) out += std::string{c, '\0'};
  return out;
}

std::vector<Page> Pages() {
  return {
      {"WML 1.1, entities and blanks", kWml11 + kBlanks},
      {"WML 1.2 by its system id", kWml12 + "<wml><card id=' a '><pre xml:space='preserve'> x </pre></card></wml>"},
      {"WML 1.3, another system id, the xml:space default",
       kWml13 + "<wml><card><pre> x\n</pre><p>\n<br/>\n</p></card></wml>"},
      {"invalid: unknown element, bad value, missing attribute, ID twice",
       kWml11 + "<wml>\n<card id='a'><p align='middle'><q/></p></card>\n<card id=' a '><p><go/></p></card>\n</wml>"},
      {"undeclared entity", kWml11 + "<wml><card><p>&nosuch;</p></card></wml>"},
      {"broken page", kWml11 + "<wml>\n<card>\n<p>x</card>\n</wml>"},
      {"internal subset",
       "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"x\" [\n<!ENTITY me 'mine'>\n"
       "<!ATTLIST card title NMTOKEN #IMPLIED>\n]>\n<wml><card title=' t '>&me;&nbsp;</card></wml>"},
      {"standalone",
       "<?xml version='1.0' standalone='yes'?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
       "\"x\">\n<wml><card><p>x</p></card></wml>"},
      {"unknown DTD", "<!DOCTYPE wml SYSTEM \"http://example.com/nosuch.dtd\">\n<wml><card id=' a '/></wml>"},
      {"no DTD", "<wml><card id=' a '>&amp;</card></wml>"},
      {"the defaults of the DTD written out and left out",
       kWml11 + "<wml><card ordered='true' newcontext='false'><p><do type='accept'><go href='#a' method='get' "
                "sendreferer='false'/></do><do type='prev'><prev/></do></p></card></wml>"},
      {"UTF-16", Utf16(kWml11 + "<wml><card id='a'><p>x&nbsp;<q/></p></card><card id='a'/></wml>")},
  };
}

// Runs the body with the cache off, then twice with it on (the first fills
// it, the second takes it from there), and gives the three results.
template <class F>
auto ThreeWays(F&& read) {
  detail::SetSubsetCacheEnabled(false);
  auto fresh = read();
  detail::SetSubsetCacheEnabled(true);
  detail::ForgetSubsets();
  auto filling = read();
  auto cached = read();
  return std::vector<decltype(fresh)>{fresh, filling, cached};
}

std::string Text(const xmlChar* s) { return s != nullptr ? reinterpret_cast<const char*>(s) : "(null)"; }

// Everything a DTD and the parser's tables hold that a later parse,
// validation or writing could read.
struct Dump {
  xmlDocPtr doc;
  xmlDtdPtr dtd;
  std::ostringstream out;

  const char* Doc(xmlDocPtr d) { return d == nullptr ? "no doc" : d == doc ? "doc" : "other doc"; }

  static bool IsParameter(xmlEntityPtr e) {
    return e->etype == XML_INTERNAL_PARAMETER_ENTITY || e->etype == XML_EXTERNAL_PARAMETER_ENTITY;
  }
  // A parameter entity may be the cache's, shared as the element
  // declarations are (below): described without its document and DTD.
  void Entity(xmlEntityPtr e) {
    out << "entity " << Text(e->name) << " type=" << e->etype << " pub=" << Text(e->ExternalID)
        << " sys=" << Text(e->SystemID) << " uri=" << Text(e->URI) << " content=" << Text(e->content)
        << " orig=" << Text(e->orig) << " length=" << e->length << " checked=" << e->checked << " owner=" << e->owner
        << " children=" << (e->children != nullptr);
    if (!IsParameter(e)) out << " parent=" << (e->parent == dtd) << ' ' << Doc(e->doc);
    out << '\n';
  }
  // Where each node of a content model below the top points as its parent
  // (freeing the model follows these links): its own parent, the one above
  // it, none or elsewhere. The top's link is never followed.
  static void Parents(xmlElementContentPtr node, xmlElementContentPtr parent, xmlElementContentPtr above,
                      std::ostringstream& out) {
    if (node == nullptr) return;
    if (parent != nullptr) {
      out << (node->parent == parent ? 'p' : node->parent == above ? 'a' : node->parent == nullptr ? 'n' : 'x');
    }
    Parents(node->c1, node, parent, out);
    Parents(node->c2, node, parent, out);
  }
  // Element and attribute declarations may be the cache's, shared by every
  // document (SubsetCache.h): described with everything but the document
  // and DTD they belong to, in the order of the tables and each element's
  // list of attributes.
  void Element(xmlElementPtr e) {
    char model[5000] = "";
    if (e->content != nullptr) xmlSnprintfElementContent(model, sizeof model, e->content, 1);
    out << "element " << Text(e->name) << " prefix=" << Text(e->prefix) << " type=" << e->etype << " model=" << model
        << " parents=";
    Parents(e->content, nullptr, nullptr, out);
    out << " attributes:\n";
    for (xmlAttributePtr a = e->attributes; a != nullptr; a = a->nexth) Attribute(a);
  }
  void Attribute(xmlAttributePtr a) {
    out << "  attribute " << Text(a->elem) << ' ' << Text(a->prefix) << ':' << Text(a->name) << " type=" << a->atype
        << " def=" << a->def << " default=" << Text(a->defaultValue) << " values:";
    for (xmlEnumerationPtr v = a->tree; v != nullptr; v = v->next) out << ' ' << Text(v->name);
    out << '\n';
  }

  // What a table of the DTD holds, by name.
  template <class Entry>
  static std::vector<Entry*> ByName(void* table) {
    std::vector<Entry*> entries;
    if (table != nullptr) {
      xmlHashScan(
          static_cast<xmlHashTablePtr>(table),
          [](void* payload, void* data, const xmlChar*) {
            static_cast<std::vector<Entry*>*>(data)->push_back(static_cast<Entry*>(payload));
          },
          &entries);
    }
    std::sort(entries.begin(), entries.end(), [](Entry* a, Entry* b) { return Text(a->name) < Text(b->name); });
    return entries;
  }

  std::string Of(xmlParserCtxtPtr ctxt) {
    out << "counters " << ctxt->nbentities << ' ' << ctxt->sizeentities << ' ' << ctxt->sizeentcopy << ' '
        << ctxt->input_id << " external=" << ctxt->external << " perefs=" << ctxt->hasPErefs
        << " directory=" << (ctxt->directory != nullptr ? ctxt->directory : "(null)") << '\n';
    std::vector<std::string> special;
    if (ctxt->attsSpecial != nullptr) {
      xmlHashScanFull(
          ctxt->attsSpecial,
          [](void* payload, void* data, const xmlChar* e, const xmlChar* a, const xmlChar*) {
            static_cast<std::vector<std::string>*>(data)->push_back(
                Text(e) + "@" + Text(a) + "=" + std::to_string(reinterpret_cast<std::ptrdiff_t>(payload)));
          },
          &special);
    }
    std::sort(special.begin(), special.end());
    for (const auto& s : special) out << "special " << s << '\n';
    if (dtd == nullptr) return out.str();
    out << "dtd " << Text(dtd->name) << ' ' << Text(dtd->ExternalID) << ' ' << Text(dtd->SystemID) << ' '
        << Doc(dtd->doc) << '\n';
    for (xmlNodePtr node = dtd->children; node != nullptr; node = node->next) {
      if (node->type == XML_ELEMENT_DECL || node->type == XML_ATTRIBUTE_DECL) continue;  // from the tables below
      if (node->type == XML_ENTITY_DECL && IsParameter(reinterpret_cast<xmlEntityPtr>(node))) continue;
      out << (node->parent == reinterpret_cast<xmlNodePtr>(dtd) ? "" : "(loose) ");
      switch (node->type) {
        case XML_ENTITY_DECL: Entity(reinterpret_cast<xmlEntityPtr>(node)); break;
        default:
          out << "node " << node->type << ' ' << Text(node->name) << ' ' << Text(node->content) << " line "
              << node->line << ' ' << Doc(node->doc) << '\n';
      }
    }
    // Every element, also those named by an attribute list alone.
    for (auto* e : ByName<xmlElement>(dtd->elements)) {
      out << "table ";
      Element(e);
    }
    for (auto* e : ByName<xmlEntity>(dtd->pentities)) {
      out << "table ";
      Entity(e);
    }
    return out.str();
  }
};

struct Diagnostic {
  int level;
  std::string message;
  int line;
  int column;
  bool operator==(const Diagnostic&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Diagnostic& d) {
  return out << d.level << ' ' << d.line << ':' << d.column << ' ' << d.message;
}

// A parse as the layer's parser makes it, taken apart.
struct Reading {
  bool wellFormed = false;
  std::vector<Diagnostic> diagnostics;
  std::string written;
  std::string tables;
  int valid = -1;
  std::vector<Diagnostic> validation;
  bool operator==(const Reading&) const = default;
};

std::vector<Diagnostic> Diagnostics(const detail::ErrorCollector& errors) {
  std::vector<Diagnostic> out;
  for (const auto& e : errors.All()) out.push_back({e.level, e.message, e.line, e.column});
  return out;
}

Reading Read(const std::string& text, int options, bool keepComments) {
  Reading r;
  detail::EnsureInitialized();
  detail::ErrorCollector errors;
  detail::LoadScope scope(detail::CanonicalRoots({}), errors);
  std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> ctxt(xmlNewParserCtxt(), &xmlFreeParserCtxt);
  detail::InstallSubsetHook(ctxt.get());
  if (!keepComments) ctxt->sax->comment = nullptr;
  scope.SetMainContext(ctxt.get());
  xmlDocPtr doc = detail::ReadDocument(ctxt.get(), text, "file:///p/deck.wml", nullptr, options);
  r.wellFormed = ctxt->wellFormed && !scope.entityFailed();
  r.diagnostics = Diagnostics(errors);
  if (doc == nullptr) return r;
  xmlChar* bytes = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(doc, &bytes, &size, "UTF-8");
  r.written.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  xmlFree(bytes);
  r.tables = Dump{doc, doc->extSubset, {}}.Of(ctxt.get());
  {
    detail::ErrorCollector validation;
    std::unique_ptr<xmlValidCtxt, decltype(&xmlFreeValidCtxt)> vctxt(xmlNewValidCtxt(), &xmlFreeValidCtxt);
    r.valid = xmlValidateDocument(vctxt.get(), doc);
    r.validation = Diagnostics(validation);
  }
  detail::FreeDocument(doc);
  return r;
}

constexpr int kParserOptions =
    XML_PARSE_NONET | XML_PARSE_DTDLOAD | XML_PARSE_NOENT | XML_PARSE_BIG_LINES | XML_PARSE_COMPACT;
constexpr int kSaxOptions = XML_PARSE_NONET | XML_PARSE_DTDLOAD | XML_PARSE_NOENT | XML_PARSE_BIG_LINES;

TEST(SubsetCache, ACachedDtdGivesWhatReadingItGives) {
  for (const Page& page : Pages()) {
    for (int options : {kParserOptions, kSaxOptions}) {
      for (bool keepComments : {true, false}) {
        SCOPED_TRACE(std::string(page.what) + (options == kSaxOptions ? ", reader options" : "") +
                     (keepComments ? "" : ", no comments"));
        const auto r = ThreeWays([&] { return Read(page.text, options, keepComments); });
        EXPECT_EQ(r[0].wellFormed, r[2].wellFormed);
        EXPECT_EQ(r[0].diagnostics, r[1].diagnostics);
        EXPECT_EQ(r[0].diagnostics, r[2].diagnostics);
        EXPECT_EQ(r[0].written, r[1].written);
        EXPECT_EQ(r[0].written, r[2].written);
        EXPECT_EQ(r[0].tables, r[1].tables);
        EXPECT_EQ(r[0].tables, r[2].tables);
        EXPECT_EQ(r[0].valid, r[2].valid);
        EXPECT_EQ(r[0].validation, r[2].validation);
      }
    }
  }
}

TEST(SubsetCache, ServesTheWmlDtds) {
  // Each reads wml11.dtd in turn, declares comments, typed attributes,
  // defaults and entities, and reports nothing: what the cache is for.
  detail::EnsureInitialized();
  detail::ErrorCollector errors;
  const detail::LoadScope scope(detail::CanonicalRoots({}), errors);
  for (const char* file : {"wml11.dtd", "wml12.dtd", "wml13.dtd"}) {
    SCOPED_TRACE(file);
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> ctxt(xmlNewParserCtxt(), &xmlFreeParserCtxt);
    xmlCtxtUseOptions(ctxt.get(), kParserOptions);
    const std::string path = std::filesystem::canonical(std::string(TELLMAR_TEST_INSTALL_DIR) + "/dtd/" + file);
    EXPECT_NE(detail::FindSubset(path, ctxt.get(), scope), nullptr);
  }
}

TEST(SubsetCache, TheBlanksOfTypedAttributesGoOnTheCachedRouteToo) {
  // The case above compares the routes; this one pins what both must give,
  // so that a cache that forgot the parser's table of typed attributes fails.
  detail::ForgetSubsets();
  for (int i = 0; i < 2; ++i) {
    const Reading r = Read(kWml11 + kBlanks, kParserOptions, true);
    EXPECT_NE(r.written.find("<card id=\"c1\" newcontext=\"true\" title=\"  keep  \">"), std::string::npos)
        << r.written;
    EXPECT_NE(r.written.find("<input name=\"n1\" type=\"text\" size=\"4\"/>"), std::string::npos) << r.written;
    EXPECT_NE(r.written.find("<go href=\" x \" method=\"post\"/>"), std::string::npos) << r.written;
    EXPECT_NE(r.written.find("a\xC2\xA0"
                             "b\xC2\xAD"
                             "c"),
              std::string::npos);
  }
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
  out << text;
}

// New words of the same length, with the time of the file put back: a parse
// that takes the DTD from the cache still has the old word. Gives the file's
// times from before.
struct stat RewriteKeepingTime(const std::string& dtd, const std::string& text) {
  struct stat before {};
  EXPECT_EQ(::stat(dtd.c_str(), &before), 0);
  WriteFile(dtd, text);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  EXPECT_EQ(::utimensat(AT_FDCWD, dtd.c_str(), times, 0), 0);
  return before;
}

TEST(SubsetCache, ParsesOnSeveralThreadsShareOneReading) {
  detail::SetSubsetCacheEnabled(false);
  const Reading fresh = Read(kWml13 + kBlanks, kParserOptions, true);
  detail::SetSubsetCacheEnabled(true);
  detail::ForgetSubsets();
  std::vector<std::vector<Reading>> got(4);
  std::vector<std::thread> threads;
  for (auto& readings : got) {
    threads.emplace_back([&readings] {
      for (int i = 0; i < 20; ++i) readings.push_back(Read(kWml13 + kBlanks, kParserOptions, true));
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& readings : got) {
    for (const Reading& r : readings) EXPECT_EQ(r, fresh);
  }
}

// The text of a deck that holds just the DTD's entity "word".
std::string Word() {
  auto doc = Document::Parse("<!DOCTYPE deck PUBLIC \"-//TELLMAR//DTD Cache Test//EN\" \"x\"><deck>&word;</deck>");
  EXPECT_TRUE(doc.ok()) << doc.status().message();
  return doc.ok() ? doc->Root().Text() : "";
}

TEST(SubsetCache, TheFileIsReadOnceAndAgainWhenItChanges) {
  const std::string folder = std::string(TELLMAR_TEST_TMP_DIR) + "/subset-cache";
  std::filesystem::create_directories(folder);
  const std::string dtd = folder + "/deck.dtd";
  std::ofstream(dtd) << "<!ENTITY word \"first\"><!ELEMENT deck ANY>";
  std::ofstream(folder + "/catalog.xml")
      << "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">"
         "<public publicId=\"-//TELLMAR//DTD Cache Test//EN\" uri=\"deck.dtd\"/></catalog>";
  ASSERT_TRUE(tellmar::xml::AddCatalog(folder + "/catalog.xml").ok());
  EXPECT_EQ(Word(), "first");

  const struct stat before = RewriteKeepingTime(dtd, "<!ENTITY word \"secnd\"><!ELEMENT deck ANY>");
  EXPECT_EQ(Word(), "first");
  detail::SetSubsetCacheEnabled(false);
  EXPECT_EQ(Word(), "secnd");
  detail::SetSubsetCacheEnabled(true);

  // A file changed since it was read is read again.
  const timespec later[2] = {before.st_atim, {before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec}};
  ASSERT_EQ(::utimensat(AT_FDCWD, dtd.c_str(), later, 0), 0);
  EXPECT_EQ(Word(), "secnd");
}

// Writes a catalogue in `folder` that maps `publicId` to `file` there, and
// adds it.
bool AddCatalogMapping(const std::string& folder, const std::string& publicId, const std::string& file) {
  WriteFile(folder + "/catalog.xml",
            "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\"><public publicId=\"" + publicId +
                "\" uri=\"" + file + "\"/></catalog>");
  return tellmar::xml::AddCatalog(folder + "/catalog.xml").ok();
}

// The text of a deck of the DTD `publicId` that holds just its entity "word".
std::string WordOf(const std::string& publicId) {
  auto doc = Document::Parse("<!DOCTYPE deck PUBLIC \"" + publicId + "\" \"x\"><deck>&word;</deck>");
  return doc.ok() ? doc->Root().Text() : "not parsed: " + doc.status().message();
}

// A module with a copy of the layer, loaded after this copy first parsed,
// puts its entity loader over this copy's: a parse here still resolves
// through this copy's catalogues and takes its DTD from this copy's cache.
TEST(SubsetCache, AModuleWithACopyOfTheLayerLeavesThisCopysParsesTheirOwn) {
  const std::string folder = std::string(TELLMAR_TEST_TMP_DIR) + "/subset-cache-copies";
  std::filesystem::create_directories(folder);
  const std::string dtd = folder + "/copies.dtd";
  WriteFile(dtd, "<!ENTITY word \"first\"><!ELEMENT deck ANY>");
  ASSERT_TRUE(AddCatalogMapping(folder, "-//TELLMAR//DTD Copies Test//EN", "copies.dtd"));
  const auto word = [] { return WordOf("-//TELLMAR//DTD Copies Test//EN"); };
  EXPECT_EQ(word(), "first");

  void* module = dlopen(XML_SECOND_COPY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  const auto start = reinterpret_cast<int (*)()>(dlsym(module, "TellmarXmlSecondCopy"));
  ASSERT_NE(start, nullptr);
  ASSERT_EQ(start(), 1);
  // Only this copy's cache still has the old word.
  (void)RewriteKeepingTime(dtd, "<!ENTITY word \"secnd\"><!ELEMENT deck ANY>");
  EXPECT_EQ(word(), "first");
  // The module's own parses still work, through its own set-up.
  EXPECT_EQ(start(), 1);
  // The module stays loaded: its loader stays over this copy's.
}

// The layer's own entry points, each through both routes.
struct Outcome {
  bool ok = false;
  std::string reason;
  int line = 0;
  std::string xml;
  std::vector<std::string> validation;
  bool operator==(const Outcome&) const = default;
};

Outcome ParseThroughTheLayer(const std::string& text, bool bytes, const tellmar::xml::ParseOptions& options = {}) {
  Outcome o;
  ParseError error;
  auto doc = bytes ? Document::ParseBytes(text, options, &error) : Document::Parse(text, options, &error);
  o.ok = doc.ok();
  o.reason = error.reason;
  o.line = error.line;
  if (!doc.ok()) return o;
  o.xml = doc->Xml();
  std::vector<ParseError> errors;
  if (!doc->Validate(nullptr, &errors).ok()) {
    for (const auto& e : errors) o.validation.push_back(std::to_string(e.line) + " " + e.reason);
  }
  return o;
}

struct SaxEvents : tellmar::xml::SaxContentHandler, tellmar::xml::SaxErrorHandler {
  std::vector<std::string> events;
  bool StartElement(std::string_view, std::string_view, std::string_view name,
                    std::span<const tellmar::xml::SaxAttribute> attributes) override {
    std::string e = "<" + std::string(name);
    for (const auto& a : attributes) e += " " + std::string(a.qualifiedName) + "=[" + std::string(a.value) + "]";
    events.push_back(e + ">");
    return true;
  }
  bool Characters(std::string_view text) override {
    events.push_back("text [" + std::string(text) + "]");
    return true;
  }
  bool SkippedEntity(std::string_view name) override {
    events.push_back("skipped " + std::string(name));
    return true;
  }
  bool Report(const SaxDiagnostic& d) override {
    events.push_back("diagnostic " + std::to_string(static_cast<int>(d.level)) + " " + std::to_string(d.line) + " " +
                     d.message);
    return true;
  }
};

std::vector<std::string> ReadEvents(const std::string& text, const tellmar::xml::SaxOptions& options = {}) {
  SaxEvents events;
  SaxReader reader;
  reader.SetContentHandler(&events);
  reader.SetErrorHandler(&events);
  const auto status = reader.Parse(text, options);
  events.events.push_back(status.ok() ? "ok" : "failed: " + status.message());
  return events.events;
}

TEST(SubsetCache, ParsesValidationAndEventsOfTheLayerAreTheSameOnBothRoutes) {
  for (const Page& page : Pages()) {
    SCOPED_TRACE(page.what);
    for (bool bytes : {false, true}) {
      const auto o = ThreeWays([&] { return ParseThroughTheLayer(page.text, bytes); });
      EXPECT_EQ(o[0], o[1]);
      EXPECT_EQ(o[0], o[2]);
    }
    const auto e = ThreeWays([&] { return ReadEvents(page.text); });
    EXPECT_EQ(e[0], e[1]);
    EXPECT_EQ(e[0], e[2]);
  }
}

// The event reader told to declare only the elements the bytes name gives
// the events and diagnostics of the whole DTD read from its file, and
// declares no more than those.
TEST(SubsetCache, TheEventReaderDeclaringNamedElementsOnlyReadsAsTheWholeDtd) {
  // Bytes whose names cannot be read off them declare the whole DTD.
  std::string utf16 = "\xFF\xFE";
  for (const char c : kWml11 + "<wml><card><p>x&nbsp;<q/></p></card></wml>") utf16 += std::string{c, '\0'};
  std::vector<Page> pages = Pages();
  pages.push_back({"UTF-16", utf16});
  pages.push_back({"an entity in an attribute, a name only in a comment",
                   kWml11 + "<wml><!-- <select> --><card title='a&shy;b'><p>&lt;option&gt;</p></card></wml>"});
  tellmar::xml::SaxOptions some;
  some.declareNamedElementsOnly = true;
  for (const Page& page : pages) {
    SCOPED_TRACE(page.what);
    const auto e = ThreeWays([&] { return ReadEvents(page.text, some); });
    EXPECT_EQ(e[0], e[1]);
    EXPECT_EQ(e[0], e[2]);
  }

  // Validated, as the document parses are: a name misread would leave its
  // element undeclared.
  tellmar::xml::ParseOptions named;
  named.declareNamedElementsOnly = true;
  const auto o = ThreeWays([&] { return ParseThroughTheLayer(utf16, true, named); });
  EXPECT_EQ(o[0], o[1]);
  EXPECT_EQ(o[0], o[2]);

  (void)ReadEvents(kWml11 + "<wml/>", some);
  const std::size_t before = detail::ElementsDeclared();
  EXPECT_EQ(ReadEvents(kWml11 + "<wml><card><p>x</p></card></wml>", some).back(), "ok");
  EXPECT_EQ(detail::ElementsDeclared() - before, 0u) << "the DTD's own tables are shared, nothing copied";
}

// A card parsed again on its own declares from the cached DTD only the
// elements its text names: what it parses, and whether it is taken, are
// those of the whole DTD read from its file.
TEST(SubsetCache, ACardParsedAgainIsTakenAsWithTheWholeDtd) {
  const std::string deck = kWml11 +
                           "<wml>\n<card id='a' title='One'><p>Hello&nbsp;<b>bold</b></p></card>\n"
                           "<card id='b'><p>Pick <select name='s'><option value='1'>One</option></select></p></card>\n"
                           "<card id='c'><p>Third</p></card>\n</wml>";
  const auto edit = [&](const std::string& from, const std::string& to) {
    std::string text = deck;
    return text.replace(text.find(from), from.size(), to);
  };
  const struct {
    const char* what;
    std::string after;
  } edits[] = {
      {"a character typed", edit("Hello", "Helloo")},
      {"an element the card did not have", edit("Third", "Th<i>ir</i>d<br/>")},
      {"an entity typed", edit("Third", "Third&shy;")},
      {"a typed attribute with blanks", edit("<card id='c'>", "<card id='c' newcontext=' true '>")},
      {"a field put in", edit("Third", "<input name='n' type='text'/>")},
      {"an element the DTD does not know", edit("Third", "<q>Third</q>")},
      {"an element where it may not stand", edit("<p>Third</p>", "<option>Third</option>")},
      {"an attribute value out of its list", edit("<p>Third", "<p align='middle'>Third")},
      {"an attribute an element does not have", edit("<p>Third", "<p name='x'>Third")},
      {"a select emptied", edit("<option value='1'>One</option>", "")},
      {"an id another card has", edit("<card id='c'>", "<card id='a'>")},
  };
  tellmar::xml::ParseOptions options;
  for (const auto& e : edits) {
    SCOPED_TRACE(e.what);
    std::string taken[2], written[2];
    for (const bool cached : {true, false}) {
      detail::SetSubsetCacheEnabled(cached);
      auto doc = Document::Parse(deck, options);
      ASSERT_TRUE(doc.ok());
      taken[cached] = doc->ReparseChange(deck, e.after, true, options) ? "taken" : "refused";
      written[cached] = doc->Xml();
    }
    detail::SetSubsetCacheEnabled(true);
    EXPECT_EQ(taken[1], taken[0]);
    EXPECT_EQ(written[1], written[0]);
  }

  // The part has the whole DTD, in the very tables the whole page has:
  // nothing is copied for it.
  auto whole = Document::Parse(deck, options);
  ASSERT_TRUE(whole.ok());
  options.declareNamedElementsOnly = true;
  const std::size_t before = detail::ElementsDeclared();
  auto part = Document::Parse(kWml11 + "<wml><card><p>x</p></card></wml>", options);
  ASSERT_TRUE(part.ok());
  EXPECT_EQ(detail::ElementsDeclared(), before);
  const xmlDtdPtr dtd = detail::Access::State(*part)->doc->extSubset;
  ASSERT_NE(dtd, nullptr);
  EXPECT_EQ(dtd->elements, detail::Access::State(*whole)->doc->extSubset->elements);
  EXPECT_NE(xmlGetDtdElementDesc(dtd, BAD_CAST "select"), nullptr);
  EXPECT_NE(xmlGetDtdAttrDesc(dtd, BAD_CAST "go", BAD_CAST "href"), nullptr);
}

// Once a DTD of the catalogues is cached, a parse neither copies its
// declarations nor resolves its path again, nor has libxml2 build its URL:
// one stat tells the file is unchanged.
TEST(SubsetCache, ALaterParseCopiesNothingAndResolvesNoPath) {
  detail::ForgetSubsets();
  const std::string page = kWml11 + "<wml><card id='a'><p>x&nbsp;<b>y</b></p></card></wml>";
  const auto parseEachWay = [&] {
    for (const bool bytes : {false, true}) {
      const Outcome o = ParseThroughTheLayer(page, bytes);
      EXPECT_TRUE(o.ok && o.validation.empty()) << o.reason;
    }
    EXPECT_EQ(ReadEvents(page).back(), "ok");
  };
  parseEachWay();  // each with options of its own: each fills the cache
  const std::size_t elements = detail::ElementsDeclared();
  const std::size_t paths = detail::SubsetPathsResolved();
  const std::size_t special = detail::SpecialTablesBuilt();
  const std::size_t loads = detail::SubsetLoadsAsked();
  parseEachWay();
  EXPECT_EQ(detail::ElementsDeclared(), elements);
  EXPECT_EQ(detail::SubsetPathsResolved(), paths);
  EXPECT_EQ(detail::SubsetLoadsAsked(), loads)
      << "found under the page's own identifiers, before libxml2 resolves them";
  EXPECT_EQ(detail::SpecialTablesBuilt(), special) << "the parser's table of normalised attributes is the cache's";
}

// The tables a document shares stay while it lives: after the cache has let
// go of them and another document sharing them is gone, it still validates
// as it did.
TEST(SubsetCache, ADocumentKeepsTheTablesItShares) {
  const std::string invalid = kWml11 + "<wml>\n<card id='a'><p align='middle'><q/></p></card>\n<card id='a'/></wml>";
  detail::SetSubsetCacheEnabled(false);
  const Outcome fresh = ParseThroughTheLayer(invalid, false);
  detail::SetSubsetCacheEnabled(true);
  ASSERT_FALSE(fresh.validation.empty());
  (void)Document::Parse(invalid);
  auto kept = Document::Parse(invalid);
  ASSERT_TRUE(kept.ok());
  detail::ForgetSubsets();
  { auto other = Document::Parse(invalid); }
  std::vector<ParseError> errors;
  EXPECT_FALSE(kept->Validate(nullptr, &errors).ok());
  std::vector<std::string> validation;
  for (const auto& e : errors) validation.push_back(std::to_string(e.line) + " " + e.reason);
  EXPECT_EQ(validation, fresh.validation);
}

// The catalogue maps the DTD to a link: pointed at another file, the link
// gives that file's declarations from the next parse on, with no stamp of
// the first file changed.
TEST(SubsetCache, ALinkPointedElsewhereIsFollowed) {
  const std::string folder = std::string(TELLMAR_TEST_TMP_DIR) + "/subset-cache-link";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  WriteFile(folder + "/first.dtd", "<!ENTITY word \"first\"><!ELEMENT deck ANY>");
  WriteFile(folder + "/second.dtd", "<!ENTITY word \"secnd\"><!ELEMENT deck ANY>");
  std::filesystem::create_symlink("first.dtd", folder + "/link.dtd");
  ASSERT_TRUE(AddCatalogMapping(folder, "-//TELLMAR//DTD Link Test//EN", "link.dtd"));
  const auto word = [] { return WordOf("-//TELLMAR//DTD Link Test//EN"); };
  EXPECT_EQ(word(), "first");
  EXPECT_EQ(word(), "first");
  std::filesystem::remove(folder + "/link.dtd");
  std::filesystem::create_symlink("second.dtd", folder + "/link.dtd");
  EXPECT_EQ(word(), "secnd");
}

}  // namespace
