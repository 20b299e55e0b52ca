// Our HTML flavour and the data objects that carry text and HTML over the clipboard and drags.
#pragma once

#include <wx/dataobj.h>

#include <optional>
#include <string>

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

}  // namespace tellmar::htmledit
