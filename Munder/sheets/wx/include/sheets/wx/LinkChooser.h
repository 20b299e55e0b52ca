// The task sheets' "..." as the program runs it: the Select a Link dialog over the page's device node.
#pragma once

#include "sheets/wx/TaskSheetDialog.h"

class CProjectItem;
class wxImageList;
class wxWindow;

namespace tellmar {
class IItemTree;
}

/// A chooser that shows the Select a Link dialog with the Project
/// Explorer's tree (`projectTree`, its `images`), the page's project item and
/// the destination shown now. The tree and item must outlive the chooser.
CTaskSheetDialog::LinkChooser MakeSelectLinkChooser(wxWindow* parent, const tellmar::IItemTree& projectTree,
                                                    wxImageList* images, CProjectItem* page);
