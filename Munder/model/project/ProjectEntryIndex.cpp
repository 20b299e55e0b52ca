// The open project's entries and folders by id.
#include "ProjectEntryIndex.h"

using tellmar::xml::Node;
using tellmar::xml::NodeType;

namespace {

// True while `element` still hangs in the tree of `document` and has `id`.
bool StillThere(const Node& element, const Node& document, const std::string& id) {
  if (element.IsNull() || !element.IsSameDocument(document) || element.GetAttribute("id") != id) return false;
  for (Node up = element.Parent(); !up.IsNull(); up = up.Parent()) {
    if (up.Type() == NodeType::Document) return true;
  }
  return false;
}

}  // namespace

void CProjectEntryIndex::Clear() {
  built_ = false;
  entries_.clear();
  folders_.clear();
}

void CProjectEntryIndex::Build(const Node& document) {
  Clear();
  built_ = true;
  for (const auto& [query, map] : {std::pair{"//Entry[@id]", &entries_}, std::pair{"/Project/Folder[@id]", &folders_}}) {
    auto found = document.SelectNodes(query);
    if (!found.ok()) continue;
    for (const Node& element : *found) map->emplace(element.GetAttribute("id"), element);
  }
}

Node CProjectEntryIndex::Find(Map& map, const Node& document, int id) {
  const std::string key = std::to_string(id);
  const bool fresh = !built_;
  if (fresh) Build(document);
  auto at = map.find(key);
  if (at != map.end() && StillThere(at->second, document, key)) return at->second;
  if (fresh) return {};
  // Stale or unknown: the document changed behind the index; ask it again.
  Build(document);
  at = map.find(key);
  return at != map.end() && StillThere(at->second, document, key) ? at->second : Node();
}

Node CProjectEntryIndex::FindEntry(const Node& document, int id) { return Find(entries_, document, id); }

Node CProjectEntryIndex::FindFolder(const Node& document, int id) { return Find(folders_, document, id); }

void CProjectEntryIndex::EntryAdded(const Node& element, int id) {
  if (built_) entries_.emplace(std::to_string(id), element);
}

void CProjectEntryIndex::FolderAdded(const Node& element, int id) {
  if (built_) folders_.emplace(std::to_string(id), element);
}
