// The transformer catalogues: publishers and importers by platform id, each with its compiled style sheet.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "model/catalogue/XslTransform.h"
#include "registry/Registry.h"

/// One registered transformer: the values under its key below "Publishers"
/// or "Importers", and its compiled style sheet.
class CTransformerInfo {
 public:
  CTransformerInfo();
  ~CTransformerInfo();
  CTransformerInfo(const CTransformerInfo&) = delete;
  CTransformerInfo& operator=(const CTransformerInfo&) = delete;

  /// Reads XSLTemplate, DefaultExtension, DisplayName and PlatformID (all
  /// required; the template's path native, under the install folder when
  /// relative) and loads the transform (CXslTransform::Load). S_OK when the
  /// transformer can be used as far as its file goes; E_FAIL when a value is
  /// missing; else the transform's error.
  HRESULT Load(HKEY key, const CTransformSetup& setup);

  const std::string& GetPlatformId() const { return platformId_; }
  /// The extension, with its dot, of the files the transformer writes.
  const std::string& GetDefaultExtension() const { return defaultExtension_; }
  /// The style sheet's path.
  const std::string& GetXslTemplate() const { return xslTemplate_; }
  const std::string& GetDisplayName() const { return displayName_; }
  CXslTransform& GetTransform() { return transform_; }
  const CXslTransform& GetTransform() const { return transform_; }

 private:
  std::string platformId_;
  std::string defaultExtension_;
  std::string xslTemplate_;
  std::string displayName_;
  CXslTransform transform_;
};

/// The publishers or the importers, by platform id. Read once at start-up;
/// lookups from any thread.
class CTransformerMap {
 public:
  /// Reads every subkey of `key`, at any depth, as a transformer (a subkey
  /// whose values do not load or whose style sheet file is missing is left
  /// out, its subkeys still read; a later one of the same id replaces an
  /// earlier one). TRUE when at least one transformer was added. The style
  /// sheets are compiled when first found or run.
  BOOL Load(HKEY key, const CTransformSetup& setup);

  /// The transformer of this id or else of its nearest parent id (the id
  /// cut before its last '|', and so on), its style sheet compiled; one whose
  /// sheet does not parse or compile is passed over. Null for an empty id or
  /// when none is found.
  CTransformerInfo* Find(const std::string& platformId) const;

  /// Gives every transformer the open project's folder (with its trailing
  /// separator; none when no project is open).
  void SetProjectPath(const std::optional<std::string>& path);

  int Count() const { return static_cast<int>(map_.size()); }
  auto begin() const { return map_.cbegin(); }
  auto end() const { return map_.cend(); }

 private:
  void LoadLevel(HKEY key, const CTransformSetup& setup, int& added);

  std::map<std::string, std::unique_ptr<CTransformerInfo>> map_;
};
