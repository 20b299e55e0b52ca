// The web pages of the program (the splash and news window, the HTML dialogs of tools) come from a module of
// their own, loaded when first shown: the web engine and its hundred libraries stay off the start-up path.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Result.h"
#include "model/services/HtmlDialog.h"

class wxWindow;

/// The splash or news page made inside the news window, loaded and measured.
struct NewsPageView {
  wxWindow* view = nullptr;  ///< the page's view, a child of the window given
  bool loaded = false;       ///< the page loaded in time
  bool measured = false;     ///< its size below was read from it
  int scrollWidth = 0, scrollHeight = 0;
  /// The content of the page's first META named exactly "FORMAT", when it has one.
  std::optional<std::string> formatContent;
};

/// What the module does; the program's side only ever holds the module's one object.
class IPageViewer {
 public:
  /// Makes a view of the splash or news page file inside `parent`, at its
  /// size, and returns once the page has loaded (or could not).
  virtual NewsPageView LoadNewsPage(wxWindow* parent, const std::string& pageFile) = 0;
  /// Runs an HTML dialog over `parent` (see `IHtmlDialogRunner`).
  virtual HtmlDialogEnd RunHtmlDialog(wxWindow* parent, const std::string& url, const std::vector<std::string>& roots,
                                      const std::string* argument, std::string* result) = 0;

 protected:
  ~IPageViewer() = default;
};

/// The module's file in the install folder (a library's name: the start-up's search for servers passes it by) and
/// the one name it exports.
inline constexpr char kPageViewerModule[] = "libtellmar_pageview.so";
inline constexpr char kPageViewerEntry[] = "TellmarPageViewer";
using PageViewerEntry = IPageViewer* (*)();

/// True when the module is in the install folder (or already loaded); it is not loaded here.
bool IsPageViewerAvailable();

/// The viewer of the module `file`, loaded now; the error names the file and why it did not load.
tellmar::Result<IPageViewer*> LoadPageViewerFrom(const std::string& file);

/// The viewer of the install folder's module, loaded on the first call that succeeds and kept.
tellmar::Result<IPageViewer*> LoadPageViewer();

/// `LoadPageViewer`, telling the user why when it fails; nullptr then.
IPageViewer* PageViewerOrMessage();
