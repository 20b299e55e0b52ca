// The property grid's dialogs: Edit Contents, Select Link and the file chooser.
#include "explorers/wx/PropertyDialogs.h"

#include "explorers/PropertyDocument.h"
#include "explorers/wx/BaseTreeCtrl.h"
#include "explorers/wx/EditContentsDlg.h"
#include "explorers/wx/ProjectExplorerBar.h"
#include "explorers/wx/ProjectTreeCtrl.h"
#include "explorers/wx/SelectLinkDlg.h"
#include "model/project/ProjectTree.h"
#include "model/services/ShellServices.h"

// Runs the editor modally on the given text. Closing it other than with OK gives nullopt, which
// differs from an empty string: that one is an accepted edit that clears the text.
std::optional<std::string> CPropertyDialogs::EditContents(wxWindow* parent, const std::string& text) {
  CEditContentsDlg dialog(parent);
  dialog.SetText(text);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.GetText();
}

std::optional<std::string> CPropertyDialogs::ChooseLink(wxWindow* parent, IPropertyDocument* document,
                                                        const std::string& current) {
  // The link dialog needs both the page's project item and the project tree control. Without
  // either one, the plain file chooser below is used instead.
  CProjectItem* item = document != nullptr ? document->GetItem() : nullptr;
  CBaseTreeCtrl* tree = ProjectTreeControlOf(AppGetProjectTree());
  if (item != nullptr && tree != nullptr) {
    CSelectLinkDlg dialog(parent);
    dialog.Init(tree->Tree(), tree->GetImageList(), item, current);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.GetLink();
  }
  FileDialogRequest request;
  request.open = true;
  request.title = "Select file";
  request.filter = "All Files (*.*)|*.*||";
  // Either separator ends the folder: "pages/img\logo.gif" opens in "pages/img", while a bare
  // "logo.gif" sets no initial folder.
  const size_t slash = current.find_last_of("/\\");
  if (slash != std::string::npos) request.initialFolder = current.substr(0, slash);
  auto chosen = GetPrompter().ChooseFiles(request);
  // An empty list counts as a cancel too, so front() always has an element.
  if (!chosen || chosen->empty()) return std::nullopt;
  return chosen->front();
}
