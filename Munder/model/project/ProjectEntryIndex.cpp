// The open project's entries and folders by id.
#include "ProjectEntryIndex.h"

using tellmar::xml::Node;
using tellmar::xml::NodeType;

namespace {

// True while `element` still hangs in the tree of `document` and has `id`.
bool StillThere(const Node& element, const Node& document, const std::string& id) {
  // Ids are compared as text, so an element whose id was changed in the document no longer matches
  // its key.
  if (element.IsNull() || !element.IsSameDocument(document) || element.GetAttribute("id") != id) return false;
  // A removed element keeps its handle, but its chain of parents ends without reaching a document
  // node.
  for (Node up = element.Parent(); !up.IsNull(); up = up.Parent()) {
    if (up.Type() == NodeType::Document) return true;
  }
  return false;
}

}  // namespace

void CProjectEntryIndex::Clear() {
  for (Map* map : {&entries_, &folders_}) {
    map->built = false;
    map->elements.clear();
  }
}

void CProjectEntryIndex::Build(Map& map, const Node& document) {
  map.elements.clear();
  // Set even when the query fails: the map is then empty, and the next lookup that misses builds
  // it again.
  map.built = true;
  auto found = document.SelectNodes(map.query);
  if (!found.ok()) return;
  // emplace leaves an existing key alone, so of two elements with one id the first in document
  // order stays.
  for (const Node& element : *found) map.elements.emplace(element.GetAttribute("id"), element);
}

// Builds at most once per call: a map built just now is not built again on a miss. An unknown id
// therefore costs one query each time it is asked for.
Node CProjectEntryIndex::Find(Map& map, const Node& document, int id) {
  const std::string key = std::to_string(id);
  const bool fresh = !map.built;
  if (fresh) Build(map, document);
  auto at = map.elements.find(key);
  if (at != map.elements.end() && StillThere(at->second, document, key)) return at->second;
  if (fresh) return {};
  // Stale or unknown: the document changed behind the index; ask it again.
  Build(map, document);
  at = map.elements.find(key);
  return at != map.elements.end() && StillThere(at->second, document, key) ? at->second : Node();
}

Node CProjectEntryIndex::FindEntry(const Node& document, int id) { return Find(entries_, document, id); }

Node CProjectEntryIndex::FindFolder(const Node& document, int id) { return Find(folders_, document, id); }

void CProjectEntryIndex::Added(Map& map, const Node& element, int id) {
  // A map not built yet needs no entry, as its first build will find the element in the document.
  if (map.built) map.elements.emplace(std::to_string(id), element);
}

void CProjectEntryIndex::EntryAdded(const Node& element, int id) { Added(entries_, element, id); }

void CProjectEntryIndex::FolderAdded(const Node& element, int id) { Added(folders_, element, id); }
