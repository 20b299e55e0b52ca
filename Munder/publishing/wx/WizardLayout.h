// The layout the resizable dialogs of a publishing run share.
#pragma once

#include <wx/gdicmn.h>

class wxDialog;
class wxSizer;

/// Puts `content` (growing with the dialog) over `bottom` (text and
/// buttons), then gives the dialog its size and smallest size in
/// device-independent pixels.
void LayOutWizardDialog(wxDialog& dialog, wxSizer* content, wxSizer* bottom, wxSize size, wxSize minimum);
