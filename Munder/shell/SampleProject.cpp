// The user's own copy of the sample project, made on first use.
#include "shell/SampleProject.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace shell {

std::string UserSampleFolder(const std::string& homeFolder) {
  return (fs::path(homeFolder) / "Tellmar Projects" / "Sample").string();
}

std::string InstalledSampleFolder(const std::string& installPath) {
  std::error_code error;
  const fs::path examples = fs::path(installPath) / "Examples" / "Sample Projects";
  if (fs::is_directory(examples, error)) return examples.string();
  return (fs::path(installPath) / "Sample").string();
}

tellmar::Result<std::string> EnsureUserSample(const std::string& installPath, const std::string& homeFolder) {
  using tellmar::ErrorKind;
  using tellmar::Status;
  const fs::path target = UserSampleFolder(homeFolder);
  std::error_code error;
  if (fs::exists(fs::symlink_status(target, error))) return target.string();
  const fs::path source = InstalledSampleFolder(installPath);
  if (!fs::is_directory(source, error)) {
    return Status::Error(ErrorKind::NotFound, source.string() + " - No such file or directory", ENOENT);
  }
  const auto failed = [&target](const std::error_code& why) {
    return Status::Error(ErrorKind::Io, target.string() + " - " + why.message(), why.value());
  };
  fs::create_directories(target.parent_path(), error);
  if (error) return failed(error);

  // Copied beside its place and renamed there when whole: a copy cut short never passes for the sample.
  std::string pattern = (target.parent_path() / ".Sample.tellmar-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return failed(std::error_code(errno, std::generic_category()));
  const fs::path scratch = pattern;
  fs::copy(source, scratch, fs::copy_options::recursive, error);
  // An installed sample may be read-only; the user's copy is the user's to edit.
  for (auto it = fs::recursive_directory_iterator(scratch, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (!it->is_symlink())
      fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
  }
  if (!error) fs::rename(scratch, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    // Made meanwhile by another start: that copy is the user's.
    if (fs::is_directory(target, ignored)) return target.string();
    return failed(error);
  }
  return target.string();
}

}  // namespace shell
