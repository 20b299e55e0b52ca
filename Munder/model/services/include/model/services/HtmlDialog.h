// The modal HTML dialog that tools open: a page at a URL with a small script bridge.
#pragma once

#include <string>

/// Shows the HTML page at a URL in a modal dialog. The page's script sees
/// `window.external` with `dialogArguments` (a copy of the argument),
/// `dialogReturnValue` (what it puts there is copied back) and `Close()`.
/// Values cross as JSON texts, which is what the page's script deals in; the
/// caller converts its own values.
class IHtmlDialogRunner {
 public:
  virtual ~IHtmlDialogRunner() = default;
  /// `argument` is the dialog's argument, or nullptr to leave dialogArguments
  /// unset; `returnValue`, when not nullptr, receives the value the page put
  /// in dialogReturnValue (left as it was when the page put none). Returns
  /// how the dialog ended (IDOK or IDCANCEL).
  virtual int RunHtmlDialog(const std::string& url, const std::string* argument, std::string* returnValue) = 0;
};
