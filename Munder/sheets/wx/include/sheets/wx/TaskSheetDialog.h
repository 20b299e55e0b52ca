// The anchor, key, event and timer property sheets: a General page with the task, an Advanced page with the grids.
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <functional>
#include <optional>
#include <string>

#include "sheets/ElementSheetData.h"
#include "sheets/wx/GridListCtrl.h"

class IPrompter;

/// Control ids of the sheets' pages (tests find the controls by them).
enum : int {
  kIdTitle = 1010,
  kIdName = 1150,
  kIdEvent = 1153,
  kIdOptional = 1178,
  kIdDuration = 1179,
  kIdKey = 1182,
  kIdLabel = 1183,
  kIdGo = 1184,
  kIdPrev = 1185,
  kIdRefresh = 1186,
  kIdNoop = 1187,
  kIdSetVars = 1188,
  kIdPostFields = 1189,
  kIdDestination = 1190,
  kIdMethod = 1191,
  kIdBrowse = 1192,
  kIdAccessKey = 1208,
};

/// One sheet for the four task-bearing elements; `record` says which (a
/// CAnchorData, CAssignKeyData, CAssignEventData or CTimerData). The
/// controls are loaded from the record when the sheet is made; OK stores
/// them back (Cancel leaves the record alone).
class CTaskSheetDialog : public wxDialog {
 public:
  /// What "..." runs: the link chooser, given the destination shown now;
  /// the chosen link, or nothing when the user cancelled.
  using LinkChooser = std::function<std::optional<std::string>(const std::string& href)>;

  CTaskSheetDialog(wxWindow* parent, CTaskSheetData& record, IPrompter& prompter, LinkChooser chooseLink = {});

  /// Stores every control into the record (what OK does).
  void StoreRecord();
  wxNotebook* Pages() const { return pages_; }
  /// Enables the grids for the task chosen now (as each time the Advanced page shows).
  void UpdateGrids();

 private:
  wxWindow* MakeGeneralPage();
  wxWindow* MakeAdvancedPage();
  void LoadTask();
  void OnKind(wxCommandEvent& event);
  void OnBrowse(wxCommandEvent& event);
  // OK: stores the controls; false keeps the sheet open (a GO without destination).
  bool StoreOnOk();

  CTaskSheetData& record_;
  IPrompter& prompter_;
  LinkChooser chooseLink_;
  CAnchorData* anchor_;
  CAssignKeyData* key_;
  CAssignEventData* event_;
  CTimerData* timer_;
  wxNotebook* pages_ = nullptr;
  wxTextCtrl* title_ = nullptr;
  wxChoice* accessKey_ = nullptr;
  wxChoice* keyType_ = nullptr;
  wxTextCtrl* label_ = nullptr;
  wxChoice* eventType_ = nullptr;
  wxTextCtrl* timerName_ = nullptr;
  wxTextCtrl* duration_ = nullptr;
  wxRadioButton* noKind_ = nullptr;
  wxRadioButton* kinds_[4] = {};
  wxTextCtrl* destination_ = nullptr;
  wxChoice* method_ = nullptr;
  wxTextCtrl* keyName_ = nullptr;
  wxCheckBox* optional_ = nullptr;
  CGridListCtrl* setVars_ = nullptr;
  CGridListCtrl* postFields_ = nullptr;
};
