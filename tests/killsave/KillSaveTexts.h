// The versions a saving helper writes, made from their number, so a reader can tell a whole file from a torn one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/text/PageEncoding.h"

namespace killsave {

/// Entries of the project, each with a name of its own.
inline constexpr int kEntries = 300;
/// How pages are stored: CR LF and windows-1252, as pages made on Windows.
inline const PageTextFormat kPageFormat{"windows-1252", false, PageTextFormat::LineEnd::kCrLf};

inline std::string ProjectName(long version) { return "v" + std::to_string(version); }

/// Version `version` of the page, as text: large enough that a save takes a while.
inline std::string PageText(long version) {
  std::string text = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<!-- version " + std::to_string(version) +
                     " -->\n<wml><card id=\"c\">\n";
  for (int line = 0; line < 5000; ++line) {
    text += "<p>" + std::to_string(version) + " caf\u00e9 \u20ac line " + std::to_string(line) + "</p>\n";
  }
  return text + "</card></wml>\n";
}

/// Version `version` of the hive value.
inline std::string HiveText(long version) {
  std::string text = "v" + std::to_string(version) + ":";
  while (text.size() < 60000) text += std::to_string(version) + " ";
  return text;
}

/// The files a publishing pass sends: kSiteFolders folders of kSiteFiles
/// each, by path below the site's folder.
inline constexpr int kSiteFolders = 3;
inline constexpr int kSiteFiles = 8;
inline std::string SiteFile(int index) {
  return "folder" + std::to_string(index / kSiteFiles) + "/file" + std::to_string(index % kSiteFiles) + ".wml";
}

/// Version `version` of the site's file `index`, as published: a few KiB.
inline std::string SiteText(long version, int index) {
  std::string text = "<!-- version " + std::to_string(version) + " --> file " + std::to_string(index) + "\r\n";
  while (text.size() < 6000) text += std::to_string(version) + " line of the published file\r\n";
  return text;
}

/// The version a text of the page or of the hive names, when it names one.
inline std::optional<long> VersionIn(std::string_view text, std::string_view before, char after) {
  const std::size_t at = text.find(before);
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t i = at + before.size();
  long version = 0;
  bool digits = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) {
    version = version * 10 + (text[i] - '0');
  }
  if (!digits || i >= text.size() || text[i] != after) return std::nullopt;
  return version;
}

}  // namespace killsave
