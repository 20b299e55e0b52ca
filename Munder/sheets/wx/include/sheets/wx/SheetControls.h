// Small pieces every property sheet dialog shares: labelled fields, drop-down lists loaded by prefix, grids.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace sheets_wx {

wxString Wide(const std::string& text);
std::string Narrow(const wxString& text);

/// A drop-down list of `entries` (no free text).
wxChoice* MakeChoice(wxWindow* parent, wxWindowID id, const std::vector<std::string>& entries);
/// Selects the first entry that begins with `text` (ignoring case); an empty
/// text or one that begins no entry selects nothing.
void LoadChoice(wxChoice* choice, const std::string& text);
/// The selected entry, or "" with no selection.
std::string StoreChoice(const wxChoice* choice);
/// An edit box; `digitsOnly` accepts digits alone.
wxTextCtrl* MakeEdit(wxWindow* parent, wxWindowID id, const std::string& text, bool digitsOnly = false);
/// Adds "label" and the control on one row of a two-column grid sizer.
void AddRow(wxWindow* parent, wxFlexGridSizer* sizer, const std::string& label, wxWindow* control);

/// Puts the pages over OK and Cancel and sizes the dialog; OK runs `onOk`,
/// which stores the controls and answers whether the sheet may close.
void LayOutSheet(wxDialog* dialog, wxNotebook* pages, std::function<bool()> onOk);

}  // namespace sheets_wx
