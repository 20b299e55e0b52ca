// The HTML dialog without its window: which pages it opens, the page's window.external and the texts it shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The local file a dialog URL names, when it lies inside one of `roots`
/// (the install folder and the project folder): "file:" URLs and absolute
/// paths only, resolved through links and "..". Nothing for any other URL.
std::optional<std::string> HtmlDialogPagePath(std::string_view url, const std::vector<std::string>& roots);

/// The page shown when the dialog's page cannot be loaded; the URL is escaped.
std::string HtmlDialogErrorPage(std::string_view url);

/// The dialog's caption for the page's title: "Munder" when it has none.
std::string HtmlDialogCaption(std::string_view title);

/// The name of the script message channel the page's script posts to.
inline constexpr char kHtmlDialogChannel[] = "tellmarDialog";

/// The script run in the page before its own: window.external with
/// dialogArguments (the JSON `argumentJson`, undefined when null),
/// dialogReturnValue (each assignment is posted) and Close().
std::string HtmlDialogBridgeScript(const std::string* argumentJson);

/// The external object's state on the program's side: the caller's result
/// and whether the page asked to close.
class CHtmlDlgExternal {
 public:
  explicit CHtmlDlgExternal(std::string* result) : result_(result) {}
  /// One message of the page's script: "R" and the JSON of a value given to
  /// dialogReturnValue, or "C" for Close(). Anything else is ignored.
  void OnMessage(std::string_view message);
  bool CloseRequested() const { return closeRequested_; }

 private:
  std::string* result_;
  bool closeRequested_ = false;
};
