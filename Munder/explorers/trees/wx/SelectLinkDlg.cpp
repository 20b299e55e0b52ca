// The "Select a Link..." dialog: a link target from the page's device node, or any file.
#include "explorers/wx/SelectLinkDlg.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <strings.h>

#include "explorers/wx/DialogEnd.h"
#include "explorers/wx/DialogPositions.h"
#include "explorers/RelativeLink.h"
#include "explorers/TreeWalk.h"
#include "explorers/wx/CheckTreeCtrl.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItem.h"
#include "model/services/Prompter.h"
#include "model/services/ShellServices.h"

using tellmar::TreeItem;

namespace {
constexpr int kTreeId = 1130;
constexpr int kChooseFileId = 1131;
constexpr int kLinkLabelId = 1132;
constexpr int kLinkFieldId = 1133;
}  // namespace

// Most of the work hangs on the bindings at the end: a selection change rewrites the link field,
// while OK and activating a tree item both end in OnOk, so the two ways of accepting share one
// check for an empty field.
CSelectLinkDlg::CSelectLinkDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Select a Link...", wxDefaultPosition, wxSize(460, 440),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  tree_ = new CCheckTreeCtrl(this, kTreeId);
  field_ = new wxTextCtrl(this, kLinkFieldId, "", wxDefaultPosition, wxDefaultSize, wxHSCROLL);
  field_->AutoCompleteFileNames();
  auto* linkRow = new wxBoxSizer(wxHORIZONTAL);
  linkRow->Add(new wxStaticText(this, kLinkLabelId, "Link:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  linkRow->Add(field_, 1, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, kChooseFileId, "Choose File"));
  buttons->AddStretchSpacer();
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(tree_, 1, wxEXPAND | wxALL, 8);
  sizer->Add(linkRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
  sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizer(sizer);
  SetMinSize(wxSize(300, 260));
  placement_ = RememberDialogPosition(*this);

  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnChooseFile(); }, kChooseFileId);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  tree_->Bind(wxEVT_TREE_SEL_CHANGED, &CSelectLinkDlg::OnSelChanged, this);
  tree_->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent&) { OnOk(); });
}

// Call before the dialog is shown. page_ has to be set before the search, because LinkOf works out
// links relative to it and returns an empty string without a page.
void CSelectLinkDlg::Init(const tellmar::IItemTree& projectTree, wxImageList* images, CProjectItem* page,
                          const std::string& link) {
  page_ = page;
  link_ = link;
  tellmar::CheckTreeOptions options;
  options.checkBoxes = false;
  options.includeAllDevices = true;
  // Without a page the filter stays null.
  options.deviceNodeFilter = page != nullptr ? page->GetOwner() : nullptr;
  tree_->Init(projectTree, images, options);
  tree_->FillFromSource();

  tellmar::IItemTree& copy = tree_->Tree();
  TreeItem found = 0;
  (void)tellmar::Traverse(
      copy, 0,
      [&](TreeItem h) {
        // Items with no project item are passed over: LinkOf gives an empty string for them, which
        // would match an empty `link`. Letter case is ignored, so "Pages/Main.htm" finds an entry
        // whose link is "pages/main.htm".
        if (copy.GetItemData(h) == nullptr || strcasecmp(LinkOf(h).c_str(), link.c_str()) != 0) return true;
        found = h;
        return false;
      },
      false);
  if (found != 0) {
    // Collapsing comes first; EnsureVisible then opens just the branch that leads to the match.
    tellmar::CollapseAll(copy, 0);
    copy.SelectItem(found);
    tree_->EnsureVisible(CBaseTreeCtrl::Id(found));
    tree_->SetFocus();
  }
  // Selecting above changed the field; it shows the link the page has.
  link_ = link;
  field_->ChangeValue(wxString::FromUTF8(link));
}

std::string CSelectLinkDlg::LinkOf(TreeItem item) const {
  const CProjectItem* entry = tree_->Tree().GetItemData(item);
  if (entry == nullptr || page_ == nullptr) return {};
  return tellmar::RelativeLink(page_->GetFullPath(), entry->GetFullPath());
}

// An item without a project item leaves both link_ and the field as they were. Otherwise link_
// changes at once, before OK, so GetLink is meaningful to a caller only when the dialog ended with
// wxID_OK.
void CSelectLinkDlg::OnSelChanged(wxTreeEvent& event) {
  const TreeItem item = CBaseTreeCtrl::Handle(event.GetItem());
  if (tree_->Tree().GetItemData(item) == nullptr) return;
  link_ = LinkOf(item);
  field_->ChangeValue(wxString::FromUTF8(link_));
}

void CSelectLinkDlg::OnChooseFile() {
  // The field may hold a file URL or a plain path; both become a file name here. If that is not an
  // existing folder, its last part is dropped, so a link to a file opens the chooser in that
  // file's folder.
  wxString folder = wxFileSystem::URLToFileName(field_->GetValue()).GetFullPath();
  if (!wxFileName::DirExists(folder)) folder = wxFileName(folder).GetPath();
  // A relative link names no folder of its own: start beside the page.
  if (!wxFileName(folder).IsAbsolute() && page_ != nullptr)
    folder = wxFileName(wxString::FromUTF8(page_->GetFullPath())).GetPath();
  FileDialogRequest request;
  request.title = "Select a file:";
  request.filter = "All Files (*.*)|*.*||";
  request.initialFolder = folder.utf8_string();
  request.fileMustExist = true;
  const auto chosen = GetPrompter().ChooseFiles(request);
  // Cancelling keeps the current link.
  if (!chosen || chosen->empty()) return;
  link_ = wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(chosen->front()))).utf8_string();
  field_->ChangeValue(wxString::FromUTF8(link_));
}

void CSelectLinkDlg::OnOk() {
  if (field_->GetValue().empty()) {
    (void)GetPrompter().MessageBox("Please enter at least 1 character(s).", "", MB_OK | MB_ICONEXCLAMATION, 0);
    field_->SetFocus();
    return;
  }
  // The field has the last word: typed text replaces whatever the tree or the file chooser put
  // into link_, and it need not name an entry of the tree.
  link_ = field_->GetValue().utf8_string();
  EndDialogWith(*this, wxID_OK);
}
