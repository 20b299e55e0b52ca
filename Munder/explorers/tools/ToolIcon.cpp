// Finding a tool's icon picture: a module's picture from its resource folder, else a file.
#include "explorers/ToolIcon.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

#include "registry/ScopedKey.h"

namespace {

namespace fs = std::filesystem;

// Resolves a tool's icon text to the path of a picture file, or to an empty string when none is
// found. The text is split into a module and a picture number, and the number names a file in a
// folder beside the module. When the tool's own text leads to no such folder, the class's
// ToolboxBitmap32 registry value is tried the same way, and last the text is taken as a plain file
// path.
struct ModulePicture {
  fs::path module;
  long number = 0;
};

// "module,N" split at its last comma.
ModulePicture Split(const std::string& text) {
  std::size_t comma = text.rfind(',');
  if (comma == std::string::npos) return {fs::path(text), 0};
  std::size_t digits = comma + 1;
  while (digits < text.size() && std::isblank(static_cast<unsigned char>(text[digits]))) ++digits;
  long number = 0;
  // The bound keeps the number from overflowing: it stops growing once it reaches 1000000.
  // "tools.dll, 12" gives 12, and no digits give 0.
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])) && number < 1000000) {
    number = number * 10 + (text[digits++] - '0');
  }
  return {fs::path(text.substr(0, comma)), number};
}

// The module's resource folder, when the module "loads": it exists with pictures beside it.
std::optional<fs::path> ResourceFolder(const fs::path& module) {
  std::error_code ec;
  if (module.empty() || !fs::is_regular_file(module, ec)) return std::nullopt;
  // For "bin/tools.dll" this is "bin/tools.res".
  fs::path folder = module.parent_path() / (module.stem().string() + ".res");
  if (!fs::is_directory(folder, ec)) return std::nullopt;
  return folder;
}

std::string Picture(const fs::path& folder, long number) {
  std::error_code ec;
  // The order matters: a .png wins over a .bmp of the same number.
  for (const char* extension : {".png", ".bmp"}) {
    fs::path file = folder / (std::to_string(number) + extension);
    if (fs::is_regular_file(file, ec)) return file.string();
  }
  return {};  // the module has no such picture: the default
}

std::string ToolboxPicture(const std::string& clsidText) {
  ScopedKey key;
  const std::string path = "CLSID\\" + clsidText + "\\ToolboxBitmap32";
  if (clsidText.empty() || RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS) {
    return {};
  }
  char text[260];
  DWORD size = sizeof text;
  DWORD type = 0;
  // A value longer than the buffer makes the query fail and so counts as absent; a size below 2
  // holds no text beyond the terminator.
  if (RegQueryValueEx(key.get(), nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(text), &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ) || size < 2) {
    return {};
  }
  // The size reported by the registry counts the terminating zero, which is left out here.
  return std::string(text, size - 1);
}

}  // namespace

std::string ToolIconFile(const CToolInfo& tool) {
  std::string candidate = tool.m_strIconFile;
  ModulePicture picture = Split(candidate);
  auto folder = ResourceFolder(picture.module);
  if (!folder) {
    std::string toolbox = ToolboxPicture(tool.m_strObject);
    if (!toolbox.empty()) {
      candidate = toolbox;
      picture = Split(candidate);
      folder = ResourceFolder(picture.module);
    }
  }
  // Once a folder is found its answer is final: a missing picture gives an empty string, and the
  // plain file below is not tried.
  if (folder) return Picture(*folder, picture.number);
  std::error_code ec;
  // Tests the whole candidate, comma included, which is the registry's text if that replaced the
  // tool's own.
  return !candidate.empty() && fs::is_regular_file(candidate, ec) ? candidate : std::string();
}
