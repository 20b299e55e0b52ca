// The task sheets' "..." as the program runs it: the Select a Link dialog over the page's device node.
#include "sheets/wx/LinkChooser.h"

#include "explorers/wx/SelectLinkDlg.h"

CTaskSheetDialog::LinkChooser MakeSelectLinkChooser(wxWindow* parent, const tellmar::IItemTree& projectTree,
                                                    wxImageList* images, CProjectItem* page) {
  return [parent, &projectTree, images, page](const std::string& href) -> std::optional<std::string> {
    CSelectLinkDlg dialog(parent);
    dialog.Init(projectTree, images, page, href);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.GetLink();
  };
}
