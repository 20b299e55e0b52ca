// The New Project dialog's rules without the window: the proposed folder, name and folder editing, and OK.
#pragma once

#include <string>

namespace tellmar {

/// The folder first proposed for new projects from Settings\DefaultNewProjectLocation:
/// "0x" and a hexadecimal number names a special folder (5 the documents
/// folder `documents`, 0 the desktop below `home`; another number or one that
/// does not convert is taken as it stands); empty gives "<ProductName>
/// Projects" in `home`; anything else is the folder itself.
std::string DefaultNewProjectLocation(const std::string& setting, const std::string& home, const std::string& documents,
                                      const std::string& productName);

/// The name, the project folder and the base folder as the user edits them.
class NewProjectPaths {
 public:
  explicit NewProjectPaths(const std::string& base) : folder_(base), base_(base) {}

  /// A typed name: the project folder becomes the base folder and the name.
  void OnNameChanged(const std::string& name);
  /// The folder field left with `text`: a text ending in "/" and the name
  /// (case ignored) is the project folder of a new base; any other text
  /// becomes the base folder.
  void OnFolderEdited(const std::string& text);
  /// A folder chosen in the folder browser.
  void OnFolderChosen(const std::string& folder);

  /// OK: the name and folder must be valid (each check tells the user);
  /// when the project file exists the user is asked to replace it. True
  /// when the dialog may close; then Settings\DefaultNewProjectLocation
  /// holds the base folder.
  bool Accept();

  /// The project file: the project folder, the name, and ".zpj" unless the
  /// name ends in it (case ignored).
  std::string ProjectFile() const;
  const std::string& Name() const { return name_; }
  const std::string& Folder() const { return folder_; }
  const std::string& Base() const { return base_; }

 private:
  std::string name_;
  std::string folder_;
  std::string base_;
};

}  // namespace tellmar
