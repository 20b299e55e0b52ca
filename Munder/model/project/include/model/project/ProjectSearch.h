// The search request of the find sheet and the result records of a project search.
#pragma once

#include <string>

#include "base/WinTypes.h"

class CProjectItem;

/// Flags of a search request.
inline constexpr DWORD SEARCH_WHOLE_WORD = 0x1;
inline constexpr DWORD SEARCH_MATCH_CASE = 0x2;
inline constexpr DWORD SEARCH_REPLACE_ALL = 0x4;
inline constexpr DWORD SEARCH_REPLACE = 0x8;
/// Project search only: the device node that holds the tree's selection.
inline constexpr DWORD SEARCH_DEVICE_NODE = 0x10;
/// Project search only: the whole project.
inline constexpr DWORD SEARCH_PROJECT = 0x20;
/// Project search only: the resources (nothing is searched).
inline constexpr DWORD SEARCH_RESOURCES = 0x40;
/// Project search only: the pages' mark-up text rather than their text content.
inline constexpr DWORD SEARCH_MARKUP = 0x80;

/// One search, handed from the find sheet to a view's find operation and to
/// the project search.
struct CSearchRequest {
  DWORD flags = 0;
  std::string findText;
  std::string replaceText;  ///< empty for a plain find
};

/// One hit of a project search. The search makes it; whoever receives it
/// owns it (the find sheet's result list).
class CFindResult {
 public:
  virtual ~CFindResult() = default;

  int kind = 0;                  ///< always 0
  long start = 0;                ///< the hit's first character in the searched text
  long end = 0;                  ///< just past the hit's last character
  std::string context;           ///< the hit's line, cut as the search cuts it
  CProjectItem* item = nullptr;  ///< the page's entry
  std::string projectPath;       ///< the page's path relative to the project folder
  std::string fullPath;          ///< the page's full path
  DWORD flags = 0;               ///< the request's flags
};
