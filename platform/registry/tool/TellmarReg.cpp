// tellmar-reg: exports a hive (or one key of it) to a hive file and imports hive files into a hive.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>

#include "base/File.h"
#include "registry/Registry.h"
#include "registry/RegistryExchange.h"
#include "registry/RegistryHives.h"

namespace {

// Moves registry data between a hive and a file, in one run and one direction. main checks the
// argument count, maps the hive name to a predefined key and prints the hive load problems, then
// exports or imports. The hive text passes through memory as one string, so an import has read its
// whole input before the registry is changed. Messages about failures go to standard error, which
// keeps an export to "-" clean of them. The exit code is 0 for success or help, 1 for a failed
// read, write, export or import, and 2 for wrong arguments.
constexpr const char* kUsage =
    "Usage: tellmar-reg export HIVE FILE [KEY]\n"
    "       tellmar-reg import HIVE FILE\n"
    "\n"
    "HIVE is HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER or HKEY_CLASSES_ROOT (or HKLM, HKCU, HKCR).\n"
    "export writes the hive, or only KEY (a path such as \"SOFTWARE\\Zorvek\") with\n"
    "everything below it, as a hive file; the machine hive as the program reads it\n"
    "(the install folder's seed with the user's changes on top).\n"
    "import adds the keys and values of FILE to the hive; keys and values marked\n"
    "deleted=\"1\" are deleted. FILE \"-\" is standard output or input.\n"
    "The hives are those of $TELLMAR_CONFIG_DIR and $TELLMAR_INSTALL_DIR when set.\n";

// The match is exact and case-sensitive, so "hklm" gives nullptr, which main answers with exit
// code 2.
HKEY HiveNamed(const std::string& name) {
  if (name == "HKEY_LOCAL_MACHINE" || name == "HKLM") return HKEY_LOCAL_MACHINE;
  if (name == "HKEY_CURRENT_USER" || name == "HKCU") return HKEY_CURRENT_USER;
  if (name == "HKEY_CLASSES_ROOT" || name == "HKCR") return HKEY_CLASSES_ROOT;
  return nullptr;
}

bool ReadInput(const std::string& file, std::string* text) {
  if (file == "-") {
    // Reaching the end of input sets no bad bit, so empty input counts as read.
    text->assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
  }
  auto read = tellmar::ReadWholeFile(file);
  if (!read.ok()) return false;
  *text = std::move(*read);
  return true;
}

bool WriteOutput(const std::string& file, const std::string& text) {
  if (file == "-") {
    std::cout << text;
    // The flush pushes buffered text out now, so that a failed write shows in the stream state
    // tested next.
    std::cout.flush();
    return bool(std::cout);
  }
  return tellmar::ReplaceFile(file, text).ok();
}

// Hive files the program could not read are worth knowing about here too.
void ReportLoadProblems() {
  for (const auto& p : tellmar::RegistryLoadProblems()) {
    std::cerr << "tellmar-reg: " << p.path << ": " << p.message;
    if (!p.keptAs.empty()) std::cerr << " (kept as " << p.keptAs << ")";
    std::cerr << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  // The program name counts in argc: 4 is HIVE and FILE, 5 adds KEY.
  const bool isExport = command == "export" && (argc == 4 || argc == 5);
  const bool isImport = command == "import" && argc == 4;
  if (command == "--help" || command == "-h") {
    std::cout << kUsage;
    return 0;
  }
  if (!isExport && !isImport) {
    std::cerr << kUsage;
    return 2;
  }
  const HKEY hive = HiveNamed(argv[2]);
  if (!hive) {
    std::cerr << "tellmar-reg: unknown hive \"" << argv[2] << "\"\n" << kUsage;
    return 2;
  }
  const std::string file = argv[3];
  // Asking for the problems loads the hives, so this comes before the export or import and its
  // warnings appear even if that then fails.
  ReportLoadProblems();

  if (isExport) {
    auto text = tellmar::ExportRegistryKey(hive, argc == 5 ? argv[4] : "");
    if (!text.ok()) {
      std::cerr << "tellmar-reg: " << text.status().message() << "\n";
      return 1;
    }
    if (!WriteOutput(file, *text)) {
      std::cerr << "tellmar-reg: cannot write " << file << ": " << std::strerror(errno) << "\n";
      return 1;
    }
    return 0;
  }

  std::string text;
  if (!ReadInput(file, &text)) {
    std::cerr << "tellmar-reg: cannot read " << file << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  const tellmar::Status status = tellmar::ImportRegistryKey(hive, text);
  if (!status.ok()) {
    std::cerr << "tellmar-reg: " << file << ": " << status.message() << "\n";
    return 1;
  }
  return 0;
}
