// The HTML dialog's page policy, its error page and caption, and the script bridge behind window.external.
#include "shell/HtmlDialogBridge.h"

#include <cstdio>
#include <filesystem>

#include "com/Variant.h"
#include "com/VariantJson.h"
#include "net/Url.h"
#include "xml/Escape.h"

namespace {

// A JavaScript string literal of `text` that no page text can end early.
std::string JsString(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      // A quote or backslash gets a backslash in front, so it cannot close the literal or swallow
      // its closing quote.
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == '<' || c == '>' || c == 0x7F) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Compares whole path components, not characters: the root /a/b holds /a/b/c but not /a/bc.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing slash
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> HtmlDialogPagePath(std::string_view url, const std::vector<std::string>& roots) {
  const std::string scheme = tellmar::net::UrlScheme(url);
  if (!scheme.empty() && scheme != "file") return std::nullopt;
  const std::optional<std::string> local = tellmar::net::LocalPathFromUrl(url);
  if (!local || local->empty() || local->front() != '/') return std::nullopt;
  std::error_code ec;
  // Links and ".." are resolved before the comparison, so a link inside a root that points
  // elsewhere is judged by its destination.
  const std::filesystem::path page = std::filesystem::weakly_canonical(*local, ec);
  if (ec) return std::nullopt;
  for (const std::string& root : roots) {
    if (root.empty()) continue;
    const std::filesystem::path base = std::filesystem::weakly_canonical(root, ec);
    // A root that cannot be resolved is skipped and the next one is tried. The caller gets the
    // resolved path, not the one in the URL.
    if (!ec && Inside(page, base)) return page.string();
  }
  return std::nullopt;
}

std::string HtmlDialogErrorPage(std::string_view url) {
  return "<HTML><BODY STYLE='background: ButtonFace; color: ButtonText; font: message-box; white-space: nowrap'>"
         "Error loading HTML resource:<BR><BR><STRONG>" +
         tellmar::xml::Escaped(url, tellmar::xml::EscapeMode::AnyQuote) + "</STRONG></BODY></HTML>";
}

std::string HtmlDialogCaption(std::string_view title) {
  return title.empty() ? std::string("Munder") : std::string(title);
}

std::string HtmlDialogBridgeScript(const std::string* argumentJson) {
  const std::string channel = kHtmlDialogChannel;
  std::string args = "undefined";
  if (argumentJson) {
    // Only a JSON value crosses; anything else reaches the page as empty.
    tellmar::com::Variant probe;
    const bool valid = SUCCEEDED(tellmar::com::VariantFromJson(*argumentJson, probe.Out()));
    // The JSON travels as a string literal and is parsed in the page: {"a":1} becomes
    // JSON.parse("{\"a\":1}").
    args = valid ? "JSON.parse(" + JsString(*argumentJson) + ")" : "undefined";
  }
  // Messages are "C" for close and "R" followed by JSON for a result. JSON.stringify gives
  // undefined for undefined, which is sent as null.
  return "(function(){\n"
         "  var post = function(m){\n"
         "    var c = window." +
         channel + " || (window.webkit && window.webkit.messageHandlers." + channel +
         ");\n"
         "    if (c) c.postMessage(m);\n"
         "  };\n"
         "  var args = " +
         args +
         ";\n"
         "  var ext = {\n"
         "    get dialogArguments(){ return args; },\n"
         "    set dialogReturnValue(v){ var j = JSON.stringify(v); post('R' + (j === undefined ? 'null' : j)); },\n"
         "    Close: function(){ post('C'); }\n"
         "  };\n"
         "  Object.defineProperty(window, 'external', {value: ext, configurable: true});\n"
         "})();\n";
}

// Close only raises a flag and leaves the result alone. Of several results, the last one stays.
void CHtmlDlgExternal::OnMessage(std::string_view message) {
  if (message == "C") {
    closeRequested_ = true;
  } else if (!message.empty() && message.front() == 'R') {
    if (result_) *result_ = std::string(message.substr(1));
  }
}
