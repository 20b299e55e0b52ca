// The sheets as the program shows them: each record edited in its modal dialog over a parent window.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "sheets/ElementSheets.h"
#include "sheets/wx/TaskSheetDialog.h"

class wxWindow;
class IPrompter;

/// Runs the wx dialogs modally. `chooseLink` is what the task sheets' "..."
/// runs (see MakeSelectLinkChooser); `showSource` is the page window's way of
/// showing its source view with the focus (the frame owns that).
class CWxSheetRunner : public ISheetRunner {
 public:
  CWxSheetRunner(wxWindow* parent, IPrompter& prompter, CTaskSheetDialog::LinkChooser chooseLink = {},
                 std::function<void(CMunderDoc&)> showSource = {})
      : parent_(parent), prompter_(prompter), chooseLink_(std::move(chooseLink)), showSource_(std::move(showSource)) {}

  bool RunAnchorSheet(CAnchorData& data) override { return RunTask(data); }
  bool RunAssignKeySheet(CAssignKeyData& data) override { return RunTask(data); }
  bool RunAssignEventSheet(CAssignEventData& data) override { return RunTask(data); }
  bool RunTimerSheet(CTimerData& data) override { return RunTask(data); }
  bool RunSelectSheet(CSelectData& data) override;
  bool RunSelectWMLSheet(CSelectWMLData& data) override;
  bool RunPagePropertiesSheet(CPagePropertiesData& data, DWORD platformUI) override;
  void ShowSourceView(CMunderDoc& doc) override {
    if (showSource_) showSource_(doc);
  }
  /// The task sheets' "..." offers the project's links.
  bool HasLinkChooser() const { return static_cast<bool>(chooseLink_); }

 private:
  bool RunTask(CTaskSheetData& data);

  wxWindow* parent_;
  IPrompter& prompter_;
  CTaskSheetDialog::LinkChooser chooseLink_;
  std::function<void(CMunderDoc&)> showSource_;
};
