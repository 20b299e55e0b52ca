// Shared pieces of the project tests: a shell with a known version, files read back, a recording item factory.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "TempDir.h"
#include "model/project/ProjectDocument.h"
#include "model/testing/ScopedShellServices.h"
#include "xml/Document.h"

namespace project_test {

/// The shell's fakes, with the program's version "1, 0, 0, 1213".
struct VersionedShell : FakeShell {
  VersionedShell() {
    std::array<std::string, CVersionInfo::kValueCount> values;
    values[CVersionInfo::CompanyName] = "Zorvek";
    values[CVersionInfo::FileVersion] = "1, 0, 0, 1213";
    app.versionInfo = CVersionInfo(values);
  }
};

/// The file at `path` parsed as a project file is (white space between elements dropped).
inline tellmar::xml::Document ParseProjectFile(const std::string& path) {
  auto doc = tellmar::xml::Document::ParseFile(path);
  EXPECT_TRUE(doc.ok()) << doc.status().message();
  return doc.ok() ? *doc : tellmar::xml::Document();
}

/// The text of the first node `xpath` selects in the file, or "<none>".
inline std::string ValueIn(const std::string& path, const std::string& xpath) {
  tellmar::xml::Document doc = ParseProjectFile(path);
  if (doc.IsNull()) return "<unparsed>";
  auto node = doc.AsNode().SelectSingleNode(xpath);
  return node.ok() && !node->IsNull() ? node->Text() : "<none>";
}

/// The names of the element children of `node`, joined by blanks.
inline std::string ChildNames(const tellmar::xml::Node& node) {
  std::string names;
  for (tellmar::xml::Node child = node.FirstChild(); child; child = child.NextSibling()) {
    if (child.Type() == tellmar::xml::NodeType::Element) names += (names.empty() ? "" : " ") + child.Name();
  }
  return names;
}

/// An item factory that makes no real items: it records each entry's name and
/// answers a token for entries of a known kind (file, folder or page).
class RecordingItemFactory : public IProjectItemFactory {
 public:
  CProjectItem* CreateItem(CProjectDocument& project, const tellmar::xml::Node& entry,
                           const std::string& parentPath) override {
    const std::string name = project.GetValueString(entry, "Name", "");
    const DWORD type = static_cast<DWORD>(project.GetValueInt(entry, "Type", 0));
    if ((type & (kTypeFile | kTypeFolder | kTypePage)) == 0) return nullptr;
    made.push_back(parentPath + "/" + name);
    return reinterpret_cast<CProjectItem*>(static_cast<std::uintptr_t>(made.size()));
  }
  std::vector<std::string> made;
};

}  // namespace project_test
