// A page file opened on its own, outside any project: its path, its platform, its node.
#include "model/project/PageFileEntry.h"

#include <utility>

#include "model/project/ProjectEntryTypes.h"

CPageFileEntry::CPageFileEntry(std::string path, std::string platformId, bool commonForm)
    : path_(std::move(path)), platformId_(std::move(platformId)), commonForm_(commonForm) {}

DWORD CPageFileEntry::GetType() { return kTypePageEntry; }

std::string CPageFileEntry::GetProjectRelativePath() { return path_.substr(path_.rfind('/') + 1); }

std::string CPageFileEntry::GetParentPathWithSlash() { return path_.substr(0, path_.rfind('/') + 1); }
