// A page edited in the design view without a window: opened as the program opens it, edited through the view's own
// paths, saved.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Result.h"
#include "designedit/DesignEditAction.h"
#include "ui/Prompter.h"

class CMunderDoc;
class CMunderView;
namespace tellmar::htmledit {
class ITextBackend;
}

/// The prompter of a session without a window: it keeps what it was asked
/// to show and answers with the safe button.
class CRecordingPrompter final : public IPrompter {
 public:
  int MessageBox(const std::string& text, const std::string& caption, UINT flags, UINT helpContext) override;
  void MessageBeep(UINT type) override { beeps.push_back(type); }
  bool IsShiftDown() override { return false; }
  std::optional<std::vector<std::string>> ChooseFiles(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseFolder(const FolderDialogRequest&) override { return std::nullopt; }

  std::vector<std::string> messages;
  std::vector<UINT> beeps;
};

/// One page in the design view over the real editing component, laid out
/// but shown in no window. The page is opened as the program opens a page
/// of a device node of the given platform (the all-devices platform
/// "~alldevices:1.0" opens it in the common form); each action goes through
/// the view's key, command and tool paths, and is committed as the idle step
/// commits; `Save` writes the page as the program does. The application
/// object and the shell's services (this prompter among them) must be in
/// place. User-interface thread only.
class CDesignEditSession {
 public:
  /// Lays the page out with Pango, as the program does.
  explicit CDesignEditSession(CRecordingPrompter& prompter);
  /// Lays the page out with `text`.
  CDesignEditSession(CRecordingPrompter& prompter, std::unique_ptr<tellmar::htmledit::ITextBackend> text);
  ~CDesignEditSession();
  CDesignEditSession(const CDesignEditSession&) = delete;
  CDesignEditSession& operator=(const CDesignEditSession&) = delete;

  /// Opens `path` and shows it in the design view; the reason when it
  /// cannot be opened or shown there.
  tellmar::Status Open(const std::string& path, const std::string& platformId);
  /// Carries out one action and commits it; the program's message (or what
  /// refused the action) when it did not change the page.
  tellmar::Status Run(const CDesignEditAction& action);
  /// Writes the page; the program's message when it was not written.
  tellmar::Status Save();

  CMunderDoc& Document();
  CMunderView& View();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};
