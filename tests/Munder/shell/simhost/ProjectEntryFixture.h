// The simulator host tests' project: a project document in the page fixture's folder, with entries written to disk.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "PageDocFixture.h"
#include "model/project/ProjectDocument.h"
#include "model/project/ProjectItem.h"
#include "model/project/ProjectItemFactory.h"

namespace simhost_test {

/// The page fixture (on `installFolder`) with an open project "Test" in its folder.
class ProjectEntryTest : public tellmar::test::PageDocTest {
 protected:
  using PageDocTest::PageDocTest;
  void SetUp() override {
    PageDocTest::SetUp();
    ASSERT_EQ(project.Create(PathOf("Test.zpj"), "Test"), S_OK);
  }
  void TearDown() override {
    items_.clear();
    project.Close();
    PageDocTest::TearDown();
  }
  /// Writes `bytes` as the file `name` and lists it in the project's root folder.
  CProjectItem& Entry(DWORD type, const std::string& name, const std::string& bytes) {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
    tellmar::xml::Node entry;
    int id = 0;
    EXPECT_EQ(project.AddEntry(0, entry, id, type, name), S_OK);
    CProjectItemFactory factory;
    items_.emplace_back(factory.CreateItem(project, entry, ProjectFolder()));
    return *items_.back();
  }

  CProjectDocument project;

 private:
  std::vector<std::unique_ptr<CProjectItem>> items_;
};

}  // namespace simhost_test
