// The Publish dialog: the project's entries in a check-box tree, Next while one is checked.
#include "publishing/wx/PublishDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "WizardLayout.h"
#include "ui/wx/CheckBoxTreeCtrl.h"

// Lets the user tick entries in a tree and passes the result on to the run's entry list. Init has
// choice_ build the tree and copies it into the control's model, which is what the user then
// edits. Each change of a check box updates the Next button from that model. ShowModal copies the
// model back into choice_ and applies it to the entries. Init must come before ShowModal, and the
// entry vector is kept by pointer, so it has to outlive that call.
CPublishDlg::CPublishDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Publish", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  tree_ = new CCheckBoxTreeCtrl(this, wxID_ANY);
  auto* texts = new wxBoxSizer(wxVERTICAL);
  auto* prompt = new wxStaticText(this, wxID_ANY, "Select the files that you would like to publish.");
  prompt->Wrap(FromDIP(200));
  texts->Add(prompt, 0, wxBOTTOM, 8);
  auto* hint = new wxStaticText(this, wxID_ANY,
                                "If you want to publish all files in your project, ensure all boxes are selected in "
                                "all nodes.");
  hint->Wrap(FromDIP(200));
  texts->Add(hint, 0);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(tree_, 1, wxEXPAND | wxRIGHT, 8);
  top->Add(texts, 0);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* back = new wxButton(this, wxID_BACKWARD, "< &Back");
  back->Disable();  // the first step of the run has nothing before it
  auto* next = new wxButton(this, wxID_OK, "&Next >");
  next->SetDefault();
  buttons->AddStretchSpacer();
  buttons->Add(back, 0, wxRIGHT, 4);
  buttons->Add(next, 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
  LayOutWizardDialog(*this, top, buttons, wxSize(620, 380), wxSize(420, 260));
  Bind(EVT_CHECKTREE_CHANGED, [this](wxCommandEvent&) { UpdateNext(); });
}

void CPublishDlg::Init(IPublishSource& source, std::vector<IPublishItem*>& entries, BOOL selection, BOOL shift,
                       BOOL back) {
  entries_ = &entries;
  shift_ = shift;
  choice_.Init(source, entries, selection, back, FALSE);
  // The control works on its own copy of the tree. Rebuild and UpdateNext both depend on that
  // copy, so they follow the assignment.
  tree_->Model() = choice_.Tree();
  tree_->Rebuild();
  UpdateNext();
}

void CPublishDlg::UpdateNext() {
  // The tree's model is the choice once the dialog runs.
  if (wxWindow* next = FindWindow(wxID_OK)) next->Enable(tree_->Model().AnyChecked());
}

int CPublishDlg::ShowModal() {
  // With shift_ set no window appears, and the tree as Init prepared it is taken as the answer.
  const int result = shift_ ? wxID_OK : wxDialog::ShowModal();
  // Without this copy, Apply would use the checks Init set and lose the user's changes.
  choice_.Tree() = tree_->Model();
  // entries_ is null until Init has run, and then there is no list to hand the choice to.
  if (entries_) choice_.Apply(*entries_);
  return result;
}
