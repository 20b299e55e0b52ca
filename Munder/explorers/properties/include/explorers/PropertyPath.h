// The Properties Explorer's state without a window: the path of sources from the document element to the shown node.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "explorers/PropertySource.h"
#include "xml/Node.h"

class CElementPropertiesDocument;
class IPropertyDocument;

/// The attribute descriptions of the catalogue's platform with this id, or
/// nullptr when the platform is unknown or has none.
CElementPropertiesDocument* CatalogueAttributeDescriptions(const std::string& platformId);

/// The sources of the shown path, the page they belong to and the cached
/// attribute descriptions of the last platform looked up.
class CPropertyPath {
 public:
  using DescriptionLookup = std::function<CElementPropertiesDocument*(const std::string& platformId)>;

  explicit CPropertyPath(DescriptionLookup lookup = CatalogueAttributeDescriptions);
  ~CPropertyPath();
  CPropertyPath(const CPropertyPath&) = delete;
  CPropertyPath& operator=(const CPropertyPath&) = delete;

  /// Rebuilds the sources for `node` of `document` (not owned): a text or
  /// CDATA node is shown as its parent; every ancestor below the document
  /// that yields a source is listed, the document element first, each with
  /// its depth. A null node only clears.
  void Show(IPropertyDocument* document, const tellmar::xml::Node& node);
  /// Forgets the sources, the page and the node.
  void Clear();

  /// Gives a row its edited value, or runs its action. While it runs, a
  /// Clear or Show that the commit causes keeps the old rows alive until
  /// the edit has returned, and another edit (a row's message took the
  /// focus from the editor, which gives its text again) does nothing. A
  /// commit parses the page into a new DOM: the path is then built again
  /// over the same place of the new one, so that the next edit does not go
  /// to the old DOM. True when it was rebuilt.
  bool SetRowValue(CPropertyRow& row, const std::string& text);
  bool DoRowAction(CPropertyRow& row);

  /// What the bar shows of the path: each source's names, depth and help
  /// and its rows' kinds, names and values. Two paths with the same text look
  /// alike, whichever nodes (of whichever DOM) they were built over.
  std::string ShownText() const;

  const std::vector<std::unique_ptr<CPropertySource>>& GetSources() const { return sources_; }
  IPropertyDocument* GetDocument() const { return document_; }
  const tellmar::xml::Node& GetNode() const { return node_; }
  CElementPropertiesDocument* GetDescriptions() const { return descriptions_; }
  const std::string& GetPlatformId() const { return platformId_; }

 private:
  void DropSources();
  // Shows the node at route_ of the page's current DOM when the shown node
  // belongs to an older one; true when it did.
  bool FollowCommit();
  template <typename Edit>
  bool Guarded(Edit edit);

  DescriptionLookup lookup_;
  std::vector<std::unique_ptr<CPropertySource>> sources_;
  // Sources dropped while an edit of one of their rows was running.
  std::vector<std::unique_ptr<CPropertySource>> retired_;
  int editing_ = 0;
  IPropertyDocument* document_ = nullptr;
  tellmar::xml::Node node_;
  // The child indexes from the document node down to node_.
  std::vector<size_t> route_;
  CElementPropertiesDocument* descriptions_ = nullptr;
  std::string platformId_;
};
