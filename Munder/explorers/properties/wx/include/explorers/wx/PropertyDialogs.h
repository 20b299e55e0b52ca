// The dialogs the property grid's "..." button opens, behind a seam that tests script.
#pragma once

#include <optional>
#include <string>

class IPropertyDocument;
class wxWindow;

/// The modal choices of the property grid. The program's answers run the
/// Edit Contents and Select Link dialogs and the file chooser; tests give
/// their own answers.
class IPropertyDialogs {
 public:
  virtual ~IPropertyDialogs() = default;
  /// The Edit Contents dialog with `text`: the new text after OK.
  virtual std::optional<std::string> EditContents(wxWindow* parent, const std::string& text) = 0;
  /// A link for the page: the Select Link dialog when the page has a project
  /// item and the project tree is there, else a file chooser titled "Select
  /// file" starting in the folder of `current`.
  virtual std::optional<std::string> ChooseLink(wxWindow* parent, IPropertyDocument* document,
                                                const std::string& current) = 0;
};

/// The program's dialogs.
class CPropertyDialogs final : public IPropertyDialogs {
 public:
  std::optional<std::string> EditContents(wxWindow* parent, const std::string& text) override;
  std::optional<std::string> ChooseLink(wxWindow* parent, IPropertyDocument* document,
                                        const std::string& current) override;
};
