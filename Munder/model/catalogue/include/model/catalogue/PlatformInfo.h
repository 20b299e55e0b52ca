// One platform of the catalogue: its registry values, its children and its attribute descriptions.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "model/catalogue/CatalogNode.h"
#include "registry/Registry.h"

class CElementPropertiesDocument;
class CPlatformInfo;

/// The attribute description files read while the platforms load, by
/// canonical path (null for a file that did not load): platforms that name
/// one file share its document.
using CAttributeFileCache = std::map<std::string, std::shared_ptr<CElementPropertiesDocument>>;

/// Platforms keyed by their full platform id, walked in id order; owns them.
class CPlatformInfoMap {
 public:
  CPlatformInfoMap();
  ~CPlatformInfoMap();
  CPlatformInfoMap(const CPlatformInfoMap&) = delete;
  CPlatformInfoMap& operator=(const CPlatformInfoMap&) = delete;

  /// Puts the platform under its id, deleting one already there.
  void Put(std::unique_ptr<CPlatformInfo> platform);
  /// The platform under exactly this id, or null.
  const CPlatformInfo* Lookup(const std::string& id) const;
  int Count() const { return static_cast<int>(map_.size()); }

  /// The walk of CCatalogNode over these platforms.
  CatalogPosition First() const { return map_.empty() ? 0 : 1; }
  void Next(CatalogPosition& position, std::string* key, const CCatalogNode** child) const;

  /// Each platform with its id, in id order.
  auto begin() const { return map_.cbegin(); }
  auto end() const { return map_.cend(); }

  /// Reads every subkey of `key` as a platform of this level and, below each
  /// platform read, its children; a subkey that does not open or lacks a
  /// required value is passed over (its subkeys with it). Attribute files
  /// already in `files` are not read again.
  void LoadLevel(HKEY key, CAttributeFileCache& files);

 private:
  std::map<std::string, std::unique_ptr<CPlatformInfo>> map_;
};

/// A platform: the registry values under its key below "Platforms", with
/// their defaults, and the platforms one level more specific (its children).
/// Read once at start-up and never changed; any thread may read it.
class CPlatformInfo : public CCatalogNode {
 public:
  CPlatformInfo();
  ~CPlatformInfo() override;

  /// Reads the platform from its key. TRUE when DisplayName, PlatformID and
  /// PlatformUI were read; the other values are kept as read or defaulted
  /// either way. Paths come back native, relative ones under the install
  /// folder; the attribute descriptions are loaded when named (a file that
  /// does not load leaves the platform without them; a file already in
  /// `files` is taken from there, else read and put there).
  BOOL Read(HKEY key, const std::string& keyName, CAttributeFileCache* files = nullptr);

  /// TRUE when `extension` (with its dot, case ignored) is one of the image
  /// extensions and `depth` is -1 (any), or the platform names no depth, or
  /// its depth equals `depth`.
  BOOL SupportsImageType(const std::string& extension, int depth) const;

  // CCatalogNode
  CatalogPosition GetFirstChildPosition() const override { return children_.First(); }
  void GetNextChild(CatalogPosition& position, std::string* key, const CCatalogNode** child) const override {
    children_.Next(position, key, child);
  }
  int GetChildCount() const override { return children_.Count(); }
  std::string GetDisplayName() const override { return displayName_; }
  std::string GetSpecificName() const override { return specificName_; }
  std::string GetId() const override { return platformId_; }
  BOOL IsHidden() const override { return hidden_ ? TRUE : FALSE; }

  /// The pages' root element, for their DOCTYPE declaration.
  const std::string& GetDocumentElement() const { return documentElement_; }
  const std::string& GetPlatformId() const { return platformId_; }
  const std::string& GetHomepage() const { return homepage_; }
  /// As stored, with '/' separators; relative to the install folder when relative.
  const std::string& GetNewPageTemplate() const { return newPageTemplate_; }
  /// The local DTD that pages name while they are edited; empty for none.
  const std::string& GetEntityDtd() const { return entityDtd_; }
  /// The first of the image extensions (".gif" by default).
  const std::string& GetPreferredImageExtension() const { return preferredImageExtension_; }
  /// ';'-separated extensions with their dots (".gif" by default).
  const std::string& GetImageExtensions() const { return imageExtensions_; }
  /// A decimal number as text; empty when the platform names none.
  const std::string& GetImageDepth() const { return imageDepth_; }
  /// The public identifier or system text of the pages' DOCTYPE, without its brackets.
  const std::string& GetDocType() const { return docType_; }
  const std::string& GetDefaultSimulator() const { return defaultSimulator_; }
  /// The file chooser's filter for the platform's pages ("Text|*.x|...").
  const std::string& GetFileFilter() const { return fileFilter_; }
  /// The bits that switch parts of the page-editing interface.
  DWORD GetPlatformUI() const { return platformUI_; }
  BOOL IsShownInDevNodeList() const { return showInDevNodeList_ ? TRUE : FALSE; }
  /// The element-attribute descriptions, or null when the platform has none.
  CElementPropertiesDocument* GetAttributeDescriptions() const { return attributes_.get(); }
  const CPlatformInfoMap& GetChildren() const { return children_; }
  CPlatformInfoMap& GetChildren() { return children_; }

 private:
  std::string documentElement_;
  std::string displayName_;
  std::string specificName_;
  std::string platformId_;
  std::string homepage_;
  std::string newPageTemplate_;
  std::string entityDtd_;
  std::string preferredImageExtension_;
  std::string imageExtensions_;
  std::string imageDepth_;
  std::string docType_;
  std::string defaultSimulator_;
  std::string fileFilter_;
  DWORD platformUI_ = 0;
  CPlatformInfoMap children_;
  bool hidden_ = false;
  bool showInDevNodeList_ = false;
  std::shared_ptr<CElementPropertiesDocument> attributes_;
};
