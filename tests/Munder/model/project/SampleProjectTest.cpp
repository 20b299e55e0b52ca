// The bundled sample project: the committed files are the generator's output, and it opens and resolves.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "ProjectTestSupport.h"
#include "SampleProject.h"
#include "base/AppPaths.h"

namespace {

using tellmar::testing::ReadAll;
using tellmar::testing::TempDir;
using tellmar::xml::Node;

namespace fs = std::filesystem;

// The copy in the source tree. The first test compares it with a fresh build, while the second
// opens the copy below the install folder, so the two tests look at different files.
const std::string kCommitted = std::string(TELLMAR_SOURCE_DIR) + "/data/Sample";

// Every file below `folder` by its relative path; the creating program's
// version is left out of the comparison.
std::map<std::string, std::string> FilesBelow(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    // Folders are not recorded themselves, so an empty one would go unnoticed by the comparison.
    if (!item.is_regular_file()) continue;
    std::string bytes = ReadAll(item.path().string());
    // Emptied on both sides, so a new program version alone does not make the committed sample
    // look out of date.
    bytes = std::regex_replace(bytes, std::regex("AppVersion=\"[^\"]*\""), "AppVersion=\"\"");
    files[fs::relative(item.path(), folder).string()] = bytes;
  }
  return files;
}

TEST(SampleProject, TheCommittedSampleIsTheGeneratorsOutput) {
  project_test::VersionedShell shell;
  TempDir dir("sample");
  tellmar::Status written = sample_project::WriteSampleProject(dir / "Sample");
  ASSERT_TRUE(written.ok()) << written.message();
  const auto generated = FilesBelow(dir / "Sample");
  const auto committed = FilesBelow(kCommitted);
  // The loop below goes through the generated files only. Equal counts, together with finding each
  // generated name, prove that no extra file was committed.
  ASSERT_EQ(generated.size(), committed.size());
  for (const auto& [name, bytes] : generated) {
    auto found = committed.find(name);
    // Has to stop the test here, because the next line reads through found.
    ASSERT_NE(found, committed.end()) << name << " is not committed: run tellmar-make-sample data/Sample";
    EXPECT_EQ(found->second, bytes) << name << " differs: run tellmar-make-sample data/Sample";
  }
}

TEST(SampleProject, TheStagedSampleOpensAndEveryEntryIsThere) {
  project_test::VersionedShell shell;
  const std::string folder = tellmar::InstallFolder() + "/Sample";
  CProjectDocument project;
  ASSERT_EQ(project.Load(folder + "/Sample.zpj"), S_OK) << project.GetLoadErrorText();
  EXPECT_EQ(project.GetProjectName(), "Sample");
  EXPECT_TRUE(project.GetPublishingInfo().useProjectPublishingInfo);

  // Walk the folders from the root, as the project tree lists them.
  std::map<std::string, DWORD> types;            // relative path -> Type
  std::map<std::string, std::string> platforms;  // device node -> PlatformID
  std::map<std::string, std::string> links;      // relative path -> LinkedPath
  // Folders still to visit, starting with the root, which has id 0. The order of visits does not
  // matter, as the results are collected in maps keyed by path.
  std::vector<std::pair<int, std::string>> folders = {{0, ""}};
  while (!folders.empty()) {
    // Copies the pair before it is removed; a reference would dangle after pop_back.
    auto [folderId, parent] = folders.back();
    folders.pop_back();
    Node folderNode;
    ASSERT_EQ(project.FindFolder(folderId, folderNode), S_OK) << folderId;
    for (Node entry = folderNode.FirstChild(); entry; entry = entry.NextSibling()) {
      int id = -1;
      ASSERT_EQ(project.GetElementId(entry, id), S_OK);
      const std::string path = (parent.empty() ? "" : parent + "/") + project.GetValueString(entry, "Name", "");
      const auto type = static_cast<DWORD>(project.GetValueInt(entry, "Type", 0));
      types[path] = type;
      EXPECT_TRUE(fs::exists(folder + "/" + path)) << path;
      // A container's entry and its Folder share one id, so the entry's id is what FindFolder
      // needs on a later round.
      if (type & kTypeContainer) folders.emplace_back(id, path);
      if (type & kTypeDeviceNode) platforms[path] = project.GetChildString(entry, "DeviceInfo", "PlatformID", "");
      if (type & kTypeLinked) links[path] = project.GetValueString(entry, "LinkedPath", "");
    }
  }
  // Comparing the whole map also catches a device node that should not be there.
  EXPECT_EQ(platforms, (std::map<std::string, std::string>{{"All Devices", "~alldevices:1.0"},
                                                           {"Openwave 3.1", "wap:1.1|openwave:3.1"},
                                                           {"Nokia", "wap:1.1|nokia:1.0"},
                                                           {"Generic WAP", "wap:1.1|generic:1.0"}}));
  // A path that was not found reads as type 0 through the map's index operator, so a missing entry
  // fails the comparison instead of ending the test.
  EXPECT_EQ(types["All Devices"], kTypeAllDevicesEntry);
  EXPECT_EQ(types["All Devices/index.all"], kTypePageEntry);
  EXPECT_EQ(types["All Devices/images/logo.gif"], kTypeImageEntry);
  EXPECT_EQ(types["Nokia"], kTypeDeviceNodeEntry);
  EXPECT_EQ(types["Nokia/images"], kTypeFolderEntry | kTypeLinked);
  for (const char* node : {"Openwave 3.1", "Nokia", "Generic WAP"}) {
    const std::string n = node;
    EXPECT_EQ(types[n + "/news.wml"], kTypeLinkedPage) << n;
    EXPECT_EQ(links[n + "/news.wml"], "All Devices\\news.all") << n;
    EXPECT_EQ(types[n + "/images/logo.wbmp"], kTypeLinkedImage) << n;
    EXPECT_EQ(links[n + "/images/logo.wbmp"], "All Devices\\images\\logo.gif") << n;
  }
  // Every linked entry's source is an entry of the all-devices node.
  for (const auto& [path, linked] : links) {
    std::string source = linked;
    // Linked paths are stored with backslashes, while the keys of types were joined with slashes;
    // without the change no source would be found.
    std::replace(source.begin(), source.end(), '\\', '/');
    EXPECT_TRUE(types.count(source)) << path << " -> " << linked;
  }

  EXPECT_NE(ReadAll(folder + "/All Devices/news.all").find("<% Response.Write("), std::string::npos);
  EXPECT_EQ(ReadAll(folder + "/All Devices/images/logo.gif").substr(0, 6), "GIF89a");
  const std::string wbmp = ReadAll(folder + "/Nokia/images/logo.wbmp");
  // Makes sure the header is complete before its four bytes are compared.
  ASSERT_GE(wbmp.size(), 4u);
  EXPECT_EQ(wbmp.substr(0, 4), std::string("\x00\x00\x20\x10", 4)) << "type 0, 32 by 16";
  // 32 pixels take 4 bytes a row, so 16 rows and the 4 header bytes make 68.
  EXPECT_EQ(wbmp.size(), 4u + 16 * 4);
  // The common page names logo.gif; finding logo.wbmp here shows that the picture's extension was
  // changed in the linked page.
  EXPECT_NE(ReadAll(folder + "/Nokia/index.wml").find("src=\"images/logo.wbmp\""), std::string::npos);
}

}  // namespace
