// Pretty-printing a project file's text through the installed style sheet.
#include "ProjectPrettyPrint.h"

#include "xml/Document.h"
#include "xml/StyleSheet.h"

using tellmar::ErrorKind;
using tellmar::Status;
using tellmar::xml::Document;
using tellmar::xml::StyleSheet;

// Compiles the sheet before parsing the text, so a bad sheet is reported first. Callers can tell
// the failures apart by kind: NotFound for a sheet that cannot be read or parsed as XML, Parse for
// an invalid sheet or project text, and Invalid for a failed transform. No partial output is
// returned.
tellmar::Result<std::string> PrettyPrintXml(const std::string& sheetPath, const std::string& xml) {
  auto sheetDoc = Document::ParseFile(sheetPath);
  if (!sheetDoc.ok()) return Status::Error(ErrorKind::NotFound, "Cannot load the style sheet " + sheetPath);
  auto sheet = StyleSheet::Compile(*sheetDoc);
  if (!sheet.ok()) return Status::Error(ErrorKind::Parse, "The style sheet " + sheetPath + " is not valid");
  tellmar::xml::ParseOptions options;
  options.preserveWhiteSpace = true;  // the sheet decides what blank text becomes
  options.baseUrl = "project.zpj";
  auto source = Document::Parse(xml, options);
  if (!source.ok()) return Status::Error(ErrorKind::Parse, "The project text does not parse");
  auto printed = sheet->ApplyToBytes(*source, {});
  if (!printed.ok()) return Status::Error(ErrorKind::Invalid, "The style sheet " + sheetPath + " failed");
  return printed;
}
