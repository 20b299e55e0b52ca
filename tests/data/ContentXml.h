// libxml2 and libxslt helpers for checking the content files of the install folder.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/xsltInternals.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tellmar::test {

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

struct SheetFree {
  void operator()(xsltStylesheet* sheet) const { xsltFreeStylesheet(sheet); }
};
using SheetPtr = std::unique_ptr<xsltStylesheet, SheetFree>;

/// A path under the install folder the build staged ($TELLMAR_INSTALL_DIR).
std::string InstallPath(const std::string& relative = "");
/// A path under this folder's fixtures.
std::string FixturePath(const std::string& relative);
/// The files of a fixture folder, sorted by name.
std::vector<std::string> FixtureFiles(const std::string& folder);

std::string ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const std::string& text);

/// An attribute's value, or none when the element lacks it.
std::optional<std::string> Attribute(xmlNode* element, const char* name);
/// The text content of a node (all its text, as the DOM gives it).
std::string TextOf(xmlNode* node);

/// Makes libxml2 resolve document types through the installed catalog alone,
/// as the program does. Call before parsing pages.
void UseInstalledCatalog();

/// How pages are parsed: no network, DTD read, entities replaced, and no DTD
/// attribute defaulting.
inline constexpr int kPageOptions = XML_PARSE_NONET | XML_PARSE_DTDLOAD | XML_PARSE_NOENT;

struct Parsed {
  XmlDocPtr doc;
  bool ok = false;     // well-formed, and valid when validation was asked for
  std::string errors;  // every message the parser gave, one a line
};

/// Parses a file or a text as a page; with `validate`, also against its DOCTYPE.
Parsed ParseFile(const std::string& path, bool validate);
Parsed ParseText(const std::string& text, bool validate);

/// Canonical XML (C14N 1.0, comments kept): equal texts mean equal trees.
std::string Canonical(xmlDoc* doc);

/// Removes every text node that holds only white space, as the program's
/// loader does for settings and project files.
void DropBlankText(xmlNode* node);

/// Compiles a style sheet. With `doctypeSystem`, its xsl:output is first
/// pointed at that DTD, as the program's DTD switching does.
SheetPtr LoadSheet(const std::string& path, const std::string& doctypeSystem = "");

/// Runs a sheet with string parameters (passed as literals, never as XPath)
/// and gives the serialised result; empty when the transform fails.
std::string RunSheet(xsltStylesheet* sheet, xmlDoc* source, const std::map<std::string, std::string>& params = {});

}  // namespace tellmar::test
