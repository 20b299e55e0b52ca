// A very large project file: written, then opened, changed once and closed as the program does.
//
//   bench_project --write=FILE [--megabytes=N]   writes a project file of about N MB (default 50)
//   bench_project --open-close=FILE              loads it, renames the project to its own name
//                                                (one save), and closes it, pretty-printed
//
// run_project.sh sets the second beside xsltproc printing the same file with
// the same style sheet, and prints the medians of time and memory.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "model/project/ProjectDocument.h"
#include "model/testing/ScopedShellServices.h"

namespace {

// Device nodes of folders of pages, as a large site has them, pretty-printed
// as the program leaves a closed project.
bool WriteProject(const std::string& path, long megabytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project AppVersion=\"1.0.0.1\">\n  <ProjectSettings>\n"
         "    <ProjectName>Large</ProjectName>\n    <NextEntryID>1</NextEntryID>\n  </ProjectSettings>\n";
  const long target = megabytes * 1024 * 1024;
  int nextId = 1;
  std::string root = "  <Folder id=\"0\">\n";
  std::string folders;
  auto written = [&] { return static_cast<long>(out.tellp()) + static_cast<long>(folders.size()); };
  for (int node = 0; written() < target; ++node) {
    const int nodeId = nextId++;
    root += "    <Entry id=\"" + std::to_string(nodeId) + "\">\n      <Type>274</Type>\n      <Name>Node " +
            std::to_string(node) + "</Name>\n      <DeviceInfo>\n        <PlatformID>wap:1.1|generic:1.0" +
            "</PlatformID>\n      </DeviceInfo>\n    </Entry>\n";
    std::string nodeFolder = "  <Folder id=\"" + std::to_string(nodeId) + "\">\n";
    for (int sub = 0; sub < 100 && written() < target; ++sub) {
      const int folderId = nextId++;
      nodeFolder += "    <Entry id=\"" + std::to_string(folderId) + "\">\n      <Type>18</Type>\n      <Name>folder" +
                    std::to_string(sub) + "</Name>\n    </Entry>\n";
      folders += "  <Folder id=\"" + std::to_string(folderId) + "\">\n";
      for (int page = 0; page < 200; ++page) {
        folders += "    <Entry id=\"" + std::to_string(nextId++) + "\">\n      <Type>33</Type>\n      <Name>page" +
                   std::to_string(page) + ".wml</Name>\n    </Entry>\n";
      }
      folders += "  </Folder>\n";
      if (folders.size() > (1u << 20)) {
        out << folders;
        folders.clear();
      }
    }
    folders += nodeFolder + "  </Folder>\n";
  }
  out << folders << root << "  </Folder>\n</Project>\n";
  return static_cast<bool>(out);
}

int OpenAndClose(const std::string& path) {
  FakeShell shell;
  CProjectDocument project;
  if (project.Load(path) != S_OK) {
    std::fprintf(stderr, "cannot open %s: %s\n", path.c_str(), project.GetLoadErrorText().c_str());
    return 1;
  }
  if (!project.SetProjectName(project.GetProjectName()) || project.Close() != S_OK) {
    std::fprintf(stderr, "cannot save and close %s\n", path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string write, openClose;
  long megabytes = 50;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--write=", 0) == 0) write = arg.substr(8);
    else if (arg.rfind("--megabytes=", 0) == 0) megabytes = std::atol(arg.c_str() + 12);
    else if (arg.rfind("--open-close=", 0) == 0) openClose = arg.substr(13);
  }
  if (!write.empty()) return WriteProject(write, megabytes) ? 0 : 1;
  if (!openClose.empty()) return OpenAndClose(openClose);
  std::fprintf(stderr, "usage: %s --write=FILE [--megabytes=N] | --open-close=FILE\n", argv[0]);
  return 2;
}
