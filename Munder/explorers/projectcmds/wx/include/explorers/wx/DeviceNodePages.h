// The New Device Node wizard's two pages (a sorted list of platforms or devices, and the node's name) and the wizard's pages in windows.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

#include "explorers/DeviceNodeWizard.h"

class wxButton;
class wxListBox;
class wxTextCtrl;

/// The list page: Next is enabled once a line is selected; a double click is Next.
class CDeviceNodePlatformPage : public wxDialog {
 public:
  CDeviceNodePlatformPage(wxWindow* parent, const std::vector<const CCatalogNode*>& entries, const std::string& prompt,
                          const std::string& preselect, bool backEnabled, bool showSpecificNames);
  /// The entry of the selected line, or nullptr.
  const CCatalogNode* GetChosen() const { return chosen_; }
  wxListBox* List() { return list_; }
  wxButton* NextButton() { return next_; }

 private:
  void OnSelect();

  std::vector<const CCatalogNode*> entries_;
  const CCatalogNode* chosen_ = nullptr;
  wxListBox* list_ = nullptr;
  wxButton* next_ = nullptr;
  // A line is chosen once preselected or once the user has clicked or keyed in
  // the list: the toolkit's own selection of the first line as the list takes
  // the focus is no choice.
  bool choiceMade_ = false;
};

/// The name page: Finish needs at least one character.
class CDeviceNodeNamePage : public wxDialog {
 public:
  CDeviceNodeNamePage(wxWindow* parent, const std::string& name);
  std::string GetNodeName() const;
  wxTextCtrl* Field() { return field_; }
  void OnFinish();

 private:
  wxTextCtrl* field_ = nullptr;
};

/// The wizard's pages as modal dialogs over `parent`.
class WxDeviceNodeWizardPages : public tellmar::IDeviceNodeWizardPages {
 public:
  explicit WxDeviceNodeWizardPages(wxWindow* parent) : parent_(parent) {}
  int RunPlatformPage(const std::vector<const CCatalogNode*>& entries, const CCatalogNode*& chosen,
                      const std::string& prompt, const std::string& preselect, bool backEnabled,
                      bool showSpecificNames) override;
  int RunNamePage(std::string& name) override;

 private:
  wxWindow* parent_;
};
