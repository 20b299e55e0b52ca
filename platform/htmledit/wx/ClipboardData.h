// Our HTML flavour and the data objects that carry text and HTML over the clipboard and drags.
#pragma once

#include <wx/dataobj.h>

#include <optional>
#include <string>
#include <vector>

namespace tellmar::htmledit {

/// The private clipboard format of our own HTML (what our Copy writes).
const wxDataFormat& OwnHtmlFormat();

/// A data object with plain text and, when given, our HTML.
wxDataObject* MakeTransferObject(const std::string& text, const std::string& html);

/// Puts plain text and our HTML on the system clipboard.
void WriteClipboard(const std::string& text, const std::string& html);

/// Reads the system clipboard: its plain text, or our HTML.
std::optional<std::string> ReadClipboardText();
std::optional<std::string> ReadClipboardHtml();
/// The paths of the files on the clipboard (UTF-8); none when it holds no files.
std::vector<std::string> ReadClipboardFiles();

}  // namespace tellmar::htmledit
