// The page-viewer module's one export: the news window and the HTML dialogs on the web view.
#include <wx/window.h>

#include "shell/wx/HtmlDialog.h"
#include "shell/wx/NewsPage.h"
#include "shell/wx/PageViewer.h"
#include "ui/Prompter.h"

namespace {

// Hands page-viewer calls on to the web view code and turns a finished dialog into an
// HtmlDialogEnd. It holds no state, so one instance serves all callers.
class CPageViewer final : public IPageViewer {
 public:
  NewsPageView LoadNewsPage(wxWindow* parent, const std::string& pageFile) override {
    // The leading :: picks the free function; without it the method would call itself.
    return ::LoadNewsPage(parent, pageFile);
  }

  HtmlDialogEnd RunHtmlDialog(wxWindow* parent, const std::string& url, const std::vector<std::string>& roots,
                              const std::string* argument, std::string* result) override {
    CHtmlDialog dialog(parent, url, roots, argument, result);
    HtmlDialogEnd end;
    // When Prepare gives false the dialog is not shown, and button keeps its default.
    if (dialog.Prepare()) end.button = dialog.ShowModal() == wxID_OK ? IDOK : IDCANCEL;
    end.pageLoaded = dialog.PageLoaded();
    end.closedByUser = dialog.ClosedByUser();
    return end;
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) IPageViewer* TellmarPageViewer() {
  static CPageViewer viewer;
  return &viewer;
}
