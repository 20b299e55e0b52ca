// Pretty-printing a project file's text through the installed style sheet.
#pragma once

#include <string>

#include "base/Result.h"

/// Runs the style sheet at `sheetPath` over the XML text `xml` and returns
/// the result as the bytes of a file (as the sheet's xsl:output says). The
/// sheet may read nothing over the network and write nothing. Fails when the
/// sheet cannot be loaded, the text does not parse or the transform fails.
tellmar::Result<std::string> PrettyPrintXml(const std::string& sheetPath, const std::string& xml);
