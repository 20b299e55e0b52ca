// The tool groups and the tools of a group, in the order the Tools Explorer shows them.
#pragma once

#include <string>
#include <vector>

#include "explorers/ToolInfo.h"

/// The group names for the group box. Groups are taken in registry order, i = 0, 1, ...;
/// group i goes to the place its DWORD value "Position" names when that is at most i,
/// else to place i, and a group put at a place moves the ones from there on down by one.
/// Empty when there is no Groups key.
std::vector<std::string> ReadToolGroups();

/// The tools of group `group`, in registry order: each member key's record, without the
/// members that have no key under Tools or whose name is no braced GUID (their transfer
/// text could not name them). Empty for an unknown group or a group without tools.
std::vector<CToolInfo> ReadGroupTools(const std::string& group);
