// HTML dialogs over the main window through the page-viewer module.
#include "shell/wx/HtmlDialogRunner.h"

#include <wx/app.h>
#include <wx/window.h>

#include "shell/wx/PageViewer.h"
#include "ui/Prompter.h"

// Hands the dialog to the page viewer over the application's top window, with an empty root list
// when roots_ is unset; if no viewer loads, the user has already seen the message and an empty
// result returns.
HtmlDialogEnd CWxHtmlDialogRunner::RunHtmlDialog(const std::string& url, const std::string* argument,
                                                 std::string* returnValue) {
  IPageViewer* viewer = PageViewerOrMessage();
  if (!viewer) return {};
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  return viewer->RunHtmlDialog(parent, url, roots_ ? roots_() : std::vector<std::string>{}, argument, returnValue);
}
