// The find sheet's logic without its window: requests, the view searched, the project search, recent searches.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/WinTypes.h"
#include "model/project/ProjectSearch.h"

class CMunderDoc;
class CZorvekEditView;
class IEditView;
class IUserProfile;

/// The ten most recent search texts, kept in the user profile's section
/// "Recent Searches" as "Recent Search0" (the newest) to "Recent Search9".
class CRecentSearches {
 public:
  static constexpr int kCount = 10;

  explicit CRecentSearches(IUserProfile& profile) : profile_(profile) {}

  /// The stored entries 0 to 9, empty ones included.
  std::vector<std::string> Entries() const;
  /// A non-empty text not yet in the list (exact comparison) becomes entry
  /// 0, the others move down one and the tenth is dropped; a text already in
  /// the list stays where it is.
  void Add(const std::string& text);
  /// The find box's list: the non-empty entries in order, with the one equal
  /// to `current` put first.
  std::vector<std::string> ComboEntries(const std::string& current) const;

 private:
  IUserProfile& profile_;
};

/// The button of the Find and Replace pages that runs a search.
enum class FindAction { FindNext, Replace, ReplaceAll };

/// The request of the Find and Replace pages.
CSearchRequest MakeFindRequest(const std::string& findText, const std::string& replaceText, bool wholeWord,
                               bool matchCase, FindAction action);

/// The Find in Project page's scope list.
enum class ProjectScope { CurrentDeviceNode = 0, CurrentProject = 1, Resources = 2 };

/// The Find in Project page's request. The current device node is searched
/// only while one is named (`deviceNodeShown`), else the whole project.
CSearchRequest MakeProjectRequest(const std::string& findText, bool wholeWord, bool matchCase, ProjectScope scope,
                                  bool deviceNodeShown, bool markup);

/// The view of `doc` a Find or Replace goes to: its source view when the
/// sheet was opened from one and that view is shown, else its design view.
/// A hidden source view holds stale text, so it is never searched. Null
/// when the page has no such view.
CZorvekEditView* PickSearchView(CMunderDoc* doc, bool fromSourceView);

/// The scope label: the selected device node's name, the project's name, or "Resources".
std::string ProjectScopeLabel(ProjectScope scope);

/// The result list's order for a column (0 the image column: kind, then
/// project path; 1 "Project Path"; 2 "Context"), texts compared byte by byte;
/// negative, zero or positive.
int CompareFindResults(const CFindResult& a, const CFindResult& b, int column);

/// The find sheet without its window: what the main frame, the three pages
/// and the result list ask of it. One per sheet.
class CFindReplaceModel {
 public:
  /// `view`: the view that opened the sheet (null for a project search).
  explicit CFindReplaceModel(const IEditView* view);

  bool IsFromSourceView() const { return fromSourceView_; }

  /// Find Next, Replace or Replace All on the active page window. Nothing
  /// for an empty text or no page window. FALSE when nothing was searched
  /// or found.
  BOOL RunFind(const CSearchRequest& request);
  /// The Project Explorer's search; the records found (none for an empty
  /// text, no explorer or nothing found).
  std::vector<std::unique_ptr<CFindResult>> RunProjectSearch(const CSearchRequest& request);
  /// A double-clicked result: its page opens, and a hit in the mark-up
  /// shows the page window's source view. FALSE when the page did not open.
  BOOL OpenResult(const CFindResult& result);

 private:
  bool fromSourceView_ = false;
};
