// The modal HTML dialog that tools open: a page at a URL with a small script bridge.
#pragma once

#include <string>

#include "ui/Prompter.h"

/// How an HTML dialog went.
struct HtmlDialogEnd {
  int button = IDCANCEL;      ///< IDOK or IDCANCEL
  bool pageLoaded = false;    ///< the page itself was shown, not the error page (nor nothing)
  bool closedByUser = false;  ///< the user closed the dialog's window (its close button, the desktop's close)
};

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
  /// how the dialog went.
  virtual HtmlDialogEnd RunHtmlDialog(const std::string& url, const std::string* argument,
                                      std::string* returnValue) = 0;
};
