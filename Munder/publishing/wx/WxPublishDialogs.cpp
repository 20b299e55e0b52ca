// The publishing run's dialogs in wxWidgets windows, as the engine calls them.
#include "publishing/wx/WxPublishDialogs.h"

#include <wx/app.h>

#include <memory>

#include "model/project/PublishingInfo.h"
#include "model/publishing/PublishingEngine.h"
#include "model/services/Application.h"
#include "model/services/ShellServices.h"
#include "publishing/FtpPasswordPrompt.h"
#include "publishing/PublishTreeChoice.h"
#include "publishing/wx/FtpPasswordDlg.h"
#include "publishing/wx/ProgressDlgs.h"
#include "publishing/wx/PublishDlg.h"
#include "publishing/wx/SummaryDlgs.h"

namespace {

// The engine's button numbers for the dialogs' own.
int ButtonResult(int wxResult) {
  // A result that is not listed, such as that of a closed window, counts as Cancel, so only an
  // explicit OK or Skip lets the run go on. For example, the verifying dialog's 1030 becomes
  // kSkipVerification.
  switch (wxResult) {
    case wxID_OK: return IDOK;
    case wxID_BACKWARD: return kPublishBack;
    case CVerifyingDlg::kSkipButton: return kSkipVerification;
    default: return IDCANCEL;
  }
}

}  // namespace

// The tree argument is not used: the dialog copies the source given to SetSource. Without a source
// there is nothing to choose from, and the call answers as if cancelled.
int CWxPublishDialogs::ShowPublishDialog(IProjectTree*, std::vector<IPublishItem*>& entries, BOOL selection, BOOL shift,
                                         BOOL back) {
  if (!source_) return IDCANCEL;
  CPublishDlg dialog(parent_);
  dialog.Init(*source_, entries, selection, shift, back);
  return ButtonResult(dialog.ShowModal());
}

int CWxPublishDialogs::RunProgressDialog(PublishPass pass, CPublishingEngine& engine, int total) {
  std::unique_ptr<CPublishProgressDlg> dialog;
  if (pass == PublishPass::Verification) {
    dialog = std::make_unique<CVerifyingDlg>(parent_, engine);
  } else {
    dialog = std::make_unique<CPublishingDlg>(parent_, engine, total);
  }
  // Both pointers are set before ShowModal, because the dialog reports DialogReady from inside it
  // and AskFtpPassword may need them from then on.
  running_ = &engine;
  progress_ = dialog.get();
  const int result = dialog->ShowModal();
  // Nothing may be posted to the dialog once it goes.
  engine.DialogClosing();
  // Cleared while the dialog object still exists, so a later password question takes parent_ as
  // its parent and not a destroyed window.
  progress_ = nullptr;
  running_ = nullptr;
  return ButtonResult(result);
}

int CWxPublishDialogs::ShowPrePublishSummary(std::vector<IPublishItem*>& entries) {
  CPrePublishSummaryDlg dialog(parent_);
  dialog.Init(entries, platformName_);
  return ButtonResult(dialog.ShowModal());
}

void CWxPublishDialogs::ShowPostPublishSummary(CPublishingEngine& engine) {
  std::string name;
  std::string folder;
  // Without an application object the name and folder stay empty, and the summary is shown all the
  // same.
  if (IApplication* app = GetTellmarApp()) {
    name = app->GetProjectName();
    folder = app->GetProjectPath(true);
  }
  CPostPublishSummaryDlg dialog(parent_);
  dialog.Init(engine, name, folder, platformName_);
  dialog.ShowModal();
}

// Gives AskOnUiThread three callables: one that queues a call on the user-interface thread, one
// that asks the question there, and one that tells whether the run was cancelled. The settings are
// copied into the question, so it does not depend on the caller's object when it runs.
CFtpPasswordAnswer CWxPublishDialogs::AskFtpPassword(const CPublishingInfo& settings) {
  // Windows belong to the user-interface thread: the worker only waits.
  const CPublishingInfo info = settings;
  return AskOnUiThread([](std::function<void()> call) { wxTheApp->CallAfter(std::move(call)); },
                       [this, info] {
                         // During a pass the progress dialog is the modal window, so it has to be
                         // the parent; otherwise the question could end up behind it.
                         CFtpPasswordDlg dialog(progress_ ? progress_ : parent_);
                         dialog.SetInfo(info);
                         CFtpPasswordAnswer answer;
                         // Any result but OK returns the answer as constructed; ok and the
                         // password are filled in only below.
                         if (dialog.ShowModal() != wxID_OK) return answer;
                         answer.ok = true;
                         answer.password = dialog.GetPassword();
                         answer.savePassword = dialog.IsSavePasswordChecked();
                         return answer;
                       },
                       [this] {
                         // Loads the atomic pointer once, so the null test and the call use the
                         // same value even if RunProgressDialog clears running_ in between. With
                         // no pass on screen the answer is "not cancelled".
                         CPublishingEngine* engine = running_;
                         return engine && engine->IsCancelled();
                       });
}
