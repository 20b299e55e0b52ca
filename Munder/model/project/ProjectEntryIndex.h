// The open project's entries and folders by id, so that finding one does not walk the whole file.
#pragma once

#include <string>
#include <unordered_map>

#include "xml/Node.h"

/// The Entry and Folder elements of a project file by the text of their id
/// attribute: the first in document order, as the queries //Entry[@id="N"]
/// and /Project/Folder[@id="N"] find them. Each map is built from the
/// document on its first use and kept up to date by the project's own
/// changes; an element that is no longer in the document (or no longer has
/// that id) counts as stale, and that map is then built again before the
/// answer is given, so a change made to the DOM behind the project's back is
/// never answered wrongly. Folders are rebuilt alone: they are children of
/// the root, so a folder the file lacks costs a walk of the folders, never
/// of every entry.
class CProjectEntryIndex {
 public:
  /// Forgets everything: the next lookup builds the index from the document.
  void Clear();
  /// The Entry / Folder with id `id` below `document` (the document node),
  /// or a null handle.
  tellmar::xml::Node FindEntry(const tellmar::xml::Node& document, int id);
  tellmar::xml::Node FindFolder(const tellmar::xml::Node& document, int id);
  /// The project appended `element` (an Entry or a Folder) with id `id`.
  void EntryAdded(const tellmar::xml::Node& element, int id);
  void FolderAdded(const tellmar::xml::Node& element, int id);

 private:
  struct Map {
    explicit Map(const char* elements_query) : query(elements_query) {}
    const char* query;
    bool built = false;
    std::unordered_map<std::string, tellmar::xml::Node> elements;
  };
  static tellmar::xml::Node Find(Map& map, const tellmar::xml::Node& document, int id);
  static void Build(Map& map, const tellmar::xml::Node& document);
  static void Added(Map& map, const tellmar::xml::Node& element, int id);

  Map entries_{"//Entry[@id]"};
  Map folders_{"/Project/Folder[@id]"};
};
