// The program's HTML dialogs: run by the page-viewer module, loaded when a tool first shows one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/services/HtmlDialog.h"

/// IHtmlDialogRunner of the program: dialogs over the main window, pages
/// from the folders `roots` names at the time of each call. When the viewer
/// cannot be loaded the user is told why and the dialog counts as cancelled.
class CWxHtmlDialogRunner : public IHtmlDialogRunner {
 public:
  explicit CWxHtmlDialogRunner(std::function<std::vector<std::string>()> roots) : roots_(std::move(roots)) {}
  HtmlDialogEnd RunHtmlDialog(const std::string& url, const std::string* argument, std::string* returnValue) override;

 private:
  std::function<std::vector<std::string>()> roots_;
};
