// The program's version values, as the model reads them.
#pragma once

#include <array>
#include <string>

/// The version values of the program, index for index with the version
/// resource's names: 0 CompanyName, 1 FileDescription, 2 FileVersion,
/// 3 InternalName, 4 LegalCopyright, 5 OriginalFilename, 6 ProductName,
/// 7 ProductVersion, 8 SpecialBuild, 9 PrivateBuild, 10 Comments,
/// 11 LegalTrademarks. Read once at start-up and kept for the whole run.
class CVersionInfo {
 public:
  static constexpr int kValueCount = 12;
  enum Index { CompanyName = 0, FileVersion = 2, InternalName = 3, OriginalFilename = 5, ProductName = 6 };

  CVersionInfo() = default;
  explicit CVersionInfo(std::array<std::string, kValueCount> values) : values_(std::move(values)) {}

  /// The value at `index`; empty when there is none.
  std::string GetValue(int index) const;
  std::string GetOriginalFilename() const { return GetValue(OriginalFilename); }
  /// The file version with every ", " turned into "." ("1.0.0.1213").
  std::string GetFileVersion() const;
  /// "SOFTWARE\" followed by the company name: where the catalogue lives in
  /// the machine registry.
  std::string GetCompanyRegistryPath() const;
  /// "SOFTWARE\<company>\<product>".
  std::string GetProductRegistryPath() const;
  /// "SOFTWARE\<company>\<product>\<internal name>".
  std::string GetModuleRegistryPath() const;

 private:
  std::array<std::string, kValueCount> values_;
};
