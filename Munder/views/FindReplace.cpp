// The find sheet's logic: requests, the view searched, the project search and its results, the recent searches.
#include "views/FindReplace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/page/MunderDoc.h"
#include "model/project/ProjectExplorer.h"
#include "model/project/ProjectTree.h"
#include "model/services/MainFrame.h"
#include "model/services/ShellServices.h"
#include "model/services/UserProfile.h"
#include "views/SourceView.h"
#include "views/ZorvekEditView.h"

namespace {

constexpr const char* kRecentSection = "Recent Searches";

// Slot 0, "Recent Search0", holds the newest text, and higher numbers hold older ones.
std::string RecentEntryName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "Recent Search%d", index);
  return name;
}

// Orders by bytes, not by locale, so upper case sorts before lower case. When one text begins the
// other, the shorter comes first: "ab" before "abc". Only the sign of the result has meaning.
int CompareText(const std::string& a, const std::string& b) {
  const int order = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (order != 0) return order;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

// The result has kCount entries, with an empty string for an unset slot, so that an index here is
// also the slot number. Add relies on that.
std::vector<std::string> CRecentSearches::Entries() const {
  std::vector<std::string> entries;
  for (int i = 0; i < kCount; ++i) entries.push_back(profile_.GetProfileString(kRecentSection, RecentEntryName(i), ""));
  return entries;
}

void CRecentSearches::Add(const std::string& text) {
  if (text.empty()) return;
  const std::vector<std::string> entries = Entries();
  // A text already stored, compared with case, stays in its slot; searching for it again does not
  // make it the newest.
  if (std::find(entries.begin(), entries.end(), text) != entries.end()) return;
  // Moves each text one slot up, and the one in the last slot drops out. The values come from the
  // copy read above, so a slot already overwritten does no harm.
  for (int i = kCount - 1; i > 0; --i) {
    // Skips a slot that is empty and would stay empty. With "b" and "a" stored, adding "c" writes
    // "a" to slot 2, "b" to slot 1 and "c" to slot 0, and leaves the later slots alone.
    if (!entries[i - 1].empty() || !entries[i].empty()) {
      (void)profile_.WriteProfileString(kRecentSection, RecentEntryName(i), entries[i - 1]);
    }
  }
  (void)profile_.WriteProfileString(kRecentSection, RecentEntryName(0), text);
}

// Leaves out empty slots and moves the current text to the front, with the others in their stored
// order. A current text that is not stored is not added.
std::vector<std::string> CRecentSearches::ComboEntries(const std::string& current) const {
  std::vector<std::string> combo;
  for (const std::string& entry : Entries()) {
    if (entry.empty()) continue;
    if (entry == current) {
      combo.insert(combo.begin(), entry);
    } else {
      combo.push_back(entry);
    }
  }
  return combo;
}

CSearchRequest MakeFindRequest(const std::string& findText, const std::string& replaceText, bool wholeWord,
                               bool matchCase, FindAction action) {
  CSearchRequest request;
  request.findText = findText;
  // A plain find carries no replacement text and neither replace flag, whatever the caller passed.
  if (action != FindAction::FindNext) request.replaceText = replaceText;
  if (wholeWord) request.flags |= SEARCH_WHOLE_WORD;
  if (matchCase) request.flags |= SEARCH_MATCH_CASE;
  if (action == FindAction::Replace) request.flags |= SEARCH_REPLACE;
  if (action == FindAction::ReplaceAll) request.flags |= SEARCH_REPLACE_ALL;
  return request;
}

CSearchRequest MakeProjectRequest(const std::string& findText, bool wholeWord, bool matchCase, ProjectScope scope,
                                  bool deviceNodeShown, bool markup) {
  // Built as a plain find, so a project search never asks for a replacement.
  CSearchRequest request = MakeFindRequest(findText, std::string(), wholeWord, matchCase, FindAction::FindNext);
  switch (scope) {
    // Without a device node shown there is nothing to narrow the search to, so it covers the whole
    // project.
    case ProjectScope::CurrentDeviceNode: request.flags |= deviceNodeShown ? SEARCH_DEVICE_NODE : SEARCH_PROJECT; break;
    case ProjectScope::CurrentProject: request.flags |= SEARCH_PROJECT; break;
    case ProjectScope::Resources: request.flags |= SEARCH_RESOURCES; break;
  }
  if (markup) request.flags |= SEARCH_MARKUP;
  return request;
}

// The source view is taken only when the search began there and it is still shown; otherwise the
// design view is used. Null when there is no document or no view of the right type.
CZorvekEditView* PickSearchView(CMunderDoc* doc, bool fromSourceView) {
  if (doc == nullptr) return nullptr;
  if (fromSourceView) {
    auto* source = dynamic_cast<CSourceView*>(doc->GetSourceView());
    if (source != nullptr && source->IsShown()) return source;
  }
  return dynamic_cast<CZorvekEditView*>(doc->GetDesignView());
}

std::string ProjectScopeLabel(ProjectScope scope) {
  switch (scope) {
    case ProjectScope::CurrentDeviceNode: {
      IProjectExplorer* explorer = AppGetProjectExplorer();
      return explorer != nullptr ? explorer->GetSelectedDeviceNodeName(false) : std::string();
    }
    case ProjectScope::CurrentProject: {
      IApplication* app = GetTellmarApp();
      return app != nullptr ? app->GetProjectName() : std::string();
    }
    case ProjectScope::Resources: return "Resources";
  }
  return std::string();
}

// Column 0 sorts by kind and, within a kind, by project path. Column 1 sorts by path, and any
// other column by context.
int CompareFindResults(const CFindResult& a, const CFindResult& b, int column) {
  switch (column) {
    case 0:
      if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
      return CompareText(a.projectPath, b.projectPath);
    case 1: return CompareText(a.projectPath, b.projectPath);
    default: return CompareText(a.context, b.context);
  }
}

// Keeps only which sort of view the sheet was opened from, not the pointer. RunFind picks the view
// anew from the active document, so the search follows the user to another page.
CFindReplaceModel::CFindReplaceModel(const IEditView* view)
    : fromSourceView_(view != nullptr && view->IsSourceView()) {}

BOOL CFindReplaceModel::RunFind(const CSearchRequest& request) {
  if (request.findText.empty()) return FALSE;
  CZorvekEditView* view = PickSearchView(AppGetActiveDocument(), fromSourceView_);
  return view != nullptr ? view->FindText(request) : FALSE;
}

std::vector<std::unique_ptr<CFindResult>> CFindReplaceModel::RunProjectSearch(const CSearchRequest& request) {
  std::vector<std::unique_ptr<CFindResult>> results;
  IProjectExplorer* explorer = AppGetProjectExplorer();
  // An empty list can also mean that no search was made, for want of a text or an explorer.
  if (request.findText.empty() || explorer == nullptr) return results;
  (void)explorer->FindInProject(results, request);
  return results;
}

BOOL CFindReplaceModel::OpenResult(const CFindResult& result) {
  IProjectTree* tree = AppGetProjectTree();
  CMunderDoc* doc = tree != nullptr ? tree->OpenFile(result.fullPath) : nullptr;
  if (doc == nullptr) return FALSE;
  // A match in the markup is shown in the source view. If that view or its frame is not there, the
  // result still counts as opened, since the file is.
  if (result.flags & SEARCH_MARKUP) {
    auto* source = dynamic_cast<CSourceView*>(doc->GetSourceView());
    if (source != nullptr && source->GetChildFrame() != nullptr) source->GetChildFrame()->ShowSource(true);
  }
  return TRUE;
}
