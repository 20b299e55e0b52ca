// The "Selection List" property sheets: the options in a grid with arrow and delete buttons, and the WML attributes.
#pragma once

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "sheets/SelectSheetData.h"
#include "sheets/wx/GridListCtrl.h"

class IPrompter;

enum : int {
  kIdHeight = 1087,
  kIdMultiple = 1146,
  kIdValues = 1147,
  kIdSelectName = 1150,
  kIdTabIndex = 1152,
  kIdIndexName = 1209,
  kIdRowUp = 1210,
  kIdRowDown = 1211,
  kIdRowDelete = 1212,
};

/// Edits either record: the HTML-style one (`html`, a General page with
/// Height) or the WML one (`wml`, General and Advanced pages); exactly one
/// of the two is given. OK stores the controls into it; the options keep
/// the nodes of the rows they were read from.
class CSelectSheetDialog : public wxDialog {
 public:
  CSelectSheetDialog(wxWindow* parent, CSelectData* html, CSelectWMLData* wml, IPrompter& prompter);

  void StoreRecord();
  wxNotebook* Pages() const { return pages_; }
  CGridListCtrl* Grid() const { return grid_; }

 private:
  wxWindow* MakeGeneralPage(const std::string& name, BOOL multiple, const CSelectOptionArray& options);
  wxWindow* MakeAdvancedPage();

  CSelectData* html_;
  CSelectWMLData* wml_;
  IPrompter& prompter_;
  wxNotebook* pages_ = nullptr;
  CGridListCtrl* grid_ = nullptr;
  wxTextCtrl* name_ = nullptr;
  wxTextCtrl* height_ = nullptr;
  wxCheckBox* multiple_ = nullptr;
  wxTextCtrl* indexName_ = nullptr;
  wxTextCtrl* title_ = nullptr;
  wxTextCtrl* tabIndex_ = nullptr;
};
